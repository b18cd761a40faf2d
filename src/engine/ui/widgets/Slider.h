#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

/// Draws its own track and knob, from left to right.
class Slider : public Selectable, public DragHandler {
public:
    static void Describe(Type<Slider>& type);

    float Value() const { return value; }
    /// Kept within the range. Raises `OnValueChanged` if the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SceneEvent<float> OnValueChanged;

protected:
    void OnKeystroke(const Keystroke& stroke) override;
    void Poll() override;
    float Measure(int axis, float width) override;
    void Paint(Painter& painter, Vec2 size) override;

private:
    float value = 0;
    float fraction = 0;  ///< Of the track, 0..1.
};

}  // namespace engine::ui
