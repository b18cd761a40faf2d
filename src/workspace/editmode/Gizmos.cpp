/*
 * Draws a translucent box around an object while it is selected in the editor, and works out the
 * points of its bounds. BoundsGizmo finds or adds a collider, builds a box beside the object that
 * holds it and refits that box every late frame while it shows. SelectionGizmo builds on this, so
 * its own set-up has to follow the base's.
 */
#include "workspace/editmode/Gizmos.h"

#include "engine/render/Renderer.h"
#include "engine/render/shapes/Shapes.h"
#include "workspace/editmode/ModifiableObject.h"

namespace Orvane {

void BoundsGizmo::Describe(Type<BoundsGizmo>& type) {
    type.Field("_name", &BoundsGizmo::_name);
    type.Field("material", &BoundsGizmo::material);
    type.Field("color", &BoundsGizmo::color);
    type.Operation("ToggleBox", &BoundsGizmo::ToggleBox);
}

void BoundsGizmo::OnCreate() {
    // The order matters: CreateBox takes its parent and size from the collider that Init provides.
    Init();
    CreateBox();
    ToggleBox(false);
}

void BoundsGizmo::OnStart() {
    if (const Ref<ExposeToEditor> exposure = GetComponent<ExposeToEditor>()) {
        exposure->Selected.Subscribe(this, [this] { ToggleBox(true); });
        exposure->Unselected.Subscribe(this, [this] { ToggleBox(false); });
    }
}

void BoundsGizmo::Init() {
    const Ref<Renderer> renderer = GetComponentInChildren<Renderer>();
    // The collider belongs on the object that is drawn, which may be a child; without a renderer
    // the owner itself takes it.
    SceneObject& holder = renderer ? renderer->Owner() : Owner();
    boxCollider = holder.GetComponent<BoxCollider>();
    // A collider that is already there is used unchanged. An added one is a trigger, so it does
    // not block other bodies.
    if (!boxCollider) boxCollider = holder.AddComponent<BoxCollider>([](BoxCollider& box) { box.SetTrigger(true); });
}

void BoundsGizmo::CreateBox() {
    // Shares the holder's parent, which lets FitBox work with local scales.
    boundingBox = SceneObject::Create(_name, boxCollider->Owner().Parent());
    FitBox();
    // Hidden before the renderer is added, so the box does not show up unselected.
    boundingBox->SetActive(false);
    boundingBox->AddComponent<MeshRenderer>([&](MeshRenderer& renderer) {
        // A box of size one, so the local scale set in FitBox is directly its size.
        renderer.mesh = MeshOf(shapes::RoundedBox(Vec3::one, 0));
        renderer.castShadows = false;
        // Works on a copy, since the blend mode and colour set below would otherwise change the
        // shared material for its other users.
        Shared<Material> look = material ? material->Copy() : std::make_shared<Material>(shaders::Unlit);
        look->SetBlend(Material::Blend::Transparent);
        look->SetColor(color);
        renderer.materials = {look};
    });
}

void BoundsGizmo::ToggleBox(bool state) {
    const Ref<ModifiableObject> modifiable = GetComponent<ModifiableObject>();
    // Returns for hiding as well as showing. An object that is not modifiable at creation still
    // has a hidden box, because CreateBox has already switched it off.
    if (modifiable && !modifiable->isModifiable) return;
    if (!boundingBox) {
        Log::Info(this, "No selection box found to toggle.");
        return;
    }
    // Fitted before it is shown, as a hidden box is not kept up to date.
    if (state) FitBox();
    boundingBox->SetActive(state);
}

// The box stands beside the object rather than under it, so it is brought along while the handles move the object.
void BoundsGizmo::OnLateFrame() {
    if (boundingBox && boundingBox->ActiveSelf() && boxCollider) FitBox();
}

void BoundsGizmo::FitBox() {
    SceneObject& holder = boxCollider->Owner();
    boundingBox->SetWorldPose(holder.WorldPose());
    const Vec3 size = boxCollider->Size(), scale = holder.LocalScale();
    // A collider size of (2, 1, 1) under a local scale of (0.5, 3, 1) gives a box of (1, 3, 1).
    // The parent's scale applies to both objects and is left out.
    boundingBox->SetLocalScale({size.x * scale.x, size.y * scale.y, size.z * scale.z});
}

void SelectionGizmo::Describe(Type<SelectionGizmo>& type) {
    type.Base<BoundsGizmo>();
    type.Field("positionHandleScale", &SelectionGizmo::positionHandleScale);
    type.Field("rotationHandleScale", &SelectionGizmo::rotationHandleScale);
    type.Field("scaleHandleScale", &SelectionGizmo::scaleHandleScale);
}

void SelectionGizmo::OnCreate() {
    // Comes first: CalcPositons uses the collider without a check and takes its directions from
    // the box.
    BoundsGizmo::OnCreate();
    CalcPositons();
    CreateTransformHandles();
}

// Stores world positions as they are at the time of the call; they do not follow the object
// afterwards.
void SelectionGizmo::CalcPositons() {
    const Bounds bounds = boxCollider->WorldBounds();
    const Vec3 c = bounds.center, e = bounds.extents;
    // The index encodes the corner: adding 1 goes to +x, adding 2 goes down to -y, adding 4 goes
    // to +z. The tables below rely on this order.
    constexpr int signs[8][3] = {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
                                 {-1, 1, 1},  {1, 1, 1},  {-1, -1, 1},  {1, -1, 1}};
    for (int i = 0; i < 8; ++i)
        bound.Corners[i] = Owner().TransformPoint(
            Owner().InverseTransformPoint({c.x + signs[i][0] * e.x, c.y + signs[i][1] * e.y, c.z + signs[i][2] * e.z}));
    // The two corners of an edge differ along one axis, and the edge's point is their midpoint.
    constexpr int edges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {4, 5}, {6, 7}, {4, 6}, {5, 7}};
    for (int i = 0; i < 12; ++i) bound.Edges[i] = (bound.Corners[edges[i][0]] + bound.Corners[edges[i][1]]) / 2;
    // Two diagonally opposite corners give the middle of a side. With centre (0, 1, 0) and extents
    // of 1, corners 0 (-1, 2, -1) and 5 (1, 2, 1) give (0, 2, 0), the middle of the top.
    constexpr int sides[6][2] = {{0, 5}, {2, 7}, {0, 6}, {1, 7}, {0, 3}, {4, 7}};
    for (int i = 0; i < 6; ++i) bound.Sides[i] = (bound.Corners[sides[i][0]] + bound.Corners[sides[i][1]]) / 2;
    const SceneObject& box = boundingBox ? *boundingBox : Owner();
    bound.SideOrientations = {box.Up(), -box.Up(), -box.Right(), box.Right(), box.Forward(), -box.Forward()};
}

// Creates empty, named holders under the owner; no handle shapes are made here.
void SelectionGizmo::CreateTransformHandles() {
    const Ref<SceneObject> holder = SceneObject::Create("BoundTransforms", Owner());
    for (const char* name : {"Sides", "Edges", "Corners"}) SceneObject::Create(name, holder);
}

}  // namespace Orvane
