/*
 * Completes short control names into binding paths for the left or right controller, adds them to
 * an action and enables it; the overload with a side picks the hand's list.
 */
#include "presence/rig/InputSystemExtensions.h"

namespace XR::Shared::Rig {

namespace {

// Capping npos to the size gives an empty view for a path of slashes alone, where substr would
// throw; "//grip" becomes "grip".
std::string_view WithoutLeadingSlashes(std::string_view path) {
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

}  // namespace

void InputSystemExtensions::EnableWithDefaultXRBindings(InputAction& action, RigPart side, const Paths& bindings) {
    if (side == RigPart::LeftController) return EnableWithDefaultXRBindings(action, {}, bindings, {});
    if (side == RigPart::RightController) return EnableWithDefaultXRBindings(action, {}, {}, bindings);
}

void InputSystemExtensions::EnableWithDefaultXRBindings(InputAction& action, const Paths& bindings,
                                                        const Paths& leftBindings, const Paths& rightBindings,
                                                        bool keepExistingBinding) {
    // Tested once before the loops, so binding the first path does not keep out the next.
    if (!action.HasBindings() || keepExistingBinding) {
        for (const std::string& path : bindings) action.Bind(path);
        for (const std::string& path : leftBindings) {
            action.Bind("<XRController>{LeftHand}/" + std::string(WithoutLeadingSlashes(path)));
        }
        for (const std::string& path : rightBindings) {
            action.Bind("<XRController>{RightHand}/" + std::string(WithoutLeadingSlashes(path)));
        }
    }
    action.Enable();
}

}  // namespace XR::Shared::Rig
