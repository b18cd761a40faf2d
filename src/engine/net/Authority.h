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

/// `AwaitAuthority` for a shared object's state authority. False once the object is gone or no longer spawned.
Task<bool> AcquireStateAuthority(Ref<NetworkObject> object, double seconds = authorityWaitSeconds);

}  // namespace engine
