/*
 * After each full-body solve, turns each listed bone about its own length to a blend of the twists
 * of its parent and its first child. Setup measures the rest relations through Initiate and only
 * then subscribes Relax to the solver's event, so it must be called in the rest pose.
 */
#include "engine/anim/ik/TwistRelaxer.h"

#include "engine/anim/ik/FullBodyIK.h"
#include "engine/anim/ik/Limb.h"

namespace engine {

void TwistSolver::Initiate() {
    if (!transform || !parent || children.empty() || !children[0]) return;
    axis = transform->InverseTransformDirection(children[0]->Position() - transform->Position()).Normalized();
    fromParent = parent->Rotation().Inverse() * transform->Rotation();
    childrenAtRest.clear();
    for (const Ref<SceneObject>& child : children)
        childrenAtRest.push_back(transform->Rotation().Inverse() * (child ? child->Rotation() : Quat::identity));
}

void TwistSolver::Relax() {
    // A child added or removed since Initiate makes the sizes differ, and the bone is then left
    // alone.
    if (!transform || !parent || childrenAtRest.size() != children.size() || axis == Vec3::zero || weight <= 0) return;
    // How far the parent and the children have twisted this bone's rest frame about its axis.
    const Quat own = transform->Rotation();
    // Parent rotation times `fromParent` is where the bone would be had it followed its parent
    // rigidly. Seen from the bone's present frame, that is no turn at all in the rest pose.
    const Quat byParent = ik::Twist(own.Inverse() * parent->Rotation() * fromParent, axis);
    // The same from the first child. With the hand twisted by 60 degrees, the parent by 0, a
    // crossfade of 0.5 and full weight, the bone turns by 30.
    Quat byChildren = ik::Twist(own.Inverse() * children[0]->Rotation() * childrenAtRest[0].Inverse(), axis);
    const Quat wanted = Slerp(byParent, byChildren, parentChildCrossfade);
    std::vector<Quat> keep;
    // Turning the bone carries its children along, so their world rotations are saved first and
    // put back afterwards.
    for (const Ref<SceneObject>& child : children) keep.push_back(child ? child->Rotation() : Quat::identity);
    transform->SetRotation(own * Slerp(Quat::identity, wanted, Clamp01(weight)));
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]) children[i]->SetRotation(keep[i]);
}

void TwistRelaxer::Describe(Type<TwistRelaxer>& /*type*/) {}

void TwistRelaxer::Setup(Ref<FullBodyIK> solver, std::vector<TwistSolver> solvers) {
    // Drops the earlier subscription, so that a second Setup does not leave Relax running twice or
    // after the old solver.
    if (ik) ik->OnPostSolve.UnsubscribeAll(this);
    ik = std::move(solver);
    twistSolvers = std::move(solvers);
    for (TwistSolver& each : twistSolvers) each.Initiate();
    if (ik) ik->OnPostSolve.Subscribe(this, &TwistRelaxer::Relax);
}

void TwistRelaxer::Relax() {
    for (TwistSolver& each : twistSolvers) each.Relax();
}

}  // namespace engine
