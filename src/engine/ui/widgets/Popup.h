#pragma once

#include "engine/ui/Element.h"

namespace engine::ui {

/// How far a popup of this height is moved from the middle of `control` to hang from it, in the control's units:
/// below it with a `gap` between them, unless the canvas has too little room there and more above.
float PopupOffset(const Element& control, float height, float gap);

/// The canvas's rectangle in the units of `control`: the room that a popup hanging from it has.
Rect PopupRoom(const Element& control);

/// How far a popup of this width, centred on `control`, must move sideways to stay `margin` inside the canvas's left
/// and right edges, in the control's units. A popup wider than the canvas keeps its left edge in.
float PopupShift(const Element& control, float width, float margin);

}  // namespace engine::ui
