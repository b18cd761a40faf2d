#pragma once

#include "presence/Prelude.h"

namespace Orvane {

/// The avatar parts of the local player's object that the desktop player drives: its avatar manager and its desktop
/// animation controller. They are found by type name below `OrvanePlayer::LocalPlayer()`, since the avatar code
/// stands beside this code rather than below it. Each call does nothing where the part is missing.
struct LocalAvatar {
    static constexpr std::string_view animationController = "AvatarDesktopAnimationController";
    static constexpr std::string_view avatarManager = "AvatarManager";

    /// The component of that type below the local player, or empty.
    static Ref<Component> Find(std::string_view typeName);
    /// Calls an operation of the component, with an argument or without. False when either is missing.
    static bool HasLocalPlayer();
    static bool Call(const Ref<Component>& component, std::string_view operation, std::any argument = {});
};

}  // namespace Orvane
