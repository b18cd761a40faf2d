/*
 * Sends, checks and runs the remote calls that components declare. A call travels as its index in
 * the list that `CallsOf` builds from the levels of the type, so peers must declare the same calls
 * in the same order. `SendCall` and `Run` both test it against its declaration, and calls that
 * arrive before the replica is announced wait in `earlyCalls` until `Announce` runs them.
 */
#include "engine/net/client/Replica.h"
#include "engine/net/client/Replicator.h"

namespace engine {
namespace {

constexpr size_t MaxEarlyCalls = 256;

struct BoundCall {
    const CallDeclaration* declaration;
    void* self;
};

std::vector<BoundCall> CallsOf(NetworkComponent& component) {
    std::vector<BoundCall> calls;
    component.GetType().ForEachLevel(dynamic_cast<void*>(&component), [&](const TypeInfo& level, void* self) {
        for (const std::any& extension : level.extensions)
            if (const auto* declaration = std::any_cast<CallDeclaration>(&extension))
                calls.push_back({declaration, self});
    });
    return calls;
}

wire::Route RouteOf(CallTo to) {
    switch (to) {
    case CallTo::StateAuthority: return wire::Route::StateAuthority;
    case CallTo::Player: return wire::Route::Player;
    // `CallTo::All` also travels as `Others`, because `SendCall` runs the sender's own share
    // locally.
    default: return wire::Route::Others;
    }
}

bool IsAllowed(const wire::Call& call, const CallDeclaration& declaration) {
    return call.route == RouteOf(declaration.to) &&
           (declaration.from != CallFrom::StateAuthority || call.fromStateAuthority) &&
           (declaration.from != CallFrom::InputAuthority || call.fromInputAuthority);
}

}  // namespace

void Replica::SendCall(NetworkComponent& from, PlayerId player, std::type_index signature, detail::MethodKey method,
                       wire::Bytes arguments) {
    const std::vector<BoundCall> calls = CallsOf(from);
    const auto found = std::ranges::find_if(calls, [&](const BoundCall& each) {
        return each.declaration->signature == signature && each.declaration->method == method;
    });
    if (found == calls.end()) throw Error("{} describes no such remote call", from.GetType().name);
    if (arguments.size() > wire::MaxCallBytes) throw Error("The arguments of a remote call are too large");

    const CallTo to = found->declaration->to;
    const PlayerId self = session.LocalPlayer();
    const wire::Call call{.component = from.NetId(),
                          .call = uint8_t(found - calls.begin()),
                          .route = RouteOf(to),
                          .target = player,
                          .arguments = std::move(arguments),
                          .sender = self,
                          .fromStateAuthority = IsHeld(),
                          .fromInputAuthority = inputAuthority == self};
    if (!IsAllowed(call, *found->declaration)) return Log::Error(&from, "This peer may not send that remote call");

    const bool onlyHere = (to == CallTo::StateAuthority && IsHeld()) || (to == CallTo::Player && player == self);
    if (!onlyHere) {
        // Pending writes and poses of all busy replicas are queued ahead of the call, so that they
        // precede it in the outbox.
        session.CommitAndSettle();
        session.Send(call);
    }
    if (onlyHere || to == CallTo::All) Run(call);
}

void Replica::On(wire::Call& call) {
    if (call.route == wire::Route::StateAuthority) {
        // Left unconfirmed, it goes to the next holder.
        if (!IsHeld() || call.term != term) return;
        // Counted on arrival, even if the call still has to wait below; `Commit` later confirms
        // the sum to the service.
        ++unconfirmedCalls;
        session.MarkBusy(*this);
    }
    if (announced) return Run(call);
    // Once `MaxEarlyCalls` are waiting, further calls are dropped.
    if (earlyCalls.size() < MaxEarlyCalls) earlyCalls.push_back(std::move(call));
}

void Replica::Run(const wire::Call& call) {
    NetworkComponent* component = ComponentAt(call.component.index).Get();
    if (!component) return;
    const std::vector<BoundCall> calls = CallsOf(*component);
    // The index comes from another peer, so its range is tested before it is used: with 3 calls,
    // index 3 ends here.
    if (call.call >= calls.size() || !IsAllowed(call, *calls[call.call].declaration))
        return Log::Warning(component, "Ignored a remote call that {} may not send", call.sender.ToString());

    // Saved and put back rather than cleared: a handler may send a call that runs at once on this
    // same component, and must find its own sender again afterwards.
    const PlayerId outerSender = std::exchange(component->callSender, call.sender);
    Guarded(component, [&] { calls[call.call].declaration->run(calls[call.call].self, call.arguments); });
    component->callSender = outerSender;
}

}  // namespace engine
