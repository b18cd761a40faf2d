/*
 * Eases the object's local scale to a big or small size over several frames. A request is ignored
 * while an animation in the same direction runs; otherwise it replaces the one under way and
 * starts from the scale reached so far.
 */
#include "sdk/tour/OrvaneScaleAnimation.h"

#include "engine/core/Finally.h"

namespace Quendral::Orvane {

void OrvaneScaleAnimation::Describe(Type<OrvaneScaleAnimation>& type) {
    using Self = OrvaneScaleAnimation;
    type.Field("animationTime", &Self::animationTime).Unit("s");
    type.Field("bigScale", &Self::bigScale);
    type.Field("smallScale", &Self::smallScale);
    type.Field("startScaledDown", &Self::startScaledDown);
    type.Field("scaleZ", &Self::scaleZ);
    type.Operation("ScaleUp", &Self::ScaleUp);
    type.Operation("ScaleDown", &Self::ScaleDown);
}

void OrvaneScaleAnimation::OnStart() {
    originalZ = Owner().LocalScale().z;
    if (startScaledDown) Owner().SetLocalScale(Scale(smallScale));
}

void OrvaneScaleAnimation::ScaleTo(float size, bool& running) {
    if (running) return;
    StopAllRoutines();
    if (Approximately(Owner().LocalScale(), Scale(size))) return;
    if (!Owner().ActiveInHierarchy()) return Owner().SetLocalScale(Scale(size));
    StartRoutine(Animate(Scale(size), &running));
}

Routine OrvaneScaleAnimation::Animate(Vec3 target, bool* running) {
    *running = true;
    const Finally finished([running] { *running = false; });
    const Vec3 start = Owner().LocalScale();
    for (float elapsed = 0; elapsed < animationTime; elapsed += Time::Delta()) {
        // From 1 to 1.2, a quarter of the time gives a smoothed 0.156 and a scale of about 1.03.
        Owner().SetLocalScale(Lerp(start, target, SmoothStep(0, 1, elapsed / animationTime)));
        co_await NextFrame();
    }
    // The loop ends short of the full fraction. An animationTime of 0 skips it and jumps here.
    Owner().SetLocalScale(target);
}

}  // namespace Quendral::Orvane
