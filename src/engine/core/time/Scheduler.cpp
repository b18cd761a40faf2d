/*
 * Keeps suspended coroutines in wait lists and hands control back to them at set points of the
 * frame. Routines and tasks enter `alive` through Adopt, and a Park function puts their strand
 * into the list for its kind of wait. RunFrame or ResumeAll later calls Strand::Resume, which
 * continues the innermost coroutine. A strand that finishes or is stopped goes through End, which
 * takes it out of `alive`, destroys its coroutines and sees to its waiters.
 */
#include "engine/core/time/Scheduler.h"

#include <algorithm>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/time/Task.h"
#include "engine/core/time/Time.h"

namespace engine {
namespace {

constexpr auto dueLater = [](const auto& a, const auto& b) {
    return std::tie(a.due, a.order) > std::tie(b.due, b.order);
};

void LogFailure(const std::exception_ptr& failure, const Object* context) {
    Guarded(context, [&] { std::rethrow_exception(failure); });
}

}  // namespace

void Adopt(Shared<detail::Strand> strand) {
    Scheduler& scheduler = Service<Scheduler>();
    strand->scheduler = &scheduler;
    strand->index = scheduler.alive.size();
    scheduler.alive.push_back(std::move(strand));
}

void detail::Strand::Resume() {
    if (done) return;
    const auto self = shared_from_this();
    running = true;
    innermost.resume();
    running = false;
    // A coroutine cannot be destroyed while it executes, so a Stop during the step only sets the
    // flag, and the strand ends here.
    if (stopped || root.done()) End();
}

void detail::Strand::Stop() {
    stopped = true;
    if (!running && !done) End();
}

void detail::Strand::End() {
    // Leaving `alive` may drop the last other reference, and the members are still needed below.
    const auto self = shared_from_this();
    done = true;
    auto& alive = scheduler->alive;
    // The last strand takes over this slot, so removal needs no search: of five strands, ending
    // index 1 moves the one at 4 to 1.
    alive.back()->index = index;
    std::swap(alive[index], alive.back());
    alive.pop_back();
    std::exchange(root, nullptr).destroy();
    // Stopping happens in the middle of other work, such as a deactivation; the waiters go on at a safe point.
    for (auto& waiter : std::exchange(waiters, {})) stopped ? NextFrame().Park(waiter) : waiter->Resume();
}

void detail::TaskStrand::Begin(std::coroutine_handle<> coroutine, const Object* owner) {
    root = innermost = coroutine;
    context = owner;
    Adopt(shared_from_this());
}

void detail::TaskStrand::Fail(std::exception_ptr exception) {
    failure = std::move(exception);
}

void detail::TaskStrand::RethrowFailure() {
    failureSeen = true;
    if (failure) std::rethrow_exception(failure);
}

detail::TaskStrand::~TaskStrand() {
    if (failure && !failureSeen) LogFailure(failure, context.Get());
}

std::coroutine_handle<> Routine::promise_type::Return::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    const auto caller = self.promise().caller;
    return caller ? caller : std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    failure = std::current_exception();
    if (!caller) LogFailure(failure, strand->context.Get());
}

std::coroutine_handle<> Routine::Enter(std::coroutine_handle<> caller, detail::Strand& strand) {
    // A strand stopped during its current step goes no deeper; the no-op handle returns control to
    // Resume, which ends it.
    if (strand.stopped) return std::noop_coroutine();
    handle.promise().caller = caller;
    handle.promise().strand = &strand;
    return handle;
}

void Routine::await_resume() const {
    if (handle.promise().failure) std::rethrow_exception(handle.promise().failure);
}

void RoutineHandle::Stop() const {
    if (strand) strand->Stop();
}

RoutineHandle Scheduler::Start(Routine routine, const Object* context) {
    std::vector<RoutineHandle> unhosted;
    return Start(std::move(routine), context, unhosted);
}

