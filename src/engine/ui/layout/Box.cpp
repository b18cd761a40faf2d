/*
 * Reflects the fields of boxes and arrangements, and answers how large a box is. `Size` brings the
 * canvas above up to date before it reads the stored result, and `LocalRect` builds on it, so
 * neither is a plain read.
 */
#include "engine/ui/layout/Box.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Values.h"

namespace engine::ui {

void Box::Describe(Type<Box>& type) {
    type.Field("width", &Box::width);
    type.Field("height", &Box::height);
    type.Field("minWidth", &Box::minWidth);
    type.Field("minHeight", &Box::minHeight);
    type.Field("maxWidth", &Box::maxWidth);
    type.Field("maxHeight", &Box::maxHeight);
    type.Field("aspect", &Box::aspect);
    type.Field("grow", &Box::grow);
    type.Field("anchor", &Box::anchor);
    type.Field("margin", &Box::margin);
    type.Field("offset", &Box::offset);
    type.Field("floating", &Box::floating);
    type.Field("pivot", &Box::pivot);
    type.Field("clip", &Box::clip);
    type.Field("popup", &Box::popup);
    type.Field("coversView", &Box::coversView);
}

Vec2 Box::Size() const {
    if (const auto canvas = GetComponentInParent<Canvas>()) canvas->UpdateLayout();
    return size;
}

Rect Box::LocalRect() const {
    // The pivot counts from the top but this space has y up, hence `1 - pivot.y`. A box of 20 by
    // 10 with pivot (0, 0) spans y from -10 to 0.
    const Vec2 extent = Size();
    return {-extent.x * pivot.x, -extent.y * (1 - pivot.y), extent.x, extent.y};
}

void Stack::Describe(Type<Stack>& type) {
    // `flow` is not listed, because `Row`, `Column` and `Grid` settle it in their constructors.
    type.Requires<Box>();
    type.Field("padding", &Stack::padding);
    type.Field("spacing", &Stack::spacing);
    type.Field("align", &Stack::align);
    type.Field("justify", &Stack::justify);
    type.Field("columns", &Stack::columns);
    type.Field("cellWidth", &Stack::cellWidth);
}

}  // namespace engine::ui
