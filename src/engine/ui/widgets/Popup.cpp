/*
 * Works out where a popup goes, with the canvas and the control compared in the control's own
 * units. The control must have a `Box` and be on a canvas.
 */
#include "engine/ui/widgets/Popup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"

namespace engine::ui {

Rect PopupRoom(const Element& control) {
    const SceneObject& root = control.GetCanvas()->Owner();
    // Read from right to left: from the canvas's units to the world's, then to the control's.
    return Enclose(control.Owner().LocalToWorld().Inverse() * root.LocalToWorld(),
                   root.GetComponent<Box>()->LocalRect());
}

float PopupOffset(const Element& control, float height, float gap) {
    const Rect own = control.GetComponent<Box>()->LocalRect();
    const Rect canvas = PopupRoom(control);
    // These rectangles have y pointing up, while the returned offset is positive downwards.
    const float below = own.y - canvas.y, above = canvas.Max().y - own.Max().y;
    const bool upwards = below < height + gap && above > below;
    // The distance from middle to middle: a control 30 high, a popup of 100 and a gap of 4 give
    // 69.
    return ((own.height + height) / 2 + gap) * (upwards ? -1.f : 1.f);
}

float PopupShift(const Element& control, float width, float margin) {
    const Rect own = control.GetComponent<Box>()->LocalRect();
    const Rect canvas = PopupRoom(control);
    const float centre = own.x + own.width / 2;
    const float pastRight = centre + width / 2 - (canvas.Max().x - margin);
    const float shift = pastRight > 0 ? -pastRight : 0;
    // Measured after the shift to the left and applied last, so the left edge wins when both
    // cannot fit.
    const float pastLeft = canvas.x + margin - (centre + shift - width / 2);
    return pastLeft > 0 ? shift + pastLeft : shift;
}

}  // namespace engine::ui
