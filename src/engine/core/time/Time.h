#pragma once

#include <cstdint>

#include "engine/core/Context.h"
#include "engine/core/time/Clock.h"

namespace engine {

/// The current engine's time, in seconds. It stands still during a frame.
class Time {
public:
    /// Scaled game time since the engine started; inside a physics step, the time of that step.
    static double Now() { return Get().inPhysicsStep ? Get().physicsNow : Get().now; }
    /// Scaled length of this frame; inside a physics step, the step length.
    static float Delta() { return Get().inPhysicsStep ? Get().physicsStep : Get().delta; }
    static double RealNow() { return Get().realNow; }
    static float RealDelta() { return Get().realDelta; }
    static std::uint64_t Frame() { return Get().frame; }
    static WallTime Wall() { return Service<Clock>().Wall(); }

    static float Scale() { return Get().scale; }
    static void SetScale(float scale) { Get().scale = scale > 0 ? scale : 0; }
    static float PhysicsStep() { return Get().physicsStep; }
    static void SetPhysicsStep(float seconds);
    static bool InPhysicsStep() { return Get().inPhysicsStep; }
    /// How far this frame lies between the last physics step and the next, 0..1.
    static float PhysicsBlend() { return static_cast<float>((Get().now - Get().physicsNow) / Get().physicsStep); }

    /// Frames per second that the main loop aims at; 0 leaves it to the display.
    int targetFrameRate = 0;

    // For the engine's frame.
    void BeginFrame(double clockNow);
    /// Enters the next physics step if one is due, and leaves the previous one in any case.
    bool NextPhysicsStep();

private:
    static Time& Get() { return Service<Time>(); }

    double now = 0, realNow = 0, physicsNow = 0, lastClock = 0;      ///< Seconds.
    float delta = 0, realDelta = 0, scale = 1, physicsStep = 0.02f;  ///< Seconds; the scale is a factor of real time.
    std::uint64_t frame = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
