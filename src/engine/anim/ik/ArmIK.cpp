/*
 * Bends one arm so that its hand reaches a target, blended by weights. Solve first turns the
 * shoulder part of the way, then solves the limb of upper arm, forearm and hand, and last turns
 * the hand. Each step moves the bones below it, so the order runs from the body outwards.
 */
#include "engine/anim/ik/ArmIK.h"

namespace engine {

void ArmIK::Describe(Type<ArmIK>& type) {
    type.Field("IKPositionWeight", &ArmIK::IKPositionWeight);
    type.Field("IKRotationWeight", &ArmIK::IKRotationWeight);
    type.Operation("Solve", &ArmIK::Solve);
}

// Chest, shoulder and root may be empty: Solve checks for each of them.
void ArmIK::SetChain(Ref<SceneObject> chest, Ref<SceneObject> shoulder, Ref<SceneObject> upperArm,
                     Ref<SceneObject> forearm, Ref<SceneObject> hand, Ref<SceneObject> root) {
    chain = {std::move(chest),   std::move(shoulder), std::move(upperArm),
             std::move(forearm), std::move(hand),     std::move(root)};
}

void ArmIK::Solve() {
    const ik::Limb limb{chain.upperArm, chain.forearm, chain.hand};
    const float position = Clamp01(IKPositionWeight * arm.positionWeight);
    const float rotation = Clamp01(IKRotationWeight * arm.rotationWeight);
    // The event is raised even when there is nothing to solve, so listeners run after every call.
    if (!limb.IsSet() || !arm.target || (position <= 0 && rotation <= 0)) return OnPostSolve.Raise();

    const Vec3 goal = arm.target->Position();
    const Quat body = chain.root ? chain.root->Rotation() : Quat::identity;
    if (chain.shoulder && position > 0) {
        // The shoulder turns a share of the way from where the arm points to where the target is.
        // The offsets aim it that far beside the target, in the body's frame.
        const Quat offset = body * Quat::Euler(arm.shoulderPitchOffset, arm.shoulderYawOffset, 0) * body.Inverse();
        const Vec3 from = chain.hand->Position() - chain.shoulder->Position();
        Quat turn = Quat::FromTo(from, offset * (goal - chain.shoulder->Position()));
        if (arm.shoulderRotationMode == ShoulderRotationMode::YawPitch) {
            const Quat twist = ik::Twist(turn, (chain.upperArm->Position() - chain.shoulder->Position()).Normalized());
            // A twist weight of 1 keeps the whole turn, and 0 takes out all twist around the line
            // to the upper arm.
            turn = Slerp(turn, turn * twist.Inverse(), 1 - Clamp01(arm.shoulderTwistWeight));
        }
        // At full weight the shoulder takes 35% of the turn, so 31.5 of 90 degrees.
        turn = Slerp(Quat::identity, turn, Clamp01(arm.shoulderRotationWeight * position) * 0.35f);
        chain.shoulder->SetRotation((turn * chain.shoulder->Rotation()).Normalized());
    }

    // Elbows hang down and a little back and out.
    const float outward =
        Dot(chain.upperArm->Position() - (chain.chest ? chain.chest->Position() : goal), body * Vec3::right) >= 0
            ? 1.f
            : -1.f;
    ik::Solve(limb, {.position = goal, .weight = position, .pole = body * Vec3{0.35f * outward, -1, -0.5f}});
    // Comes after the limb, whose solving turns the hand's parents.
    if (rotation > 0) chain.hand->SetRotation(Slerp(chain.hand->Rotation(), arm.target->Rotation(), rotation));
    OnPostSolve.Raise();
}

}  // namespace engine
