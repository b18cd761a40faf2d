#pragma once

#include "engine/ui/Element.h"

namespace engine::ui {

/// How far a popup of this height is moved from the middle of `control` to hang from it, in the control's units:
/// below it with a `gap` between them, unless the canvas has too little room there and more above.
float PopupOffset(const Element& control, float height, float gap);

}  // namespace engine::ui
