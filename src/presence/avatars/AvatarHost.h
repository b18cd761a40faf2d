#pragma once

#include "common/Prelude.h"

namespace Orvane {

/// What an avatar asks of its player; the player's synchroniser implements it.
class AvatarOwner {
public:
    virtual ~AvatarOwner() = default;

    /// This peer's user is the player.
    virtual bool isLocalPlayer() const = 0;
    /// The player had a headset on when joining.
    virtual bool UsesVR() const = 0;
};

/// The local user walks and handles objects, neither editing nor drawing.
bool InDefaultGamemode();

/// What avatars ask of the parts of this peer that are not theirs: the local desktop player, its camera and the
/// interaction mode. The player and its camera fill it in when they are created; until then avatars see someone
/// standing, seen from behind. The mode is the shell's, and default while no mode manager exists.
struct AvatarHost {
    std::function<bool()> isCrouching = [] { return false; };
    std::function<bool()> isFirstPersonView = [] { return false; };
    /// Moves the camera into the head and hides the own avatar.
    std::function<void()> enterFirstPerson = [] {};
    /// Shows or hides the local user's own avatar, as the camera allows.
    std::function<void(bool)> updateAvatarVisuals = [](bool) {};
    /// False while editing or drawing, when the own avatar stands idle.
    std::function<bool()> inDefaultInteractionMode = InDefaultGamemode;

    static inline const Static<AvatarHost> hooks;
};

/// The first component on the object or above it that is an `AvatarOwner`.
Ref<Component> FindAvatarOwner(const SceneObject& object);
inline const AvatarOwner* AsAvatarOwner(const Ref<Component>& owner) {
    return dynamic_cast<const AvatarOwner*>(owner.Get());
}

}  // namespace Orvane
