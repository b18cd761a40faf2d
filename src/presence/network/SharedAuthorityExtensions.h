#pragma once

#include "sync/SharedAuthorityExtensions.h"

/// For shared objects that a leaving player may leave without a holder, such as voice zones: exactly one of the
/// remaining peers, the one with the lowest player id, takes them over, with the input authority too. No messages are
/// needed, since every peer elects the same one. Times are seconds of game time.
///
/// The operations are those that shared-state writes use; they are named here too so that callers outside the
/// presence layer need not reach into it.
namespace SharedAuthorityExtensions {

/// State authority and then input authority of `o` for the local player, both within the one time limit. False,
/// without asking for input authority, if the state authority did not come.
using ::Xr::Shared::SharedAuthorityExtensions::RequestAllAuthority;
/// If nobody holds `o`, the player with the lowest id takes it; the others do nothing.
using ::Xr::Shared::SharedAuthorityExtensions::EnsureAuthorityIsAttributedAsync;
/// The same, without waiting for it.
using ::Xr::Shared::SharedAuthorityExtensions::EnsureAuthorityIsAttributed;

}  // namespace SharedAuthorityExtensions
