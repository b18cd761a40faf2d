#pragma once

#include "engine/render/gl/Painter.h"

namespace engine::gl {

/// The depths of the shadow casters as the sun sees them. It does not depend on where the camera
/// looks, so it is only drawn again when a caster or the sun has moved.
class ShadowMap {
public:
    explicit ShadowMap(int size) : size(size) {}

    /// Binds the map and describes it in `frame`. False if nothing casts a shadow.
    bool Update(Painter& painter, const DrawList& list, const View& view, FrameBlock& frame);

private:
    void Draw(Painter& painter, const DrawList& list, const View& sun);

    int size;
    Surface surface;
    uint64_t drawnContents = 0;
};

}  // namespace engine::gl
