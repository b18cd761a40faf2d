#pragma once

#include <array>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// A box around an editable object, shown while it is selected in edit mode.
class BoundsGizmo : public Component {
public:
    static void Describe(Type<BoundsGizmo>& type);

    virtual void Init();
    virtual void CreateBox();
    virtual void ToggleBox(bool state);
    virtual void SetHovered() {}
    virtual void SetSelected() {}

    Ref<SceneObject> boundingBox;
    Ref<BoxCollider> boxCollider;
    std::string _name = "Selection box";
    Shared<Material> material;
    Color color{0.22f, 0.78f, 1.0f, 0.25f};

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    /// Gives the box the collider object's pose, and the collider's size.
    void FitBox();
};

/// The points of a box that handles could take hold of, in the world.
struct BoundTransforms {
    std::array<Vec3, 8> Corners;
    std::array<Vec3, 12> Edges;
    std::array<Vec3, 6> Sides;
    std::array<Vec3, 6> SideOrientations;
};

class SelectionGizmo : public BoundsGizmo {
public:
    static void Describe(Type<SelectionGizmo>& type);
    /// From the collider's world bounds.
    void CalcPositons();
    void CreateTransformHandles();

    BoundTransforms bound;
    /// Factors of the object's size.
    float positionHandleScale = 0.1f, rotationHandleScale = 0.1f, scaleHandleScale = 0.1f;

private:
    void OnCreate() override;
};

}  // namespace Orvane
