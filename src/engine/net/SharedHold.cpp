/*
 * Keeps one record of a grabbed object and ties this peer's state authority over it to the hand.
 * Taking marks the object as held at once and asks for the authority if it is elsewhere, and
 * letting go frees the record and may give the authority back, at once or after a delay. Copies
 * and waiting coroutines share the record through one shared pointer, and the count of takes in it
 * tells a coroutine whether its hold is still the current one.
 */
#include "engine/net/SharedHold.h"

#include "engine/core/time/Routine.h"
#include "engine/core/time/Time.h"
#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkObject.h"
#include "engine/scene/SceneObject.h"

namespace engine {

AuthorityAccess AuthorityAccess::Of(Ref<NetworkObject> object) {
    return {
        .holds = [object] { return object && object->HasStateAuthority(); },
        .request =
            [object] {
                if (object) object->RequestStateAuthority();
            },
        .release =
            [object] {
                if (object) object->ReleaseStateAuthority();
            },
    };
}

AuthorityAccess AuthorityAccess::Of(Ref<NetworkComponent> component) {
    // Looked up anew at each call. Without a component or network object the inner `Of` gets null,
    // so `holds` answers false and the other two do nothing.
    const auto object = [component] { return component ? component->NetObject() : nullptr; };
    return {
        .holds = [object] { return Of(object()).holds(); },
        .request = [object] { Of(object()).request(); },
        .release = [object] { Of(object()).release(); },
    };
}

HoldOffset HoldOffset::Between(const SceneObject& hand, const SceneObject& object) {
    // `Place` undoes this: hand rotation times (inverse hand rotation times object rotation) is
    // the object's rotation again.
    return {hand.InverseTransformPoint(object.Position()), hand.Rotation().Inverse() * object.Rotation()};
}

void HoldOffset::Place(SceneObject& object, const SceneObject& hand) const {
    object.SetWorldPose({hand.TransformPoint(position), hand.Rotation() * rotation});
}

void SharedHold::Keep(State& state, bool keep) {
    if (state.authority.keep) state.authority.keep(keep);
}

void SharedHold::Take(Ref<Component> holder, HoldOffset offset) {
    State& s = *state;
    s.holder = std::move(holder);
    s.offset = offset;
    ++s.holds;
    Keep(s, true);
    if (HoldsAuthority()) {
        s.phase = Phase::Held;
        return;
    }
    s.phase = Phase::TakingAuthority;
    s.requestedAt = Time::Now();
    if (s.authority.request) s.authority.request();
}

Task<bool> SharedHold::TakeAndAwait(Ref<Component> holder, HoldOffset offset, double seconds) {
    // The coroutine owns a share of the record, which must survive if this `SharedHold` is
    // destroyed during the wait.
    const std::shared_ptr<State> s = state;
    // `Take` raises the count by one, so this is the number that the new hold is about to get.
    const int hold = s->holds + 1;
    const auto holds = [s] { return s->authority.holds && s->authority.holds(); };
    Take(std::move(holder), offset);
    const bool came = co_await AwaitAuthority([] {}, holds, seconds);
    // Still the same hold: neither let go nor taken again meanwhile.
    if (s->holds == hold && s->phase == Phase::TakingAuthority) s->phase = Phase::Held;
    co_return came;
}

void SharedHold::LetGo(ReleaseRule rule) {
    State& s = *state;
    s.phase = Phase::Free;
    s.holder = nullptr;
    if (rule.stayKept) return;
    Keep(s, false);
    if (!rule.giveBack || !HoldsAuthority()) return;
    if (rule.giveBackAfter <= 0) {
        if (s.authority.release) s.authority.release();
        return;
    }
    GiveBackLater(state, s.holds, rule.giveBackAfter);
}

Task<> SharedHold::GiveBackLater(std::shared_ptr<State> state, int hold, double seconds) {
    co_await Seconds(seconds);
    // A take during the wait raises the count: let go at 3 and grabbed again makes 4, and this
    // give-back stops.
    if (state->holds != hold || state->phase != Phase::Free) co_return;
    if (state->authority.holds && state->authority.holds() && state->authority.release) state->authority.release();
}

bool SharedHold::LostAuthority() {
    State& s = *state;
    if (s.phase == Phase::Free) return false;
    if (!HoldsAuthority()) return true;
    s.phase = Phase::Held;
    return false;
}

double SharedHold::SecondsSinceRequest() const {
    return Time::Now() - state->requestedAt;
}

}  // namespace engine
