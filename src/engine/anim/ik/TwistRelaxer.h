#pragma once

#include "engine/scene/Component.h"

namespace engine {

class FullBodyIK;

/// Spreads the twist of a bone's child over the bone, so that a forearm turns with its hand and the skin between them
/// does not wring. Call `Initiate` in the rest pose.
struct TwistSolver {
    Ref<SceneObject> transform, parent;
    std::vector<Ref<SceneObject>> children;
    float weight = 1;                   ///< Factor, 0..1.
    float parentChildCrossfade = 0.5f;  ///< 0 follows the parent's twist, 1 the children's.

    void Initiate();
    void Relax();

    // Measured by `Initiate`.
    Vec3 axis;                         ///< Towards the first child, in the bone's rest frame.
    Quat fromParent;                   ///< The bone's rest rotation relative to its parent.
    std::vector<Quat> childrenAtRest;  ///< Relative to the bone.
};

/// Relaxes twists after each solve of a full-body solver.
class TwistRelaxer : public Component {
public:
    static void Describe(Type<TwistRelaxer>& type);

    /// Subscribes to the solver and initiates the solvers.
    void Setup(Ref<FullBodyIK> solver, std::vector<TwistSolver> solvers);

    std::vector<TwistSolver> twistSolvers;

private:
    void Relax();

    Ref<FullBodyIK> ik;
};

}  // namespace engine