RoutineHandle Scheduler::Start(Routine routine, const Object* context, std::vector<RoutineHandle>& hosted) {
    const auto strand = std::make_shared<detail::Strand>();
    routine.handle.promise().strand = strand.get();
    // The strand now owns the coroutine; the emptied handle keeps the Routine's destructor from
    // destroying it as well.
    strand->root = strand->innermost = std::exchange(routine.handle, nullptr);
    strand->context = context;
    Adopt(strand);
    hosted.emplace_back(strand);
    strand->Resume();
    return RoutineHandle(strand);
}

void Scheduler::StopAll() {
    // A copy, since ending a strand reorders and shrinks `alive`.
    for (const auto& strand : std::vector(alive)) strand->Stop();
}

void Scheduler::Sleep(std::vector<Sleeper>& heap, double due, Shared<detail::Strand> strand) {
    heap.push_back({due, Time::Frame(), waitCount++, std::move(strand)});
    std::ranges::push_heap(heap, dueLater);
}

void Scheduler::RunFrame() {
    // Taking the list out leaves an empty one for the waits that begin while strands are resumed
    // below.
    std::vector<Sleeper> due = std::exchange(frameWaits, {});
    const auto wake = [&](std::vector<Sleeper>& heap, double now) {
        for (; !heap.empty() && heap.front().due <= now + 1e-7; heap.pop_back()) {
            std::ranges::pop_heap(heap, dueLater);
            due.push_back(std::move(heap.back()));
        }
    };
    wake(gameTimers, Time::Now());
    wake(realTimers, Time::RealNow());
    // Frame waits and expired timers resume together in the order in which they began to wait, not
    // by due time.
    std::ranges::sort(due, {}, &Sleeper::order);
    for (Sleeper& sleeper : due) {
        // A wait begun in this same frame is held over: Seconds(0) parked in frame 7 before this
        // pass is already due, but resumes in frame 8.
        if (sleeper.frame == Time::Frame()) {
            frameWaits.push_back(std::move(sleeper));
        } else {
            sleeper.strand->Resume();
        }
    }
}

void Scheduler::ResumeAll(std::vector<Shared<detail::Strand>>& waits) {
    for (const auto& strand : std::exchange(waits, {})) strand->Resume();
}

void NextFrame::Park(Shared<detail::Strand> strand) const {
    // A waiter may have been stopped while it waited; its coroutine is gone, so there is nothing
    // left to resume.
    if (strand->done) return;
    Scheduler& scheduler = *strand->scheduler;
    scheduler.frameWaits.push_back({0, Time::Frame(), scheduler.waitCount++, std::move(strand)});
}

void EndOfFrame::Park(Shared<detail::Strand> strand) const {
    strand->scheduler->endOfFrameWaits.push_back(strand);
}

void NextPhysicsStep::Park(Shared<detail::Strand> strand) const {
    strand->scheduler->physicsWaits.push_back(strand);
}

void Seconds::Park(Shared<detail::Strand> strand) const {
    strand->scheduler->Sleep(strand->scheduler->gameTimers, Time::Now() + std::max(0.0, seconds), strand);
}

void RealSeconds::Park(Shared<detail::Strand> strand) const {
    strand->scheduler->Sleep(strand->scheduler->realTimers, Time::RealNow() + std::max(0.0, seconds), strand);
}

Routine Until(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

Routine Until(std::function<bool()> condition, double seconds) {
    const double start = Time::Now();
    while (!condition() && Time::Now() - start <= seconds) co_await NextFrame();
}

Routine Frames(int count) {
    for (int i = 0; i < count; ++i) co_await NextFrame();
}

Task<> RunOnWorker(std::function<void()> work) {
    const bool inlined = Service<Clock>().IsVirtual();
    auto job = std::async(inlined ? std::launch::deferred : std::launch::async, std::move(work));
    // A deferred job runs inside this call, on this thread, so it is finished before the first
    // frame wait.
    if (inlined) job.wait();
    do co_await NextFrame();
    while (job.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    // Rethrows what the work threw, which fails this task.
    job.get();
}

}  // namespace engine
