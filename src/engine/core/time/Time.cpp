#include "engine/core/time/Time.h"

#include <algorithm>

namespace engine {
namespace {

/// After a stall the game time skips, so that physics need not catch up for ever.
constexpr double longestFrame = 1.0 / 3;
constexpr double firstFrame = 1.0 / 60;

}  // namespace

void Time::SetPhysicsStep(float seconds) {
    if (!(seconds >= 1e-4f && seconds <= 1)) throw Error("A physics step of {} s is out of range", seconds);
    Get().physicsStep = seconds;
}

void Time::BeginFrame(double clockNow) {
    const double elapsed = frame++ == 0 ? firstFrame : clockNow - lastClock;
    const double scaled = std::min(elapsed, longestFrame) * scale;
    lastClock = clockNow;
    realNow += elapsed;
    realDelta = static_cast<float>(elapsed);
    now += scaled;
    delta = static_cast<float>(scaled);
}

bool Time::NextPhysicsStep() {
    // The slack keeps a step as long as the frame from falling behind by rounding.
    inPhysicsStep = physicsNow + physicsStep <= now + 1e-6;
    if (inPhysicsStep) physicsNow = std::min(physicsNow + physicsStep, now);
    return inPhysicsStep;
}

}  // namespace engine
