#pragma once

#include <any>

#include "presence/Prelude.h"

namespace Orvane {

/// Reaches components that the presence layer drives but whose code stands beside it rather than below it (the
/// avatar's parts, the headset's fader), by the names of their types, operations and fields. Each call does nothing,
/// or gives the fallback, where a name is missing.
struct ByName {
    /// The first component of that type at or below `root`, inactive ones included.
    static Ref<Component> Find(const SceneObject& root, std::string_view typeName);
    /// The first component of that type at or above `object`.
    static Ref<Component> FindInParents(const SceneObject& object, std::string_view typeName);
    /// Below the player object that this peer steers.
    static Ref<Component> FindOnLocalPlayer(std::string_view typeName);
    static bool HasLocalPlayer();
    /// Calls an operation with an argument or without. False when the component or its operation is missing, or when
    /// the operation takes an argument of another type (which is logged).
    static bool Call(const Ref<Component>& component, std::string_view operation, std::any argument = {});

    template <class T>
    static T Get(const Ref<Component>& component, std::string_view field, T fallback) {
        const std::any value = GetAny(component, field);
        const T* found = std::any_cast<T>(&value);
        return found ? *found : fallback;
    }

private:
    static std::any GetAny(const Ref<Component>& component, std::string_view field);
};

/// The names of the avatar's parts.
struct LocalAvatar {
    static constexpr std::string_view animationController = "AvatarDesktopAnimationController";
    static constexpr std::string_view avatarManager = "AvatarManager";
};

}  // namespace Orvane
