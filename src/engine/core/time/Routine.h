#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scheduler;

namespace detail {

/// One line of execution: a started routine or a task, with the routines nested in it.
struct Strand : std::enable_shared_from_this<Strand> {
    /// Runs to the next wait, unless the strand has ended.
    void Resume();
    void Stop();
    /// Destroys the coroutines and resumes whoever waits for the strand.
    void End();

    std::coroutine_handle<> root, innermost;
    Ref<const Object> context;
    std::vector<Shared<Strand>> waiters;
    Scheduler* scheduler = nullptr;
    std::size_t index = 0;
    bool running = false, stopped = false, done = false;
};

struct Promise {
    Promise() = default;
    /// A coroutine that is a method keeps its object's memory alive.
    template <class First, class... Rest>
    explicit Promise(First& first, Rest&...) {
        if constexpr (std::derived_from<std::remove_const_t<First>, Object>) owner = first.weak_from_this().lock();
    }

    Strand* strand = nullptr;
    Shared<const Object> owner;
};

/// The base of everything that can be awaited. `Derived::Park` arranges for the strand to be resumed.
template <class Derived>
struct Wait {
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> waiting) {
        Strand& strand = *waiting.promise().strand;
        strand.innermost = waiting;
        static_cast<Derived*>(this)->Park(strand.shared_from_this());
    }
    void await_resume() const {}
};

}  // namespace detail

/// Work spread over frames. It does nothing until it is started (`Component::StartRoutine`) or awaited by another
/// routine or a task, and then runs to its first wait at once. An exception passes to the awaiting routine, and ends
/// the outermost one with a log line.
///
/// Take parameters by value, and do not write a routine as a lambda with captures: both would be gone after a wait.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::Promise {
        using Promise::Promise;

        struct Return : std::suspend_always {
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        Return final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::coroutine_handle<> caller;
        std::exception_ptr failure;
    };

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool await_ready() const { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) {
        return Enter(caller, *caller.promise().strand);
    }
    void await_resume() const;

private:
    friend class Scheduler;

    explicit Routine(std::coroutine_handle<promise_type> handle) : handle(handle) {}
    std::coroutine_handle<> Enter(std::coroutine_handle<> caller, detail::Strand& strand);

    std::coroutine_handle<promise_type> handle;
};

/// A started routine. Awaiting it waits until it has finished or was stopped.
class RoutineHandle : public detail::Wait<RoutineHandle> {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(Shared<detail::Strand> strand) : strand(std::move(strand)) {}

    /// Whether the handle was ever given a routine; it stays set after that has ended.
    explicit operator bool() const { return strand != nullptr; }
    bool IsRunning() const { return strand && !strand->done && !strand->stopped; }
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

    bool await_ready() const { return !IsRunning(); }
    void Park(Shared<detail::Strand> waiter) const { strand->waiters.push_back(std::move(waiter)); }

private:
    Shared<detail::Strand> strand;
};

/// Resumes in the next frame, after the frame steps.
struct NextFrame : detail::Wait<NextFrame> {
    void Park(Shared<detail::Strand> strand) const;
};

/// Resumes after this frame was rendered.
struct EndOfFrame : detail::Wait<EndOfFrame> {
    void Park(Shared<detail::Strand> strand) const;
};

/// Resumes after the contacts of a physics step.
struct NextPhysicsStep : detail::Wait<NextPhysicsStep> {
    void Park(Shared<detail::Strand> strand) const;
};

/// Scaled game time. Every timed wait lasts at least until the next frame.
struct Seconds : detail::Wait<Seconds> {
    explicit Seconds(double seconds) : seconds(seconds) {}
    void Park(Shared<detail::Strand> strand) const;

    double seconds;
};

struct RealSeconds : detail::Wait<RealSeconds> {
    explicit RealSeconds(double seconds) : seconds(seconds) {}
    void Park(Shared<detail::Strand> strand) const;

    double seconds;
};

/// Tests the condition at once and then every frame.
Routine Until(std::function<bool()> condition);
/// The same, but for at most `seconds` of game time.
Routine Until(std::function<bool()> condition, double seconds);
Routine Frames(int count);

}  // namespace engine
