#pragma once

#include <array>
#include <span>
#include <vector>

namespace engine::openxr {

/// The controls that we ask of every hand controller.
enum class Control {
    GripPose,
    AimPose,
    Vibration,
    Trigger,
    Grip,
    Stick,
    Primary,
    Secondary,
    Menu,
    StickClick,
    TriggerTouch,
    PrimaryTouch,
    SecondaryTouch,
    StickTouch,
    Count
};

/// Where one kind of controller has those controls.
struct Profile {
    struct Binding {
        Control control;
        std::array<const char*, 2> input;  ///< Left and right, below "input/"; null where that hand has none.
    };

    const char* path;
    const char* deviceName;
    const char* extension;  ///< Null for the profiles of OpenXR 1.0.
    std::vector<Binding> bindings;
};

std::span<const Profile> Profiles();

}  // namespace engine::openxr
