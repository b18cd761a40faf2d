/*
 * Answers OpenXR's input calls from what a test has scripted, with no device behind them. Bindings
 * are suggested per profile, checked against the table of components and stored in Live();
 * attaching then closes that phase and lets SyncActions succeed. From there FindBinding joins an
 * action and a hand to a path of the profile in Script(), and the reads look that path up in the
 * scripted inputs. Nothing is copied at a sync, so a read sees the inputs as they are at that
 * moment. Haptic calls travel the other way and end up as pulses the test can inspect.
 */
#include "Objects.h"

namespace xr_runtime {
namespace {

// The index is the hand number used throughout: 0 is left, 1 is right. It also indexes
// Script().hands.
constexpr std::array<std::string_view, 2> handPaths{"/user/hand/left", "/user/hand/right"};

/// The components that OpenXR defines for a profile. A real runtime refuses a whole list of
/// bindings for one path that is not among them.
struct Components {
    // Words separated by single spaces. Defines searches for whole words, so a literal continued
    // on the next line has to keep the space at its end.
    std::string_view both, left = "", right = "";
};

// Keys leave out "/interaction_profiles/", which SuggestInteractionProfileBindings cuts off before
// the lookup. The poses and the haptic output are not listed, because Defines accepts them for
// every profile here.
const std::map<std::string_view, Components> profiles{
    {"khr/simple_controller", {"select/click menu/click"}},
    {"oculus/touch_controller",
     {"squeeze/value trigger/value trigger/touch thumbstick thumbstick/click thumbstick/touch thumbrest/touch",
      "x/click x/touch y/click y/touch menu/click", "a/click a/touch b/click b/touch system/click"}},
    {"valve/index_controller",
     {"system/click system/touch a/click a/touch b/click b/touch squeeze/value squeeze/force trigger/click "
      "trigger/value trigger/touch thumbstick thumbstick/click thumbstick/touch trackpad trackpad/force "
      "trackpad/touch"}},
    {"htc/vive_controller",
     {"system/click squeeze/click menu/click trigger/click trigger/value trackpad trackpad/click trackpad/touch"}},
    {"microsoft/motion_controller",
     {"menu/click squeeze/click trigger/value thumbstick thumbstick/click trackpad trackpad/click trackpad/touch"}},
    {"bytedance/pico4_controller",
     {"system/click trigger/click trigger/value trigger/touch thumbstick thumbstick/click thumbstick/touch "
      "squeeze/click squeeze/value",
      "x/click x/touch y/click y/touch menu/click", "a/click a/touch b/click b/touch"}},
    {"htc/vive_focus3_controller",
     {"squeeze/click squeeze/touch squeeze/value trigger/click trigger/touch trigger/value thumbstick "
      "thumbstick/click thumbstick/touch thumbrest/touch",
      "x/click y/click menu/click", "a/click b/click system/click"}},
};

// Tells whether a full path exists on a profile. With the touch controller,
// "/user/hand/left/input/x/click" is found among the left words, while the same component under
// the right hand is refused.
bool Defines(const Components& components, const std::string& path) {
    for (int hand = 0; hand < 2; ++hand) {
        const std::string root(handPaths[hand]);
        if (path == root + "/output/haptic") return true;
        const std::string input = root + "/input/";
        if (!path.starts_with(input)) continue;
        // Spaces on both sides make the search match whole words: " trigger " is not found in "
        // trigger/value ", though a plain search for "trigger" would succeed.
        const std::string all = " grip/pose aim/pose " + std::string(components.both) + " " +
                                std::string(hand == 0 ? components.left : components.right) + " ";
        return all.find(" " + path.substr(input.size()) + " ") != std::string::npos;
    }
    return false;
}

// Whatever is not the left hand counts as right, so callers have to pass one of the two hand
// paths.
int HandOf(XrPath path) {
    return ToText(path) == handPaths[0] ? 0 : 1;
}

// There is a single action set, and its handle is the address of a placeholder byte. Creating
// another gives the same handle.
XrResult CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) {
    *set = reinterpret_cast<XrActionSet>(&Live().actionSet);
    return XR_SUCCESS;
}

// Actions and bindings stay in Live() until the instance is created anew or destroyed.
XrResult DestroyActionSet(XrActionSet) {
    return XR_SUCCESS;
}

// Keeps only the type, which Read later compares. The handle is the address of the list entry; a
// std::list never moves its entries, so earlier handles survive later additions.
XrResult CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action) {
    const std::string_view name = info->actionName;
    // Capitals and spaces are refused along with the empty name: "grab_left" passes, "Grab" fails
    // at its first letter.
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") != name.npos)
        return Complain(XR_ERROR_PATH_FORMAT_INVALID, "bad action name " + std::string(name));
    *action = reinterpret_cast<XrAction>(&Live().actions.emplace_back(Action{info->actionType}));
    return XR_SUCCESS;
}

