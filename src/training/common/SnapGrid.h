#pragma once

#include "interaction/grab/Grabbable.h"
#include "interaction/snapping/Identification.h"
#include "training/Prelude.h"

namespace Orvane::Common {

/// A mounting surface whose collider is the area in which parts snap. It rounds chosen local axes to its spacing and
/// the yaw to its step, halves to the even neighbour.
class SnapGrid : public Component {
public:
    static void Describe(Type<SnapGrid>& type);

    Vec3 GetPositionOnGrid(Vec3 worldPosition) const;
    /// The yaw alone, about the world's vertical, whatever the surface's own turn.
    Quat GetRotationOnGrid(Quat worldRotation) const;

    bool snapX = false, snapY = false, snapZ = false;
    float gridSizeX = 0, gridSizeY = 0, gridSizeZ = 0;  ///< In the surface's local units.
    bool snapRotation = false;
    float rotationStepAngle = 90;  ///< Degrees.

private:
    void Validate() override;
};

/// A point on a component that pairs with a point of another component that accepts its kind.
class ComponentAnchorPoint : public Component {
public:
    static void Describe(Type<ComponentAnchorPoint>& type);

    /// With a candidate: logs the pair and gives its world pose.
    bool TryConnectComponent(Pose& connectPose) const;
    const Shared<Tavorin::IdentificationTag>& GetPossibleConnectingType() const { return canConnectWithComponentTag; }
    const Shared<Tavorin::IdentificationTag>& GetBelongingComponent() const { return belongingComponentTag; }
    const Ref<ComponentAnchorPoint>& OtherAnchorPoint() const { return otherAnchorPoint; }

    Shared<Tavorin::IdentificationTag> belongingComponentTag, canConnectWithComponentTag;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<ComponentAnchorPoint> otherAnchorPoint;
};

/// A part that lands on a grid when let go over one: a hologram shows where, while it is held. Near a matching anchor
/// point it lands on that instead.
class SnapToGrid : public Component {
public:
    static void Describe(Type<SnapToGrid>& type);

    /// Puts the hologram's pivot at the pose, and the part where the hologram then is.
    void SnapToPosition(Vec3 position, Quat rotation);
    bool IsSnapping() const { return isSnapping; }
    const Ref<SnapGrid>& Grid() const { return grid; }

    Ref<SceneObject> snapHolo;
    Ref<SceneObject> snapPoint;  ///< The point of the part that lands on the grid.
    Ref<ComponentAnchorPoint> componentAnchorPoint;
    bool snapRotation = true;
    Ref<Tavorin::Grabbable> grabbable;
    SceneEvent<> onSnapToAnchor;

private:
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void OnReleased();
    void PlacePivotOnGrid();
    void TakeHologramPose();

    Ref<SceneObject> snappointHolo;
    Ref<SnapGrid> grid;
    bool isSnapping = false;
};

}  // namespace Orvane::Common
