/*
 * Holds a number within a range and lets the pointer or the arrow keys change it. Both kinds of
 * input compute a new value and hand it to `SetValue`, which stores it through
 * `SetValueWithoutNotify` and then raises the event. `Poll` turns the value into a fraction of the
 * range, and `Paint` places the knob by that fraction alone.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/ui/draw/Painter.h"

namespace engine::ui {
namespace {

constexpr float knobSize = 22, trackHeight = 6, keySteps = 20;

}  // namespace

void Slider::Describe(Type<Slider>& type) {
    type.Base<Selectable>();
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("value", &Slider::value);
    type.Field("OnValueChanged", &Slider::OnValueChanged);
    type.Operation("SetValue", &Slider::SetValue);
    type.Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::SetValue(float newValue) {
    const float before = value;
    SetValueWithoutNotify(newValue);
    if (value != before) OnValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    // NaN is dropped here because it compares unequal even to itself, so storing it would make
    // `SetValue` raise the event on each call.
    if (!std::isnan(newValue)) value = Clamp(wholeNumbers ? std::round(newValue) : newValue, minValue, maxValue);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (event.button == MouseButton::Left) OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> point = PointUnder(event);
    if (!point || !IsInteractable()) return;
    // Maps the stretch that the knob's centre can travel, not the full width: in a slider 160
    // wide, x from 11 to 149 covers the range, and x = 80 gives its middle. Points beyond the ends
    // are caught by the clamp in `SetValue`.
    SetValue(Lerp(minValue, maxValue, InverseLerp(knobSize / 2, Size().x - knobSize / 2, point->x)));
}

void Slider::OnKeystroke(const Keystroke& stroke) {
    Selectable::OnKeystroke(stroke);
    if (!ShowsFocus()) return;
    // With the default range of 0 to 1 a key press moves the value by 0.05.
    const float step = wholeNumbers ? 1 : (maxValue - minValue) / keySteps;
    if (stroke.key == Key::LeftArrow) SetValue(value - step);
    if (stroke.key == Key::RightArrow) SetValue(value + step);
}

void Slider::Poll() {
    Selectable::Poll();
    // Derived anew at each poll, so that direct writes to the public `minValue` and `maxValue`
    // move the knob too.
    Watch(fraction, InverseLerp(minValue, maxValue, value), Change::Look);
}

float Slider::Measure(int axis, float) {
    return axis == 0 ? 160 : 40;
}

void Slider::Paint(Painter& painter, Vec2 size) {
    const Theme& theme = Service<Theme>();
    const Rect knob{fraction * (size.x - knobSize), (size.y - knobSize) / 2, knobSize, knobSize};
    const float top = (size.y - trackHeight) / 2;
    painter.DrawPlate({0, top, size.x, trackHeight}, {Shade(theme.Get(Role::Control)), trackHeight});
    painter.DrawPlate({0, top, knob.Center().x, trackHeight}, {Shade(theme.Get(Role::Accent)), trackHeight});
    if (State() == SelectionState::Highlighted || State() == SelectionState::Pressed) {
        // The negative inset grows the 22 unit knob to a halo of 34.
        painter.DrawPlate(Edges::All(-6).Shrink(knob), {theme.Get(Role::Accent).WithAlpha(0.3f), knobSize});
    }
    painter.DrawPlate(knob, {theme.Get(Role::Text), knobSize});
}

}  // namespace engine::ui
