#pragma once

#include "sdk/reset/IResettable.h"
#include "training/Prelude.h"

namespace engine {
class RigidBody;
}

namespace Orvane::Common {

/// Puts objects back: to the poses they had at start, or to target poses, optionally through their grid placement.
/// A shared object is moved only once this peer holds it, after the engine's wait for authority; the others move
/// meanwhile.
class TransformResetter : public Component, public IResetProvider {
public:
    static void Describe(Type<TransformResetter>& type);

    using IResetProvider::DoReset;
    /// Ends a reset still running, and starts one for every object at once, `delay` seconds from now.
    void DoReset(float delay) override;
    bool IsResetting() const override;

    std::vector<Ref<SceneObject>> transforms, targetTransforms;
    bool useStartPositions = false;
    bool useSnapPoints = false;  ///< Target poses only.

private:
    void Validate() override;
    void OnStart() override;
    Routine ResetOne(std::size_t index, float delay);

    std::vector<Pose> poses;
    std::vector<RoutineHandle> resets;
};

/// Puts bodies back through the physics engine, at its next step; it does no network handling.
class RigidbodyResetter : public Component, public IResetProvider {
public:
    static void Describe(Type<RigidbodyResetter>& type);

    using IResetProvider::DoReset;
    void DoReset(float delay) override;
    bool IsResetting() const override;

    std::vector<Ref<RigidBody>> bodies;
    std::vector<Ref<SceneObject>> targetTransforms;
    bool useStartPositions = false, useSnapPoints = false;

private:
    void Validate() override;
    void OnStart() override;
    Routine ResetOne(std::size_t index, float delay);

    std::vector<Pose> poses;
    std::vector<RoutineHandle> resets;
};

}  // namespace Orvane::Common
