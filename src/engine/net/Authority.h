#pragma once

#include <functional>

#include "engine/core/time/Task.h"
#include "engine/net/NetworkObject.h"

namespace engine {

/// Seconds of game time that a peer waits for a state authority it asked for before it goes on without it. Every wait
/// for authority uses this, unless a feature names a shorter one of its own.
inline constexpr double authorityWaitSeconds = 8;

/// Calls `request` once, then looks every frame (a longer pause could miss the one frame that a holder is promised)
/// until `holds` gives true or `seconds` have passed, and gives what `holds` says then. Both are called only while
/// the task runs, so they must check for themselves that what they look at still exists.
Task<bool> AwaitAuthority(std::function<void()> request, std::function<bool()> holds,
                          double seconds = authorityWaitSeconds);

/// One of two shared bodies that have just touched, as a peer that simulates at least one of them sees it.
struct ContactSide {
    float speed = 0;             ///< Metres per second, before the contact.
    bool held = false;           ///< In a hand, or fixed in a socket.
    bool simulatedHere = false;  ///< This peer holds its state authority.
};

/// Where the parts of shared physics differ, they say so by name.
struct TakeOverRule {
    /// A held body takes over what it touches whatever its speed, since a hand moves it without a speed of its own.
    bool heldPushes = false;
    /// The other is taken on, and struck, even when this peer simulates it already.
    bool alsoOwnBodies = false;
};

/// Whether the peer that simulates `own` takes `other` over after they touched. The peer of the faster body goes on
/// simulating both, so that both fly as one peer computes them; a held body is never taken from its holder.
bool TakesOverOnContact(ContactSide own, ContactSide other, TakeOverRule rule = {});

/// `AwaitAuthority` for a shared object's state authority. False once the object is gone or no longer spawned.
Task<bool> AcquireStateAuthority(Ref<NetworkObject> object, double seconds = authorityWaitSeconds);

}  // namespace engine
