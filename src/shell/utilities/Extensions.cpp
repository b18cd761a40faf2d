/*
 * Implements small scene helpers that do not depend on one another: visibility events, a greeting
 * text, debug shapes and the angular velocity between two rotations.
 */
#include "shell/utilities/Extensions.h"

#include "engine/render/Renderer.h"
#include "engine/render/shapes/Shapes.h"
#include "engine/ui/graphics/Text.h"

namespace Orvane {

void RendererVisible::Describe(Type<RendererVisible>& type) {
    type.Field("onVisibleChange", &RendererVisible::onVisibleChange);
    type.Field("forceVisibleInEditor", &RendererVisible::forceVisibleInEditor);
}

// The renderer reports changes of its visibility only to those who ask for them.
void RendererVisible::OnCreate() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->WatchVisibility();
}

void RendererVisible::OnBecameVisible() {
    // The field changes before the event is raised, so a listener that reads it sees the new
    // state.
    isVisible = true;
    onVisibleChange.Raise(true);
}

void RendererVisible::OnBecameInvisible() {
    isVisible = false;
    onVisibleChange.Raise(false);
}

void HelloCanvasBehaviour::Describe(Type<HelloCanvasBehaviour>& type) {
    type.Operation("SetName", &HelloCanvasBehaviour::SetName);
}

void HelloCanvasBehaviour::SetName(std::string name) {
    if (name.empty()) name = "<blank>";
    const auto text = GetComponentInChildren<ui::Text>(Inactive::Include);
    if (!text) return;
    // Must be off for the placeholder as well, whose angle brackets could otherwise be taken for a
    // tag.
    text->richText = false;  // A name is what someone typed.
    text->SetText(fmt::format("Hello, {}!", name));
}

void ObjectRespawner::Describe(Type<ObjectRespawner>& type) {
    type.Field("spawnPoint", &ObjectRespawner::spawnPoint);
    type.Field("_object", &ObjectRespawner::_object);
}

Ref<SceneObject> DebugExtension::DebugPrimitive(Vec3 position, const Shared<Material>& material,
                                                PrimitiveType primitiveType, std::string name) {
    Shared<Mesh> mesh;
    switch (primitiveType) {
    case PrimitiveType::Sphere: mesh = std::make_shared<SphereMesh>(); break;
    case PrimitiveType::Cube: mesh = std::make_shared<BoxMesh>(); break;
    case PrimitiveType::Cylinder: mesh = std::make_shared<CylinderMesh>(); break;
    // Capsule, Plane and Quad end here, before an object is created, so a refused kind leaves
    // nothing in the scene.
    default: Log::Error("Unsupported type"); return nullptr;
    }
    if (name.empty()) name = fmt::format("{}-{}", EnumName(primitiveType), Time::Now());
    const Ref<SceneObject> object = SceneObject::Create(name);
    object->SetPosition(position);
    object->SetLocalScale(Vec3::one * 0.01f);
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    // The material is shared and not copied, so changing it later changes every mark made with it.
    renderer->SetSharedMaterial(material);
    return object;
}

Vec3 VelocityExtension::AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime) {
    // The turn that leads from the previous rotation to the new one, since new = delta * previous.
    const Quat delta = (newRotation * previousRotation.Inverse()).Normalized();
    // Rounding can push w slightly past 1, where acos gives NaN.
    const float half = std::acos(Clamp(delta.w, -1.f, 1.f));
    float angle = Degrees(2 * half);
    // A turn of 270 degrees becomes -90. The axis below still comes from the unreduced half angle
    // of 135 degrees, so the negative sign alone reverses the direction.
    if (angle > 180) angle -= 360;
    // Without a turn the sine is 0 and the axis undefined, so this has to come before the
    // division.
    if (std::abs(angle) <= std::numeric_limits<float>::min()) return Vec3::zero;
    const float sine = std::sin(half);
    const Vec3 axis = Vec3{delta.x, delta.y, delta.z} / sine;
    const Vec3 result = axis * Radians(angle) / elapsedTime;
    return std::isnan(result.x) ? Vec3::zero : result;
}

}  // namespace Orvane
