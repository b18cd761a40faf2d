#include "engine/ui/pointer/Sources.h"

#include "engine/render/renderers/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/xr/Xr.h"

namespace engine::ui {

void PointerInput::SetRay(const Ray& value) {
    ray = value;
    rayFrame = Time::Frame();
}

std::optional<Ray> PointerInput::CurrentRay() const {
    return method == Method::Ray && Time::Frame() <= rayFrame + 1 ? ray : std::nullopt;
}

void HandRay::Describe(Type<HandRay>& type) {
    type.Field("hand", &HandRay::hand);
}

void HandRay::OnFrame() {
    PointerInput& input = Service<PointerInput>();
    input.method = Xr::IsActive() ? PointerInput::Method::Ray : PointerInput::Method::Mouse;
    const DeviceState state = Xr::Hand(hand).State();
    if (state.tracked) input.SetRay({Owner().Position(), Owner().Forward()});
    input.rayPressed = state.Held(DeviceButton::Trigger);
}

namespace {

/// Over every panel, below a fade to black.
constexpr int beamSortOrder = 900;

}  // namespace

void PointerBeam::Describe(Type<PointerBeam>& type) {
    type.Field("width", &PointerBeam::width);
    type.Field("nearColor", &PointerBeam::nearColor);
    type.Field("farColor", &PointerBeam::farColor);
}

void PointerBeam::OnCreate() {
    const Ref<SceneObject> beam = SceneObject::Create("Pointer beam", Owner());
    beam->SetLayer(Owner().GetLayer());
    line = beam->AddComponent<LineRenderer>();
    // Like the panels that are drawn over everything, or those would hide the beam that points at them.
    const Shared<Material> material = Material::DefaultUnlit()->Copy();
    material->SetDepthTest(DepthTest::Always);
    line->SetSharedMaterial(material);
    line->sortOrder = beamSortOrder;
    line->worldSpace = false;
    line->SetWidths(width, width);
    line->SetColors(nearColor, farColor);
    line->SetEnabled(false);
}

// In the hand's own space, so that the beam stays on the hand as it is drawn, wherever it moved after the events.
void PointerBeam::OnLateFrame() {
    const Hit target = EventSystem::RayTarget();
    const bool shown = Xr::IsActive() && target.canvas && !target.canvas->IsOnScreen();
    line->SetEnabled(shown);
    if (shown) line->points = {Vec3::zero, Vec3::forward * target.distance};
}

void ObjectPicker::Describe(Type<ObjectPicker>& type) {
    type.Requires<Camera>();
    type.Field("layers", &ObjectPicker::layers);
}

}  // namespace engine::ui
