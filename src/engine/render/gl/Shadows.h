#pragma once

#include "engine/render/gl/Painter.h"

namespace engine::gl {

/// The depths of the shadow casters from one direction. It does not depend on where the camera looks, so it is only
/// drawn again when a caster or its own view has moved.
class CasterMap {
public:
    CasterMap(int size, bool compared) : size(size), compared(compared) {}

    /// Returns the matrix from the world to the map's coordinates and depth.
    Mat4 Update(Painter& painter, const DrawList& list, const View& from);
    GLuint Depths() const { return surface.depth; }

    const int size;  ///< Pixels.

private:
    void Draw(Painter& painter, const DrawList& list, const View& from);

    bool compared;
    Surface surface;
    uint64_t drawnContents = 0;
};

/// Each method brings its map up to date, describes it in `frame` and returns its texture.
class Shadows {
public:
    explicit Shadows(int sunMapSize) : sun(sunMapSize, true) {}

    GLuint OfSun(Painter& painter, const DrawList& list, const View& view, FrameBlock& frame);
    /// What stands around the camera, seen from just above it and so from below the ceiling. It gives ambient
    /// occlusion the soft shade under tables and people, which the depths on the screen cannot show.
    GLuint FromOverhead(Painter& painter, const DrawList& list, const View& view, FrameBlock& frame);

private:
    CasterMap sun, overhead{768, false};
};

}  // namespace engine::gl
