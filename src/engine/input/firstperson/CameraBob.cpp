/*
 * Computes camera movement from sines: a sway driven by the distance walked and a dip driven by
 * the time since `Start`.
 */
#include "engine/input/firstperson/CameraBob.h"

#include "engine/core/time/Time.h"

namespace engine {

void HeadBob::Describe(Type<HeadBob>& type) {
    type.Field("horizontalRange", &HeadBob::horizontalRange);
    type.Field("verticalRange", &HeadBob::verticalRange);
}

void HeadBob::Setup(Vec3 restPosition, float interval) {
    rest = restPosition;
    stepInterval = interval;
    steps = 0;
}

Vec3 HeadBob::Advance(float speed) {
    // Wraps at 2 because the sideways sine needs two steps for a full period and the vertical one
    // needs one. With the default range the camera is 0.02 lower at 0.25 and 0.02 higher at 0.75.
    if (stepInterval > 0) steps = Repeat(steps + speed * Time::Delta() / stepInterval, 2);
    return rest + Vec3{horizontalRange * std::sin(pi * steps), -verticalRange * std::sin(2 * pi * steps), 0};
}

void JumpBob::Describe(Type<JumpBob>& type) {
    type.Field("duration", &JumpBob::duration);
    type.Field("depth", &JumpBob::depth);
}

void JumpBob::Start() {
    startedAt = Time::Now();
}

float JumpBob::Offset() const {
    if (!startedAt) return 0;
    // With the defaults the dip is deepest, 0.08, after 0.175 seconds.
    const float progress = static_cast<float>(Time::Now() - *startedAt) / duration;
    return progress > 0 && progress < 1 ? depth * std::sin(pi * progress) : 0;
}

}  // namespace engine
