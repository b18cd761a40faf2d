/*
 * Reads both hand controllers through OpenXR actions and makes them vibrate. The constructor
 * creates the actions from a table, suggests bindings for them, makes the pose spaces and attaches
 * the action set last, because OpenXR takes no further actions or suggestions for a set once it is
 * attached. `Identify` has to find a hand's profile before `Read` reports that hand. `Read` syncs
 * the actions first, since the state queries return what the latest sync stored.
 */
#include "engine/xr/openxr/Controllers.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine::openxr {
namespace {

// In the order of `hands` and `Tracking::hands`: left is 0, right is 1.
constexpr std::array handPaths{"/user/hand/left", "/user/hand/right"};

struct ActionInfo {
    Control control;
    XrActionType type;
    const char* name;
    const char* label;  ///< Shown in the runtime's own settings, where users rebind controls.
    std::optional<DeviceButton> button = {};
};

// A row with a `button` is created and read by the loops below without further code; it still
// needs bindings in the profiles to do anything. Rows without one are read or used by name.
constexpr ActionInfo actionInfos[] = {
    {Control::GripPose, XR_ACTION_TYPE_POSE_INPUT, "grip_pose", "Hand"},
    {Control::AimPose, XR_ACTION_TYPE_POSE_INPUT, "aim_pose", "Pointer"},
    {Control::Vibration, XR_ACTION_TYPE_VIBRATION_OUTPUT, "vibration", "Vibration"},
    {Control::Trigger, XR_ACTION_TYPE_FLOAT_INPUT, "trigger", "Trigger"},
    {Control::Grip, XR_ACTION_TYPE_FLOAT_INPUT, "grip", "Grip"},
    {Control::Stick, XR_ACTION_TYPE_VECTOR2F_INPUT, "stick", "Stick"},
    {Control::Primary, XR_ACTION_TYPE_BOOLEAN_INPUT, "primary", "First button", DeviceButton::Primary},
    {Control::Secondary, XR_ACTION_TYPE_BOOLEAN_INPUT, "secondary", "Second button", DeviceButton::Secondary},
    {Control::Menu, XR_ACTION_TYPE_BOOLEAN_INPUT, "menu", "Menu", DeviceButton::Menu},
    {Control::StickClick, XR_ACTION_TYPE_BOOLEAN_INPUT, "stick_click", "Stick pressed", DeviceButton::StickClick},
    {Control::TriggerTouch, XR_ACTION_TYPE_BOOLEAN_INPUT, "trigger_touch", "Trigger touched",
     DeviceButton::TriggerTouch},
    {Control::PrimaryTouch, XR_ACTION_TYPE_BOOLEAN_INPUT, "primary_touch", "First button touched",
     DeviceButton::PrimaryTouch},
    {Control::SecondaryTouch, XR_ACTION_TYPE_BOOLEAN_INPUT, "secondary_touch", "Second button touched",
     DeviceButton::SecondaryTouch},
    {Control::StickTouch, XR_ACTION_TYPE_BOOLEAN_INPUT, "stick_touch", "Stick touched", DeviceButton::StickTouch},
};

}  // namespace

Controllers::Controllers(const Instance& instance, XrSession session) : instance(instance), session(session) {
    // The paths come first, as `CreateActions` and `CreateSpace` pass them on.
    for (size_t side = 0; side < 2; ++side) hands[side].path = instance.Path(handPaths[side]);
    CreateActions();
    // A profile that comes with an extension is suggested only where the instance has that
    // extension, since its path means nothing to the runtime otherwise.
    for (const Profile& profile : Profiles())
        if (!profile.extension || instance.Has(profile.extension)) Suggest(profile);
    for (Hand& hand : hands) {
        hand.grip = CreateSpace(Control::GripPose, hand);
        hand.aim = CreateSpace(Control::AimPose, hand);
    }
    const XrSessionActionSetsAttachInfo info{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &set};
    ORVANE_XR(xrAttachSessionActionSets, session, &info);
}

void Controllers::CreateActions() {
    const XrActionSetCreateInfo setInfo{XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "hands", "Hands", 0};
    ORVANE_XR(xrCreateActionSet, instance.Handle(), &setInfo, &set);

    // Both hands share each action. These subaction paths let a later query, space or vibration
    // pick one hand by its `path`.
    const std::array paths{hands[0].path, hands[1].path};
    for (const ActionInfo& action : actionInfos) {
        // The two names are fixed arrays inside the structure, so they start empty and are copied
        // in below; `snprintf` cuts a text that is too long and still terminates it.
        XrActionCreateInfo info{XR_TYPE_ACTION_CREATE_INFO, nullptr, "", action.type, 2, paths.data(), ""};
        std::snprintf(info.actionName, sizeof info.actionName, "%s", action.name);
        std::snprintf(info.localizedActionName, sizeof info.localizedActionName, "%s", action.label);
        ORVANE_XR(xrCreateAction, set, &info, &actions[static_cast<size_t>(action.control)]);
    }
}

