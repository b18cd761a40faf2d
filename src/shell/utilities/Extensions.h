#pragma once

#include "shell/Prelude.h"

namespace engine {
class Material;
}

// Small extensions of the scene: whether a renderer is seen, greeting by name, marks that content reads, and two static
// utilities for development and for held objects.

namespace Orvane {

/// Tells whether any camera sees its object's renderer.
class RendererVisible : public Component {
public:
    static void Describe(Type<RendererVisible>& type);

    bool isVisible = false;
    SceneEvent<bool> onVisibleChange;
    bool forceVisibleInEditor = true;  ///< For the scene editor only.

private:
    void OnCreate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

/// Greets someone by name on the first text below it.
class HelloCanvasBehaviour : public Component {
public:
    static void Describe(Type<HelloCanvasBehaviour>& type);

    void SetName(std::string name);
};

/// Where an object goes back to; content reads it.
struct ObjectRespawner : Component {
    static void Describe(Type<ObjectRespawner>& type);

    Ref<SceneObject> spawnPoint, _object;
};

/// Marks an object whose model is loaded at run time.
struct GLTFHandler : Component {};

/// Small marks in the world for finding one's way while developing.
struct DebugExtension {
    enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

    /// A 1 cm shape without a collider; null for a kind that it cannot make.
    static Ref<SceneObject> DebugPrimitive(Vec3 position, const Shared<Material>& material, PrimitiveType primitiveType,
                                           std::string name = {});
};

struct VelocityExtension {
    /// Radians per second about the turn's axis, taking the shorter way round.
    static Vec3 AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime);
};

}  // namespace Orvane
