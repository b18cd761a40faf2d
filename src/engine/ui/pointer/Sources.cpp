#include "engine/ui/pointer/Sources.h"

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

void ObjectPicker::Describe(Type<ObjectPicker>& type) {
    type.Requires<Camera>();
    type.Field("layers", &ObjectPicker::layers);
}

}  // namespace engine::ui
