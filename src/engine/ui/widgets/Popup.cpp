#include "engine/ui/widgets/Popup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"

namespace engine::ui {

float PopupOffset(const Element& control, float height, float gap) {
    const Rect own = control.GetComponent<Box>()->LocalRect();
    const SceneObject& root = control.GetCanvas()->Owner();
    const Rect canvas =
        Enclose(control.Owner().LocalToWorld().Inverse() * root.LocalToWorld(), root.GetComponent<Box>()->LocalRect());
    const float below = own.y - canvas.y, above = canvas.Max().y - own.Max().y;
    const bool upwards = below < height + gap && above > below;
    return ((own.height + height) / 2 + gap) * (upwards ? -1.f : 1.f);
}

}  // namespace engine::ui