// Replaces the whole list of one profile or leaves it as it was.
XrResult SuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding* suggested) {
    if (Live().attached) return Complain(XR_ERROR_ACTIONSETS_ALREADY_ATTACHED, "bindings after attaching");
    const std::string profile = ToText(suggested->interactionProfile);
    // sizeof counts the terminating zero, so 21 characters give 22 and the cut takes the following
    // slash too: "/interaction_profiles/oculus/touch_controller" becomes
    // "oculus/touch_controller". A text shorter than 22 characters makes substr throw.
    auto components = profiles.find(std::string_view(profile).substr(sizeof "/interaction_profiles"));
    if (components == profiles.end()) return Complain(XR_ERROR_PATH_UNSUPPORTED, "unknown profile " + profile);
    // Collected apart from Live(), so that a refused path halfway through leaves the earlier
    // bindings of the profile untouched.
    std::vector<Binding> bindings;
    for (const auto& binding : std::span(suggested->suggestedBindings, suggested->countSuggestedBindings)) {
        const std::string& path = ToText(binding.binding);
        if (!Defines(components->second, path)) return Complain(XR_ERROR_PATH_UNSUPPORTED, profile + " has no " + path);
        bindings.push_back({reinterpret_cast<Action*>(binding.action), path});
    }
    Live().bindings[profile] = std::move(bindings);
    // Recorded only after the list was accepted. A profile suggested twice appears twice.
    Script().boundProfiles.push_back(profile);
    return XR_SUCCESS;
}

XrResult AttachSessionActionSets(XrSession, const XrSessionActionSetsAttachInfo*) {
    Live().attached = true;
    return XR_SUCCESS;
}

// Ties the space to one hand and one action for good; LocateSpace later needs both to ask
// FindBinding whether the hand may be located.
XrResult CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space) {
    *space = reinterpret_cast<XrSpace>(&Live().spaces.emplace_back(
        Space{Space::Kind::Hand, HandOf(info->subactionPath), reinterpret_cast<Action*>(info->action)}));
    return XR_SUCCESS;
}

// Reports the scripted profile only if the hand is connected and bindings were accepted for that
// profile; otherwise the answer is XR_NULL_PATH and still a success.
XrResult GetCurrentInteractionProfile(XrSession, XrPath hand, XrInteractionProfileState* state) {
    const bool bound = Script().hands[HandOf(hand)].connected && Live().bindings.contains(Script().profile);
    state->interactionProfile = bound ? ToPath(Script().profile) : XR_NULL_PATH;
    return XR_SUCCESS;
}

