/*
 * Gives images and texts their common colour, material and pointer switch, notices changes to
 * these by comparing copies, and mixes in the state of a control before the subclass draws.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/ui/draw/Painter.h"
#include "engine/ui/draw/UiShader.h"

namespace engine::ui {

void Graphic::Describe(Type<Graphic>& type) {
    type.Base<Element>();
    type.Field("color", &Graphic::color);
    type.Field("catchesPointer", &Graphic::catchesPointer);
    type.Field("material", &Graphic::material);
    type.Operation("SetColor", &Graphic::SetColor);
    type.Operation("SetAlpha", &Graphic::SetAlpha);
}

Shared<Material> Graphic::MaterialForRendering() const {
    return material ? material : StandardMaterial();
}

void Graphic::Poll() {
    // These fields are public, so a direct assignment shows only when compared with the copy kept
    // here.
    Watch(seenColor, color, Change::Look);
    Watch(seenMaterial, material, Change::Look);
    Watch(seenCatching, catchesPointer, Change::Look);
}

void Graphic::Paint(Painter& painter, Vec2 size) {
    painter.state.material = material;
    Draw(painter, size, Over(stateVeil, color.Resolve() * stateTint));
}

}  // namespace engine::ui
