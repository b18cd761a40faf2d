#pragma once

#include "engine/scene/Component.h"

namespace engine {

namespace bullet {
class Body;
}

/// What the vector given to `AddForce` or `AddTorque` stands for. The first two act during the next physics step, the
/// others at once.
enum class Push { Force, Acceleration, Impulse, VelocityChange };

/// Makes one body of the colliders at and below its object. A dynamic body is moved by the simulation; a kinematic
/// one is moved by code and pushes the others. Setting the object's pose puts either kind there at once.
///
/// Centre of mass and inertia always follow the solid colliders. Fast bodies do not pass through walls. A body that
/// comes to rest falls asleep, with zero velocity, until something touches or pushes it.
/// Units are kg, m, s and radians. A vector that is not finite throws.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    static void Describe(Type<RigidBody>& type);

    float Mass() const { return mass; }
    /// Throws unless it is positive.
    void SetMass(float value);
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    bool UsesGravity() const { return gravity; }
    void SetUsesGravity(bool value) { Change(gravity, value); }
    /// Per second: 1 leaves about a third of the speed after a second.
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float value) { Change(linearDamping, std::max(0.f, value)); }
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float value) { Change(angularDamping, std::max(0.f, value)); }
    float MaxVelocity() const { return maxVelocity; }
    void SetMaxVelocity(float value) { Change(maxVelocity, std::max(0.f, value)); }
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value) { Change(maxAngularVelocity, std::max(0.f, value)); }
    /// How fast it is moved out of something that it lies inside.
    float MaxDepenetrationVelocity() const { return maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float value) { Change(maxDepenetrationVelocity, std::max(0.f, value)); }
    /// Shows a dynamic body between its last two steps: smooth at any frame rate, and up to one step late.
    bool Interpolates() const { return interpolate; }
    void SetInterpolates(bool value) { interpolate = value; }

    /// The simulated pose. The object's is the same unless the body interpolates.
    Pose WorldPose() const;
    Vec3 Position() const { return WorldPose().position; }
    Quat Rotation() const { return WorldPose().rotation; }
    /// Puts the object there now. For a kinematic body the next step takes it as motion: what lies on it comes
    /// along, and what it hits gains speed.
    void MoveTo(const Pose& pose);

    /// A kinematic body reports the motion of its `MoveTo`. A velocity given to it counts only if it turns dynamic
    /// before the next step.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 value);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 value);

    // In world space. They do nothing to a kinematic or inactive body.
    void AddForce(Vec3 force, Push kind = Push::Force);
    void AddForceAt(Vec3 force, Vec3 point, Push kind = Push::Force);
    void AddTorque(Vec3 torque, Push kind = Push::Force);

    /// Also true of a kinematic body.
    bool IsSleeping() const;
    void WakeUp();

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) Configure();
    }
    void Configure();
    void Synchronize();
    /// Null where the vector is to have no effect.
    bullet::Body* ReadyFor(Vec3 push);
    void Show(const Pose& pose);

    std::unique_ptr<bullet::Body> state;
    Pose shown;               ///< The object's pose when it last agreed with the simulation.
    Pose stepStart, stepEnd;  ///< Of the last step.
    /// Kilograms; the dampings are factors lost per second.
    float mass = 1, linearDamping = 0, angularDamping = 0.05f;
    /// Metres per second; the angular one radians per second.
    float maxVelocity = 100, maxAngularVelocity = 100, maxDepenetrationVelocity = 10;
    bool kinematic = false, gravity = true, interpolate = false;
    bool changed = false;
};

}  // namespace engine
