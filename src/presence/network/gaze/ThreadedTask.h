#pragma once

#include <functional>

#include "engine/core/time/Routine.h"
#include "engine/core/time/Task.h"
#include "engine/core/time/Time.h"

/// Work that runs on a thread of its own while the main thread goes on; the result is read on the main thread once
/// the work has ended. The work must touch no engine object: hand it plain values.
template <class T>
class ThreadedTask {
public:
    /// `maxMsExecutionTime` of -1 waits as long as the work takes. With a limit, a wait that reaches it gives
    /// `defaultValue`; the work is not stopped, and its result is dropped.
    ThreadedTask(std::function<T()> block, float maxMsExecutionTime, T defaultValue)
        : threadedBlock(std::move(block)), maxMsExecutionTime(maxMsExecutionTime), output(std::move(defaultValue)) {}

    void Start() {
        startedAt = engine::Time::RealNow();
        job = engine::RunJob(threadedBlock);
        taskStarted = true;
    }

    /// Ends when the work has, or at the time limit.
    engine::Task<> WaitCompletion() {
        const auto limit = maxMsExecutionTime < 0 ? engine::infinity : maxMsExecutionTime / 1000.0;
        while (!job.IsDone() && engine::Time::RealNow() - startedAt < limit) co_await engine::NextFrame();
        if (job.IsDone()) output = job.Result();
        taskStarted = false;
    }

    engine::Task<T> WaitOutput() {
        Start();
        co_await WaitCompletion();
        co_return output;
    }

    std::function<T()> threadedBlock;
    float maxMsExecutionTime = -1;  ///< Milliseconds; negative for no limit.
    T output;
    bool taskStarted = false;

private:
    engine::Task<T> job;
    double startedAt = 0;  ///< Seconds of real time.
};
