#pragma once

#include "rooms/Prelude.h"

namespace engine {
class Renderer;
}

namespace Orvane::Common {

/// On the networked object of every connected player.
class OrvanePlayer : public Component {
public:
    static void Describe(Type<OrvanePlayer>& type);

    /// In the order in which they started.
    static inline const Static<std::vector<Ref<OrvanePlayer>>> allPlayers;

    /// Empty until the local player's object has started.
    static Ref<OrvanePlayer> LocalPlayer();
    /// The first `T` on the local player's object, inactive ones included.
    template <class T>
    static Ref<T> FindOnLocalPlayer() {
        const Ref<OrvanePlayer> player = LocalPlayer();
        return player ? player->GetComponentInChildren<T>(Inactive::Include) : nullptr;
    }
    bool IsLocalPlayer() const;

    Ref<SceneObject> headTransform;

private:
    static inline const Static<Ref<OrvanePlayer>> localPlayer;

    void OnStart() override;
    void OnDestroy() override;
};

/// Tells of players who come and go, 100 ms late.
class GlobalEvents : public Component {
public:
    static inline const Static<Ref<GlobalEvents>> instance;
    static inline const Static<Event<Ref<OrvanePlayer>>> OnPlayerJoined;
    /// The player is destroyed by now, so the reference reads as empty: drop whatever holds an empty one.
    static inline const Static<Event<Ref<OrvanePlayer>>> OnPlayerLeft;
    /// 100 ms after `OnPlayerLeft`.
    static inline const Static<Event<>> OnAnyPlayerLeft;

    static Task<> SendPlayerJoinedEvent(Ref<OrvanePlayer> player);
    static Task<> SendPlayerLeftEvent(Ref<OrvanePlayer> player);
    static void SendPlayerLeftEvent();

private:
    void OnCreate() override;
};

/// The parts of an avatar template.
struct OrvaneAvatar : Component {
    static void Describe(Type<OrvaneAvatar>& type);

    Ref<SceneObject> headModel, leftHandModel, rightHandModel;
    Ref<Renderer> headModelRenderer, leftHandModelRenderer, rightHandModelRenderer;
};

}  // namespace Orvane::Common
