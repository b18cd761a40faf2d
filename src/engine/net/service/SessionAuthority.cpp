/*
 * Moves the hold on an object from one member to the next and delivers calls to whoever holds it.
 * A request queues its sender; the holder is asked to let go, and its release or a missed deadline
 * leads to PassOn, which starts a new term. Calls for the holder stay on the object until they are
 * confirmed, so a new holder gets those that the last one left open. Messages that name an old
 * term find no object through FindHeld and are ignored.
 */
#include <algorithm>

#include "engine/net/service/Session.h"

namespace engine {
namespace {

/// Calls kept for a holder that never confirms them must not use up their senders' accounts.
constexpr size_t MaxUnconfirmedCalls = 1024;

// Charged when a call is kept and refunded when it is forgotten, so both times must give the same
// result: 200 bytes of arguments cost 1224.
size_t Footprint(const wire::Call& call) {
    return call.arguments.size() + 1024;
}

}  // namespace

void Session::On(Member& sender, wire::Request& request) {
    SharedObject* object = Find(request.id);
    if (!object || object->staysWithHolder || object->holder == sender.id ||
        std::ranges::count(object->requests, sender.id))
        return;
    object->requests.push_back(sender.id);
    if (object->holder)
        Negotiate(*object);
    else
        PassOn(*object);
}

void Session::On(Member& sender, wire::Release& release) {
    SharedObject* object = FindHeld(sender, release.id, release.term);
    if (object && !object->staysWithHolder) PassOn(*object);
}

// emplace does nothing while a deadline runs, so further requests cause no second Revoke. A holder
// asked at 10 s has until 14 s.
void Session::Negotiate(SharedObject& object) {
    if (!object.requests.empty() && handOverDeadlines.emplace(object.id, now + HandOverLimit).second)
        FindMember(object.holder)->Send(wire::Revoke{object.id, object.term, object.requests.front()});
}

void Session::PassOn(SharedObject& object) {
    // The last pose goes out while the object still carries the term it was written in.
    SettlePose(object);
    handOverDeadlines.erase(object.id);
    ++object.term;
    object.holderPoseStamp = 0;
    object.callsSent = 0;
    object.staysWithHolder = false;
    object.holder = {};
    if (!object.requests.empty()) {
        object.holder = object.requests.front();
        object.requests.erase(object.requests.begin());
        // The new holder gets what it missed before it learns that it may write.
        CatchUp(*FindMember(object.holder), object.id);
    }
    Broadcast(wire::Authority{object.id, object.term, object.holder});
    SendKeptCalls(object);
    Negotiate(object);
}

void Session::CutOffSilentHolders() {
    std::vector<NetworkId> overdue;
    // PassOn erases from this map and may add to it, so the ids are collected first.
    for (const auto& [id, deadline] : handOverDeadlines) {
        if (deadline <= now) overdue.push_back(id);
    }
    for (NetworkId id : overdue) {
        SharedObject& object = objects.at(id);
        Member& silent = *FindMember(object.holder);
        PassOn(object);
        // It may go on writing until it hears of the loss; those writes are void.
        ++object.poseStamp;
        object.poseWriter = {};
        silent.Send(wire::InputAuthority{id, object.term, object.inputAuthority});
        // Marking everything as missed makes CatchUp send the whole state and pose, which replace
        // what the silent member wrote meanwhile.
        silent.missed[id] = {{0, object.state.size()}, true};
        CatchUp(silent, id);
    }
}

void Session::On(Member& sender, wire::Call& call) {
    SharedObject* object = Find(call.component.object);
    if (!object) return;
    // The sender and both flags are set here, whatever the client put in them.
    call.sender = sender.id;
    call.fromStateAuthority = object->holder == sender.id;
    call.fromInputAuthority = object->inputAuthority == sender.id;

    if (call.route == wire::Route::StateAuthority) {
        Charge(sender.id, Footprint(call));
        object->calls.push_back(std::move(call));
        // During a hand-over the call waits, and PassOn sends it to the next holder.
        if (!handOverDeadlines.contains(object->id)) SendKeptCalls(*object);
        return;
    }
    const wire::Bytes encoded = wire::Encode(call);
    for (Member* member : members) {
        if (member != &sender && (call.route == wire::Route::Others || member->id == call.target)) {
            CatchUp(*member);
            member->reliable.Add(encoded);
        }
    }
}

void Session::SendKeptCalls(SharedObject& object) {
    Member* holder = FindMember(object.holder);
    if (!holder || object.callsSent == object.calls.size()) return;
    CatchUp(*holder);
    for (; object.callsSent < object.calls.size(); ++object.callsSent) {
        object.calls[object.callsSent].term = object.term;
        holder->Send(object.calls[object.callsSent]);
    }
    // With 1030 calls sent, the oldest 6 are forgotten and refunded.
    if (object.callsSent > MaxUnconfirmedCalls) ForgetCalls(object, object.callsSent - MaxUnconfirmedCalls);
}

void Session::On(Member& sender, wire::CallsHandled& handled) {
    // The cap keeps a holder from confirming calls that were not yet sent to it.
    if (SharedObject* object = FindHeld(sender, handled.id, handled.term))
        ForgetCalls(*object, std::min<size_t>(handled.count, object->callsSent));
}

void Session::ForgetCalls(SharedObject& object, size_t count) {
    for (const wire::Call& call : std::span(object.calls).first(count)) Refund(call.sender, Footprint(call));
    object.calls.erase(object.calls.begin(), object.calls.begin() + ptrdiff_t(count));
    object.callsSent -= std::min(count, object.callsSent);
}

}  // namespace engine
