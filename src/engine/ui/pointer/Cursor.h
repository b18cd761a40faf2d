#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/draw/Painter.h"

namespace engine::ui {

class Surface;

/// The look of the mouse cursor. A picture set here replaces the system's arrow: the arrow hides, and the picture is
/// drawn at the pointer over everything else on the screen, at the window's resolution, so that screenshots show it
/// too. It shows while `Input::IsCursorVisible`, and hides with the arrow while the cursor is locked. A service of
/// the engine; main thread only.
class Cursor : public Object {
public:
    Cursor();

    /// `hotspot` is the point of the picture that lies under the pointer, in pixels from its top left corner. `size`
    /// is in window pixels; zero keeps the picture's own.
    static void SetPicture(Shared<Texture> picture, Vec2 hotspot = {}, Vec2 size = {});
    /// Back to the system's arrow.
    static void Reset();
    /// Null while the arrow shows.
    static const Shared<Texture>& Picture() { return Service<Cursor>().picture; }
    /// Where the picture's top left corner is drawn, in pixels from the bottom left of the window; none while it is
    /// not drawn.
    static std::optional<Vec2> DrawnAt();

private:
    void Paint();
    void Place();

    Shared<Texture> picture;
    Vec2 hotspot, size;
    Ref<Surface> surface;
    Drawing drawing;
};

}  // namespace engine::ui
