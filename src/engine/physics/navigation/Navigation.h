#pragma once

#include "engine/physics/navigation/WalkableArea.h"
#include "engine/scene/Component.h"

namespace engine {

/// Where a person can stand, worked out from the solid colliders of its scene that have no body. That happens at the
/// first question, so later changes to the scene count only after `Rebuild`.
class NavigationMesh : public Component {
public:
    static void Describe(Type<NavigationMesh>& type);

    /// The nearest point of any enabled navigation mesh, if there is one within `reach`.
    static std::optional<Vec3> Sample(Vec3 point, float reach);
    void Rebuild() { area.reset(); }

    LayerMask layers = LayerMask::all;
    // Of the person, in metres and degrees.
    float radius = 0.25f, height = 1.8f, stepHeight = 0.4f, slopeLimit = 45;

private:
    const WalkableArea& Area();

    std::unique_ptr<WalkableArea> area;
};

/// Marks an object as bound to the navigation mesh.
class NavigationAgent : public Component {
public:
    static void Describe(Type<NavigationAgent>& type);

    bool updatesPosition = true;  ///< Puts the object back on the mesh at the end of every frame.
    bool updatesRotation = true;  ///< Turns it to face the way it is going.

private:
    void OnEnable() override;
    void OnLateFrame() override;

    Vec3 lastPosition;  ///< Metres, in the world.
};

}  // namespace engine
