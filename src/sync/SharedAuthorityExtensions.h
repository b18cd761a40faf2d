#pragma once

#include "engine/net/Authority.h"
#include "sync/Prelude.h"

// Every write to shared state begins with one of these. Times are seconds of game time, and nothing here releases.
namespace Xr::Shared::SharedAuthorityExtensions {

using engine::NetworkObject, engine::Ref, engine::Task;

/// Asks once, and tells whether this peer holds the state authority when it came or the time was up.
Task<bool> WaitForStateAuthority(Ref<NetworkObject> o, double maxWaitTime = engine::authorityWaitSeconds);
/// State authority and then input authority, both within the one time limit.
Task<bool> RequestAllAuthority(Ref<NetworkObject> o, double maxWaitTime = engine::authorityWaitSeconds);
/// If nobody holds the object, the player with the lowest id takes it. It need not be awaited.
Task<> EnsureAuthorityIsAttributedAsync(Ref<NetworkObject> o);
inline void EnsureAuthorityIsAttributed(Ref<NetworkObject> o) {
    EnsureAuthorityIsAttributedAsync(o);
}
/// While `originalOwner` (by default nobody) has the object, the player with the lowest id keeps asking for it.
Task<> EnsureHasStateAuthority(Ref<NetworkObject> o, engine::PlayerId originalOwner = {});

}  // namespace Xr::Shared::SharedAuthorityExtensions

namespace Orvane::Sync {
namespace SharedAuthorityExtensions = ::Xr::Shared::SharedAuthorityExtensions;
}

namespace Orvane {
using ::Xr::Shared::SharedAuthorityExtensions::WaitForStateAuthority;
}
