/*
 * Draws a picture at the mouse in place of the system's arrow. SetPicture paints it once into a
 * kept drawing; Place, which also runs in each Layout phase, only moves that drawing with the
 * pointer. The surface is created when a picture first shows, and is then switched on and off
 * instead of being made again.
 */
#include "engine/ui/pointer/Cursor.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/draw/Surface.h"

namespace engine::ui {

Cursor::Cursor() {
    Engine::Current().On(Phase::Layout, this, &Cursor::Place);
}

void Cursor::SetPicture(Shared<Texture> picture, Vec2 hotspot, Vec2 size) {
    if (!picture) return Reset();
    Cursor& cursor = Service<Cursor>();
    const Vec2 own{static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    cursor.picture = std::move(picture);
    cursor.hotspot = hotspot;
    // Both sides must be positive, or the picture's own size is used: {32, 0} counts as no size.
    cursor.size = size.x > 0 && size.y > 0 ? size : own;
    cursor.Paint();
    Input::SetCursorReplaced(true);
    cursor.Place();
}

void Cursor::Reset() {
    Cursor& cursor = Service<Cursor>();
    cursor.picture = nullptr;
    Input::SetCursorReplaced(false);
    cursor.Place();
}

std::optional<Vec2> Cursor::DrawnAt() {
    const Cursor& cursor = Service<Cursor>();
    if (!cursor.surface || !cursor.surface->IsActiveAndEnabled() || !cursor.picture) return std::nullopt;
    const Vec2 at = Input::MousePosition();
    // The hotspot is measured downwards but the screen upwards, hence the plus: mouse (100, 200)
    // and hotspot (4, 6) give (96, 206). Place uses the same sum, and the two must agree.
    return Vec2{at.x - cursor.hotspot.x, at.y + cursor.hotspot.y};
}

void Cursor::Paint() {
    // Painters count y downwards from the top left corner; the screen counts it upwards.
    Painter painter(drawing, {});
    constexpr float far = 1e6f;
    painter.state = {.toCanvas = Mat4::Compose({}, {}, {1, -1, 1}), .clip = {-far, -far, 2 * far, 2 * far}};
    painter.DrawPlate({0, 0, size.x, size.y}, Plate{}, picture);
    drawing.mesh.Commit();
}

void Cursor::Place() {
    const bool shown = picture && Input::IsCursorVisible();
    if (!shown) {
        if (surface) surface->SetEnabled(false);
        return;
    }
    if (!surface) {
        surface = Surface::Create();
        surface->screenOverlay = true;
        surface->sortOrder = std::numeric_limits<int>::max();
    }
    surface->SetEnabled(true);
    const Vec2 at = Input::MousePosition();
    surface->Show(drawing, Mat4::Compose({at.x - hotspot.x, at.y + hotspot.y, 0}, {}, Vec3::one), true);
}

}  // namespace engine::ui
