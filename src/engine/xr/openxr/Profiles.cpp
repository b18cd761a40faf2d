/*
 * Builds a table that maps each kind of controller to the input paths of the controls it has. Both
 * and FourButtons shorten the rows, and a control that a device lacks simply has no binding.
 * Instance.cpp walks the same table to choose extensions, so a new row with an extension is
 * requested without a change there.
 */
#include "engine/xr/openxr/Profiles.h"

namespace engine::openxr {
namespace {

using enum Control;
using Bindings = std::vector<Profile::Binding>;

Profile::Binding Both(Control control, const char* input) {
    return {control, {input, input}};
}

/// A stick, a trigger, a grip, X and Y on the left and A and B on the right.
Bindings FourButtons(bool buttonsSenseTouch) {
    // Menu is null on the right because only the left controller offers it to applications.
    Bindings bindings{
        Both(Trigger, "trigger/value"),    Both(TriggerTouch, "trigger/touch"),  Both(Grip, "squeeze/value"),
        Both(Stick, "thumbstick"),         Both(StickClick, "thumbstick/click"), Both(StickTouch, "thumbstick/touch"),
        {Primary, {"x/click", "a/click"}}, {Secondary, {"y/click", "b/click"}},  {Menu, {"menu/click", nullptr}}};
    // Adds two bindings to the nine above. The choice matters because OpenXR rejects a whole set
    // of suggested bindings if one path is not valid for the profile.
    if (buttonsSenseTouch) {
        bindings.push_back({PrimaryTouch, {"x/touch", "a/touch"}});
        bindings.push_back({SecondaryTouch, {"y/touch", "b/touch"}});
    }
    return bindings;
}

}  // namespace

// Built on the first call and kept until the program ends, so the span stays valid between calls.
std::span<const Profile> Profiles() {
    // Devices without the usual parts get substitutes: the VIVE trackpad acts as Stick, a press on
    // the Mixed Reality trackpad as Primary, and force on the Index trackpad as Menu.
    static const std::vector<Profile> profiles{
        {"oculus/touch_controller", "Oculus Touch Controller", nullptr, FourButtons(true)},
        {"bytedance/pico4_controller", "PICO Controller", "XR_BD_controller_interaction", FourButtons(true)},
        {"htc/vive_focus3_controller", "VIVE Focus 3 Controller", "XR_HTC_vive_focus3_controller_interaction",
         FourButtons(false)},
        {"valve/index_controller",
         "Index Controller",
         nullptr,
         {Both(Trigger, "trigger/value"), Both(TriggerTouch, "trigger/touch"), Both(Grip, "squeeze/value"),
          Both(Stick, "thumbstick"), Both(StickClick, "thumbstick/click"), Both(StickTouch, "thumbstick/touch"),
          Both(Primary, "a/click"), Both(PrimaryTouch, "a/touch"), Both(Secondary, "b/click"),
          Both(SecondaryTouch, "b/touch"), Both(Menu, "trackpad/force")}},
        {"htc/vive_controller",
         "VIVE Controller",
         nullptr,
         {Both(Trigger, "trigger/value"), Both(Grip, "squeeze/click"), Both(Stick, "trackpad"),
          Both(StickClick, "trackpad/click"), Both(StickTouch, "trackpad/touch"), Both(Menu, "menu/click")}},
        {"microsoft/motion_controller",
         "Mixed Reality Controller",
         nullptr,
         {Both(Trigger, "trigger/value"), Both(Grip, "squeeze/click"), Both(Stick, "thumbstick"),
          Both(StickClick, "thumbstick/click"), Both(Primary, "trackpad/click"), Both(PrimaryTouch, "trackpad/touch"),
          Both(Menu, "menu/click")}},
        {"khr/simple_controller",
         "Simple Controller",
         nullptr,
         {Both(Trigger, "select/click"), Both(Menu, "menu/click")}},
    };
    return profiles;
}

}  // namespace engine::openxr
