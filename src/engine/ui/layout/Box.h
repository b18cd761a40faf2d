#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/layout/Layout.h"

namespace engine::ui {

/// The rectangle of an object on a canvas. Every element brings one. The canvas sets the object's local x and y from
/// it and leaves depth, rotation and scale alone. Changes to the fields, and to the hierarchy, are noticed unasked.
class Box final : public Component, public BoxRules {
public:
    static void Describe(Type<Box>& type);

    /// In the object's own units, laid out afresh if need be. Zero until the object was first shown on a canvas.
    Vec2 Size() const;
    /// The same area in the object's space, y up.
    Rect LocalRect() const;

    Vec2 pivot{0.5f, 0.5f};  ///< Where the object's origin lies: (0, 0) is the top left, (1, 1) the bottom right.
    bool clip = false;       ///< Cuts off what its children draw outside it.
    bool popup = false;      ///< Drawn over the rest of the canvas, and never clipped.
    /// Floats centred in its parent and reaches past every edge of the picture, at any size of the window: the whole
    /// screen on a screen canvas; on a world canvas, where the main camera's sight and some more for a turning head
    /// meet the canvas's plane. For the scrim behind a dialog; its parent should lie round the canvas's origin.
    bool coversView = false;

private:
    friend class CanvasTree;

    Vec2 size;  ///< Canvas units.
};

/// Lays its children on top of each other, inside the padding. Objects without an arrangement do the same.
class Stack : public Component, public Arrangement {
public:
    static void Describe(Type<Stack>& type);
};

/// When the room is short, the widest children give way first.
class Row final : public Stack {
public:
    Row() {
        flow = Flow::Row;
        align = Align::Center;
    }
};

class Column final : public Stack {
public:
    Column() { flow = Flow::Column; }
};

/// Equal columns; each row is as high as its highest cell.
class Grid final : public Stack {
public:
    Grid() { flow = Flow::Grid; }
};

}  // namespace engine::ui
