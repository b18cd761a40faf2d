/*
 * Makes animation known to a registry: it adds the asset, component and inverse kinematics types,
 * then installs the same loader for both glTF file extensions, which builds a `Model` from the
 * bytes of a file.
 */
#include "engine/anim/Register.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ik/ArmIK.h"
#include "engine/anim/ik/FullBodyIK.h"
#include "engine/anim/ik/RotationLimit.h"
#include "engine/anim/ik/TwistRelaxer.h"
#include "engine/anim/model/ModelInstance.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterAnim(Registry& registry) {
    registry.Add<AnimationClip, AnimationController, Animator, Model, ModelInstance>();
    registry.Add<ArmIK, FullBodyIK, TwistRelaxer, RotationLimitHinge, RotationLimitSpline, RotationLimitPolygonal>();
    for (const char* extension : {".glb", ".gltf"})
        registry.AddLoader(extension, [](const std::string& bytes) { return Model::FromBytes(bytes); });
}

}  // namespace engine
