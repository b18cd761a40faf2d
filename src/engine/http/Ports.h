#pragma once

namespace engine {

/// The first port from `first` on that is free on loopback together with the next two, by TCP and by UDP.
/// Another program may still take it first. Throws an `Error` if there is none nearby.
int FindFreePortPair(int first);

}  // namespace engine
