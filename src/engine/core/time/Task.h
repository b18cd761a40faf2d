#pragma once

#include <optional>
#include <variant>

#include "engine/core/time/Routine.h"

namespace engine {

namespace detail {

struct TaskStrand : Strand {
    /// Enters the current engine's scheduler.
    void Begin(std::coroutine_handle<> coroutine, const Object* owner);
    void Fail(std::exception_ptr exception);
    void RethrowFailure();
    ~TaskStrand();

    std::exception_ptr failure;
    bool failureSeen = false;
};

template <class T>
struct TaskState : TaskStrand {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
};

template <class T>
struct TaskPromise : Promise {
    using Promise::Promise;
    void return_value(T value) { static_cast<TaskState<T>*>(strand)->result.emplace(std::move(value)); }
};

template <>
struct TaskPromise<void> : Promise {
    using Promise::Promise;
    void return_void() { static_cast<TaskState<void>*>(strand)->result.emplace(); }
};

}  // namespace detail

/// Asynchronous work with a result. It starts when called, finishes inside the call if it need not wait, and resumes
/// on the main thread. It awaits the same things as a routine, and need not be awaited itself.
///
/// Nothing but the end of the engine cancels a task. If it is a method of a component, that component's fields stay
/// readable after its destruction (`IsDestroyed()` tells). An exception reaches whoever awaits the task, or the log.
template <class T = void>
class Task : public detail::Wait<Task<T>> {
public:
    struct promise_type : detail::TaskPromise<T> {
        using detail::TaskPromise<T>::TaskPromise;

        struct Finish : std::suspend_always {
            void await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                // A resumed strand is ended by `Resume`, once control is back there.
                if (detail::Strand* strand = self.promise().strand; !strand->running) strand->End();
            }
        };

        Task get_return_object() {
            auto state = std::make_shared<detail::TaskState<T>>();
            state->Begin(std::coroutine_handle<promise_type>::from_promise(*this), this->owner.get());
            this->strand = state.get();
            return Task(std::move(state));
        }
        std::suspend_never initial_suspend() { return {}; }
        Finish final_suspend() noexcept { return {}; }
        void unhandled_exception() { static_cast<detail::TaskStrand*>(this->strand)->Fail(std::current_exception()); }
    };

    /// No work; it is never done.
    Task() = default;

    bool IsDone() const { return state && state->done; }
    /// Of a task that is done; rethrows its exception.
    T Result() const {
        state->RethrowFailure();
        if constexpr (std::is_copy_constructible_v<T>) {
            return state->result.value();
        } else if constexpr (!std::is_void_v<T>) {
            return std::move(state->result.value());
        }
    }

    bool await_ready() const { return IsDone(); }
    void Park(Shared<detail::Strand> waiter) const {
        if (state) state->waiters.push_back(std::move(waiter));
    }
    T await_resume() const { return Result(); }

private:
    explicit Task(Shared<detail::TaskState<T>> state) : state(std::move(state)) {}

    Shared<detail::TaskState<T>> state;
};

/// Runs `work` on a thread of its own (inline under a virtual clock) and ends in a later frame. The work must not
/// touch the engine; an exception in it fails the task.
Task<> RunOnWorker(std::function<void()> work);

/// `RunOnWorker` with a result.
template <class F>
Task<std::invoke_result_t<F>> RunJob(F work) {
    auto result = std::make_shared<std::optional<std::invoke_result_t<F>>>();
    co_await RunOnWorker([result, work = std::move(work)]() mutable { result->emplace(work()); });
    co_return std::move(**result);
}

}  // namespace engine
