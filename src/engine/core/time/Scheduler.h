#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/time/Routine.h"

namespace engine {

/// Keeps an engine's routines and tasks, and resumes them when the frame says so. A sleeping one costs nothing.
class Scheduler {
public:
    ~Scheduler() { StopAll(); }

    /// Starts a routine that no component hosts; it ends with the engine at the latest.
    RoutineHandle Start(Routine routine, const Object* context = nullptr);
    /// Appends the routine's handle to `hosted` before its first step, so that the step can already stop it.
    RoutineHandle Start(Routine routine, const Object* context, std::vector<RoutineHandle>& hosted);
    void StopAll();

    // For the engine's frame.
    void RunFrame();
    void RunPhysicsStep() { ResumeAll(physicsWaits); }
    void RunEndOfFrame() { ResumeAll(endOfFrameWaits); }

private:
    friend struct detail::Strand;
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct NextPhysicsStep;
    friend struct Seconds;
    friend struct RealSeconds;
    friend void Adopt(Shared<detail::Strand> strand);

    struct Sleeper {
        double due;  ///< Seconds, on the clock the routine waits on.
        std::uint64_t frame, order;
        Shared<detail::Strand> strand;
    };

    static void ResumeAll(std::vector<Shared<detail::Strand>>& waits);
    void Sleep(std::vector<Sleeper>& heap, double due, Shared<detail::Strand> strand);

    std::vector<Shared<detail::Strand>> alive, physicsWaits, endOfFrameWaits;
    std::vector<Sleeper> frameWaits, gameTimers, realTimers;
    std::uint64_t waitCount = 0;
};

}  // namespace engine
