#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/draw/Painter.h"

namespace engine::ui {

/// Draws a canvas. It lives on an object of its own, where code that outlines or recolours all the renderers of a
/// model does not find it.
class Surface final : public Renderer {
public:
    static Ref<Surface> Create();

    /// `drawing` must last until the next call, or until this is disabled.
    void Show(const Drawing& drawing, const Mat4& toWorld, bool alwaysOnTop);
    Geometry CurrentGeometry() override;

private:
    const Mesh* mesh = nullptr;
    Mat4 meshToWorld;
    std::uint64_t meshRevision = 0;
    bool onTop = false;
};

}  // namespace engine::ui
