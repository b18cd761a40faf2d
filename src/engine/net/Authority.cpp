/*
 * Waits for state authority by checking once a frame, and decides which peer goes on simulating
 * two bodies that touched.
 */
#include "engine/net/Authority.h"

#include "engine/core/time/Routine.h"
#include "engine/core/time/Time.h"
#include "engine/net/NetworkObject.h"

namespace engine {

Task<bool> AwaitAuthority(std::function<void()> request, std::function<bool()> holds, double seconds) {
    const double start = Time::Now();
    request();
    while (!holds() && Time::Now() - start < seconds) co_await NextFrame();
    // Asked once more after the loop, so an authority that arrives just as the time runs out still
    // counts.
    co_return holds();
}

Task<bool> AcquireStateAuthority(Ref<NetworkObject> object, double seconds) {
    co_return co_await AwaitAuthority(
        [object] {
            if (object) object->RequestStateAuthority();
        },
        [object] { return object && object->HasStateAuthority(); }, seconds);
}

bool TakesOverOnContact(ContactSide own, ContactSide other, TakeOverRule rule) {
    if (!own.simulatedHere || other.held) return false;
    if (other.simulatedHere && !rule.alsoOwnBodies) return false;
    // The comparison is strict: at 2 against 2 metres per second neither side takes over by speed,
    // so two peers do not swap their bodies.
    return (rule.heldPushes && own.held) || own.speed > other.speed;
}

}  // namespace engine