XrResult SyncActions(XrSession, const XrActionsSyncInfo*) {
    if (!Live().attached) return Complain(XR_ERROR_ACTIONSET_NOT_ATTACHED, "actions read before attaching");
    // XR_SESSION_NOT_FOCUSED is a success code, so XR_FAILED does not catch it and no complaint is
    // recorded.
    return Script().state == XR_SESSION_STATE_FOCUSED ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

// Shared by the three typed getters; convert turns the scripted vector into the value type of the
// state. An input of {0.7, 0} reads as 0.7 for a float action and as true for a boolean one.
template <class State, class Convert>
XrResult Read(const XrActionStateGetInfo* info, XrActionType type, State* state, Convert convert) {
    const auto* action = reinterpret_cast<Action*>(info->action);
    if (action->type != type) return Complain(XR_ERROR_ACTION_TYPE_MISMATCH, "an action was read as another type");
    const Binding* binding = FindBinding(action, HandOf(info->subactionPath));
    // Without a binding, a connected hand or focus the action is inactive and its value is
    // converted from zero, so a button held in the script reads as released.
    state->isActive = binding && Script().state == XR_SESSION_STATE_FOCUSED;
    // Indexing the map adds a zero entry for a path the test never set, which then reads as at
    // rest.
    state->currentState = convert(state->isActive ? Script().inputs[binding->path] : XrVector2f{});
    return XR_SUCCESS;
}

XrResult GetActionStateBoolean(XrSession, const XrActionStateGetInfo* info, XrActionStateBoolean* state) {
    // Strictly above the threshold: exactly 0.5 is still not pressed.
    return Read(info, XR_ACTION_TYPE_BOOLEAN_INPUT, state, [](XrVector2f v) { return XrBool32{v.x > 0.5f}; });
}

XrResult GetActionStateFloat(XrSession, const XrActionStateGetInfo* info, XrActionStateFloat* state) {
    return Read(info, XR_ACTION_TYPE_FLOAT_INPUT, state, [](XrVector2f v) { return v.x; });
}

XrResult GetActionStateVector2f(XrSession, const XrActionStateGetInfo* info, XrActionStateVector2f* state) {
    return Read(info, XR_ACTION_TYPE_VECTOR2F_INPUT, state, [](XrVector2f v) { return v; });
}

// The feedback is read as an XrHapticVibration without a look at its type field, so callers must
// pass that structure.
XrResult ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* feedback) {
    // A hand without a binding for the action swallows the pulse: the call succeeds and the test
    // sees nothing in pulses.
    if (!FindBinding(reinterpret_cast<Action*>(info->action), HandOf(info->subactionPath))) return XR_SUCCESS;
    const auto& vibration = *reinterpret_cast<const XrHapticVibration*>(feedback);
    Script().pulses.push_back({ToText(info->subactionPath), vibration.amplitude, vibration.duration});
    return XR_SUCCESS;
}

}  // namespace

// Outside the unnamed namespace because LocateSpace in Session.cpp needs it too. The first match
// in the suggested order wins. The pointer leads into the stored list, so it lasts only until that
// profile's bindings are replaced or Live() is reset.
const Binding* FindBinding(const Action* action, int hand) {
    auto bindings = Live().bindings.find(Script().profile);
    if (bindings == Live().bindings.end() || !Script().hands[hand].connected) return nullptr;
    for (const Binding& binding : bindings->second)
        if (binding.action == action && binding.path.starts_with(handPaths[hand])) return &binding;
    return nullptr;
}

// GetInstanceProcAddr merges this table into its own. A function left out here is reported to the
// application as unsupported.
Functions ActionFunctions() {
    return {XR_RUNTIME_FUNCTION(CreateActionSet),
            XR_RUNTIME_FUNCTION(DestroyActionSet),
            XR_RUNTIME_FUNCTION(CreateAction),
            XR_RUNTIME_FUNCTION(SuggestInteractionProfileBindings),
            XR_RUNTIME_FUNCTION(AttachSessionActionSets),
            XR_RUNTIME_FUNCTION(CreateActionSpace),
            XR_RUNTIME_FUNCTION(GetCurrentInteractionProfile),
            XR_RUNTIME_FUNCTION(SyncActions),
            XR_RUNTIME_FUNCTION(GetActionStateBoolean),
            XR_RUNTIME_FUNCTION(GetActionStateFloat),
            XR_RUNTIME_FUNCTION(GetActionStateVector2f),
            XR_RUNTIME_FUNCTION(ApplyHapticFeedback)};
}

}  // namespace xr_runtime
