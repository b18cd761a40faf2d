/*
 * Moves objects after a tracked one, by default the main camera's. In the late step a solver sets
 * `goal`, and `EaseTowardsGoal` brings the object nearer or, when fresh, straight there.
 */
#include "engine/ui/follow/Solver.h"

#include "engine/render/Camera.h"

namespace engine::ui {
namespace {

Ref<SceneObject> MainCameraObject() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? &camera->Owner() : nullptr;
}

// The share of the remaining way to cover in this frame, the same over time at any frame rate. A
// delta of 0.1 with 0.1 seconds gives 0.63; zero seconds jumps.
float Eased(float seconds) {
    return seconds > 0 ? 1 - std::exp(-Time::RealDelta() / seconds) : 1;
}

}  // namespace

void FollowTarget::Describe(Type<FollowTarget>& type) {
    type.Field("target", &FollowTarget::target);
}

Ref<SceneObject> FollowTarget::Tracked() const {
    return target ? target : MainCameraObject();
}

void Solver::Describe(Type<Solver>& type) {
    type.Field("moveTime", &Solver::moveTime);
    type.Field("rotateTime", &Solver::rotateTime);
    type.Field("smoothing", &Solver::smoothing);
}

void Solver::SnapTo(Vec3 position, Quat rotation) {
    goal = working = {position, rotation};
    fresh = false;
    Owner().SetWorldPose(working);
}

void Solver::EaseTowardsGoal() {
    if (fresh || !smoothing) return SnapTo(goal.position, goal.rotation);
    working = {Lerp(working.position, goal.position, Eased(moveTime)),
               Slerp(working.rotation, goal.rotation, Eased(rotateTime))};
    Owner().SetWorldPose(working);
}

Ref<SceneObject> Solver::Tracked() const {
    const Ref<FollowTarget> named = GetComponent<FollowTarget>();
    return named ? named->Tracked() : MainCameraObject();
}

void BodyLock::Describe(Type<BodyLock>& type) {
    type.Base<Solver>();
    type.Field("offset", &BodyLock::offset);
    type.Field("tetherAngle", &BodyLock::tetherAngle);
}

void BodyLock::UpdateSolver() {
    const Ref<SceneObject> head = Tracked();
    if (!head) return;
    // The head's right stays level when it looks straight up or down, where its forward has no heading.
    const Vec3 ahead = Cross(head->Right(), Vec3::up);
    const float heading = Degrees(std::atan2(ahead.x, ahead.z));
    // `IsFresh` must be read before easing clears it. With a tether of 40, a heading 39 degrees
    // off leaves `yaw` alone, and 41 turns it the whole way.
    if (IsFresh() || std::abs(DeltaAngle(yaw, heading)) > tetherAngle) yaw = heading;
    goal.rotation = Quat::Euler(0, yaw, 0);
    goal.position = head->Position() + goal.rotation * offset;
    EaseTowardsGoal();
}

}  // namespace engine::ui
