#pragma once

#include "engine/anim/ik/Limb.h"
#include "engine/scene/Component.h"

namespace engine {

/// Reaches one arm's hand towards a target after the animation of each frame, turning the shoulder a little with it.
/// Weights blend between the animated pose (0) and the reaching one (1).
class ArmIK : public Component {
public:
    enum class ShoulderRotationMode { YawPitch, FromTo };

    struct Chain {
        Ref<SceneObject> chest, shoulder, upperArm, forearm, hand, root;
    };

    struct Settings {
        float positionWeight = 1, rotationWeight = 1;  ///< Factors, 0..1.
        float shoulderRotationWeight = 1;              ///< Factor, 0..1.
        ShoulderRotationMode shoulderRotationMode = ShoulderRotationMode::YawPitch;
        float shoulderTwistWeight = 1;                         ///< Factor, 0..1.
        float shoulderYawOffset = 0, shoulderPitchOffset = 0;  ///< Degrees beside the target that the shoulder aims.
        Ref<SceneObject> target;
    };

    static void Describe(Type<ArmIK>& type);

    void SetChain(Ref<SceneObject> chest, Ref<SceneObject> shoulder, Ref<SceneObject> upperArm,
                  Ref<SceneObject> forearm, Ref<SceneObject> hand, Ref<SceneObject> root);
    const Chain& GetChain() const { return chain; }
    /// Runs once after the animation of each frame while enabled; call it to solve at another time.
    void Solve();

    float IKPositionWeight = 1, IKRotationWeight = 1;  ///< Factors, 0..1.
    Settings arm;
    /// After each solve, so that limits and other corrections come last.
    Event<> OnPostSolve;

private:
    void OnLateFrame() override { Solve(); }

    Chain chain;
};

}  // namespace engine
