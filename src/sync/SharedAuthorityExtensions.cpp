/*
 * Coroutines that obtain authority over a network object before shared state is written. Where an
 * object has lost its owner, each peer can run the same call, and only the lowest player acts on
 * it.
 */
#include "sync/SharedAuthorityExtensions.h"

#include "engine/net/NetworkRunner.h"

namespace Xr::Shared::SharedAuthorityExtensions {
namespace {

using engine::Time;

// Relies on ActivePlayers listing the lowest id first; peers with the same list then agree without
// a message.
bool IsLowestPlayer(const engine::NetworkRunner& runner) {
    const auto players = runner.ActivePlayers();
    return !players.empty() && players.front() == runner.LocalPlayer();
}

}  // namespace

Task<bool> WaitForStateAuthority(Ref<NetworkObject> o, double maxWaitTime) {
    co_return co_await engine::AcquireStateAuthority(o, maxWaitTime);
}

Task<bool> RequestAllAuthority(Ref<NetworkObject> o, double maxWaitTime) {
    // Taken before the first wait, so both share the limit: of 5 s, 2 s spent on state authority
    // leave 3 s for input.
    const double start = Time::Now();
    if (!co_await WaitForStateAuthority(o, maxWaitTime)) co_return false;
    o->AssignInputAuthority(o->Runner()->LocalPlayer());
    while (o && !o->HasInputAuthority() && Time::Now() - start < maxWaitTime) co_await engine::NextFrame();
    co_return o && o->HasStateAuthority() && o->HasInputAuthority();
}

Task<> EnsureAuthorityIsAttributedAsync(Ref<NetworkObject> o) {
    if (o && o->Runner() && !o->StateAuthority() && IsLowestPlayer(*o->Runner())) co_await RequestAllAuthority(o);
}

Task<> EnsureHasStateAuthority(Ref<NetworkObject> o, engine::PlayerId originalOwner) {
    // 1000 passes 0.1 s apart end after about 100 s.
    for (int pass = 0; pass < 1000 && o && o->Runner() && o->StateAuthority() == originalOwner; ++pass) {
        if (IsLowestPlayer(*o->Runner())) o->RequestStateAuthority();
        co_await engine::Seconds(0.1);
    }
}

}  // namespace Xr::Shared::SharedAuthorityExtensions
