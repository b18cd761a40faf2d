/*
 * Moves a component through creation, enabling, disabling and removal, and keeps the routines it
 * hosts. Changes to its flags end in Refresh, which compares them with what has already happened
 * and runs the steps that are due.
 */
#include "engine/scene/Component.h"

#include "engine/core/time/Scheduler.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

RoutineHandle Host(Routine routine, const Component& host, std::vector<RoutineHandle>& hosted) {
    // Finished handles are cleared out only when the list would have to grow.
    if (hosted.size() == hosted.capacity()) std::erase_if(hosted, [](const auto& each) { return !each.IsRunning(); });
    return Service<Scheduler>().Start(std::move(routine), &host, hosted);
}

void StopAll(std::vector<RoutineHandle>& hosted) {
    // The list is emptied first, so changes made to it while routines stop do not disturb the
    // loop.
    for (const RoutineHandle& routine : std::exchange(hosted, {})) routine.Stop();
}

Routine Repeat(const Component* caller, double delay, double period, std::function<void()> call) {
    // An infinite period ends the loop after one call. Missed calls are not made up: due at 10
    // with period 1 but run at 13.5, the next is due at 13.5, then 14.5.
    for (double due = Time::Now() + delay; std::isfinite(due); due = std::max(due + period, Time::Now())) {
        co_await Seconds(due - Time::Now());
        Guarded(caller, call);
    }
}

}  // namespace

void Component::Describe(Type<Component>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

std::string Component::Label() const {
    return owner ? fmt::format("{}:{}", owner->Label(), type->ShortName()) : std::string();
}

void Component::SetEnabled(bool value) {
    enabled = value;
    // Before creation only the flag is stored; Refresh reads it later.
    if (created) Refresh();
}

void Component::Remove() {
    if (IsDestroyed() || std::exchange(doomed, true)) return;
    Service<World>().Doom(*this);
    Refresh();
}

void Component::Refresh() {
    const auto present = [this] { return owner->ActiveInHierarchy() && !doomed; };
    if (present() && !std::exchange(created, true)) {
        // Changing `enabled` inside the creation step must not enable the component before that step is over.
        creating = true;
        Guarded(this, [this] { OnCreate(); });
        creating = false;
    }
    if (!creating && live != (present() && enabled)) {
        // Flipped before the callbacks, so a nested Refresh sees the new state and does not repeat
        // the step.
        live = !live;
        owner->MarkTreeChanged();
        live ? Service<World>().Enlist(*this) : World::Delist(*this);
        Guarded(this, [this] { live ? OnEnable() : OnDisable(); });
    }
    // Disabling alone leaves routines running, and `calls` go on even here.
    if (!present()) StopAllRoutines();
}

void Component::Idle(Step step) {
    idleSteps |= 1 << step;
    // Empties the world's entry in place and forgets it, so the step is no longer sent.
    if (slots[step]) *std::exchange(slots[step], nullptr) = nullptr;
}

void Component::WatchPose() {
    watchesPose = owner->poseWatched = true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (owner->ActiveInHierarchy() && !doomed) return Host(std::move(routine), *this, routines);
    Log::Error(this, "A routine cannot start on the inactive object {}", Name());
    return {};
}

void Component::StopAllRoutines() {
    StopAll(routines);
}

RoutineHandle Component::CallRepeating(double delay, double period, std::function<void()> call) {
    return IsDestroyed() ? RoutineHandle() : Host(Repeat(this, delay, period, std::move(call)), *this, calls);
}

void Component::CancelCalls() {
    StopAll(calls);
}

}  // namespace engine
