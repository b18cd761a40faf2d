#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

/// Names what the solvers on its object follow.
class FollowTarget final : public Component {
public:
    static void Describe(Type<FollowTarget>& type);

    /// `target`, or else the main camera's object. May be empty.
    Ref<SceneObject> Tracked() const;

    Ref<SceneObject> target;
};

/// Eases its object towards a goal in the world, in the late step. It starts at the goal whenever it is enabled.
class Solver : public Component {
public:
    static void Describe(Type<Solver>& type);

    /// Puts the object and the goal there at once.
    void SnapTo(Vec3 position, Quat rotation);
    /// Goes straight to the goal in the next late step, as when it is enabled.
    void Recenter() { fresh = true; }

    float moveTime = 0.1f, rotateTime = 0.1f;  ///< Seconds in which about two thirds of the way are covered.
    bool smoothing = true;

protected:
    /// Sets `goal` and calls `EaseTowardsGoal`, or leaves the object alone.
    virtual void UpdateSolver() = 0;
    void EaseTowardsGoal();
    Ref<SceneObject> Tracked() const;
    /// True until the first `EaseTowardsGoal` after being enabled.
    bool IsFresh() const { return fresh; }

    void OnEnable() override { fresh = true; }

    Pose goal;

private:
    void OnLateFrame() override { UpdateSolver(); }

    Pose working;  ///< Kept apart from the transform, which a moving parent changes.
    bool fresh = true;
};

/// Keeps a panel upright in front of the user. It holds still while they look around it, and comes round when they
/// turn away.
class BodyLock final : public Solver {
public:
    static void Describe(Type<BodyLock>& type);

    BodyLock() { moveTime = rotateTime = 0.2f; }

    Vec3 offset{0, 0, 2};    ///< From the head, in metres; z is the way the panel lies.
    float tetherAngle = 40;  ///< Degrees that the head may turn before the panel follows.

private:
    void UpdateSolver() override;

    float yaw = 0;
};

}  // namespace engine::ui
