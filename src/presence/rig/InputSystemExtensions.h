#pragma once

#include "engine/input/InputAction.h"
#include "presence/rig/RigTypes.h"

namespace XR::Shared::Rig {

/// Gives an action that content left unbound the controls of one hand, and enables it.
struct InputSystemExtensions {
    using Paths = std::vector<std::string>;

    /// A side other than a controller binds nothing and leaves the action disabled.
    static void EnableWithDefaultXRBindings(InputAction& action, RigPart side, const Paths& bindings);
    /// `bindings` go in as they are, the others below "<XRController>{LeftHand}/" or "{RightHand}/". An action that has
    /// bindings already keeps them unless `keepExistingBinding` adds to them. Either way it is enabled.
    static void EnableWithDefaultXRBindings(InputAction& action, const Paths& bindings, const Paths& leftBindings,
                                            const Paths& rightBindings, bool keepExistingBinding = false);
};

}  // namespace XR::Shared::Rig
