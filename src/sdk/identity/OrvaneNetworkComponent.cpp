/*
 * Sends a component's local change once this peer holds authority, and gives up if the wait fails
 * or the component is destroyed meanwhile.
 */
#include "sdk/identity/OrvaneNetworkComponent.h"

namespace Quendral::Orvane {

Task<bool> OrvaneNetworkComponent::SendWithAuthority() {
    if (!identity().HasAuthority()) co_await identity().WaitForAuthority();
    if (IsDestroyed()) co_return false;
    if (!identity().HasAuthority()) {
        Log::Warning(this, "Failed to get Authority");
        co_return false;
    }
    sendUpdateDelegate();
    co_return true;
}

}  // namespace Quendral::Orvane