void Controllers::Suggest(const Profile& profile) const {
    std::vector<XrActionSuggestedBinding> bindings;
    for (size_t side = 0; side < 2; ++side) {
        // Joins the hand and the input to a full path: the grip pose of the left hand becomes
        // "/user/hand/left/input/grip/pose".
        const auto bind = [&](Control control, const std::string& path) {
            bindings.push_back({ActionOf(control), instance.Path(handPaths[side] + path)});
        };
        bind(Control::GripPose, "/input/grip/pose");
        bind(Control::AimPose, "/input/aim/pose");
        bind(Control::Vibration, "/output/haptic");
        // A null input means that this side has no such control, so a profile can bind one on a
        // single hand.
        for (const auto& [control, input] : profile.bindings)
            if (input[side]) bind(control, std::string("/input/") + input[side]);
    }
    const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                          PathOf(profile), static_cast<uint32_t>(bindings.size()),
                                                          bindings.data()};
    // One kind of controller that the runtime does not know must not cost the others.
    if (XR_FAILED(xrSuggestInteractionProfileBindings(instance.Handle(), &suggestion)))
        Log::Warning("The OpenXR runtime refused the bindings for {}", profile.path);
}

XrSpace Controllers::CreateSpace(Control pose, const Hand& hand) const {
    // The hand's path selects one side of the shared action, and the identity `origin` adds no
    // offset to its pose.
    const XrActionSpaceCreateInfo info{XR_TYPE_ACTION_SPACE_CREATE_INFO, nullptr, ActionOf(pose), hand.path, origin};
    XrSpace space = XR_NULL_HANDLE;
    ORVANE_XR(xrCreateActionSpace, session, &info, &space);
    return space;
}

XrPath Controllers::PathOf(const Profile& profile) const {
    return instance.Path(std::string("/interaction_profiles/") + profile.path);
}

void Controllers::Identify() {
    for (Hand& hand : hands) {
        auto current = Blank<XrInteractionProfileState>(XR_TYPE_INTERACTION_PROFILE_STATE);
        ORVANE_XR(xrGetCurrentInteractionProfile, session, hand.path, &current);
        // Cleared before the search, so a hand with no controller, or with one that `Profiles`
        // does not list, ends up without a profile. Comparing paths as numbers works because an
        // instance gives equal strings the same path.
        hand.profile = nullptr;
        for (const Profile& profile : Profiles())
            if (PathOf(profile) == current.interactionProfile) hand.profile = &profile;
    }
}

void Controllers::Read(XrSpace floor, XrTime time, Tracking& tracking) const {
    const XrActiveActionSet active{set, XR_NULL_PATH};
    const XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    // While the session lacks input focus this returns a success code, so nothing is thrown; the
    // actions then count as inactive and the controls read as released.
    ORVANE_XR(xrSyncActions, session, &sync);

    for (size_t side = 0; side < 2; ++side) {
        const Hand& hand = hands[side];
        auto& device = tracking.hands[side];
        if (!hand.profile) {
            // An empty entry is what makes `Xr::UpdateHand` drop the hand's device.
            device.reset();
            continue;
        }
        // Made only when absent: the state of the previous frame has to survive, because `Locate`
        // keeps the last pose in it while tracking is lost.
        if (!device) device.emplace();
        device->name = hand.profile->deviceName;

        // The grip's own axes tilt differently on every controller; the direction of aim does not.
        DeviceState aim = device->state;
        // `aim` began as a copy of the state, so the previous rotation stays if the aim is not
        // tracked now. Only its rotation is used; position, velocities and `tracked` come from the
        // grip.
        Locate(hand.aim, floor, time, aim);
        Locate(hand.grip, floor, time, device->state);
        device->state.pose.rotation = aim.pose.rotation;
        ReadControls(hand, device->state);
    }
}

void Controllers::ReadControls(const Hand& hand, DeviceState& state) const {
    // `value` is a blank of the right type, taken by copy, so one blank serves several reads. A
    // control that is not active, such as one this controller has no binding for, gives zero or
    // false and not an old value.
    const auto read = [&](auto get, auto value, Control control) {
        const XrActionStateGetInfo info{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, ActionOf(control), hand.path};
        Check(get(session, &info, &value), "Reading a controller");
        return value.isActive ? value.currentState : decltype(value.currentState){};
    };
    const auto analog = Blank<XrActionStateFloat>(XR_TYPE_ACTION_STATE_FLOAT);
    state.SetTrigger(read(xrGetActionStateFloat, analog, Control::Trigger));
    state.SetGrip(read(xrGetActionStateFloat, analog, Control::Grip));

    const auto stick =
        read(xrGetActionStateVector2f, Blank<XrActionStateVector2f>(XR_TYPE_ACTION_STATE_VECTOR2F), Control::Stick);
    state.stick = {stick.x, stick.y};

    const auto button = Blank<XrActionStateBoolean>(XR_TYPE_ACTION_STATE_BOOLEAN);
    for (const ActionInfo& action : actionInfos)
        if (action.button) state.Set(*action.button, read(xrGetActionStateBoolean, button, action.control));
}

void Controllers::Vibrate(HandSide side, float amplitude, float seconds) const {
    const XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, ActionOf(Control::Vibration),
                                  hands[static_cast<size_t>(side)].path};
    // OpenXR counts durations in nanoseconds: 0.1 seconds become 100,000,000.
    const XrHapticVibration vibration{XR_TYPE_HAPTIC_VIBRATION, nullptr, static_cast<XrDuration>(seconds * 1e9),
                                      XR_FREQUENCY_UNSPECIFIED, amplitude};
    ORVANE_XR(xrApplyHapticFeedback, session, &info, reinterpret_cast<const XrHapticBaseHeader*>(&vibration));
}

}  // namespace engine::openxr
