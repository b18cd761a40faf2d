#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/frame/DrawList.h"
#include "engine/render/gl/Programs.h"

namespace engine::gl {

/// The uniform block `Frame` of the shaders.
struct FrameBlock {
    explicit FrameBlock(const View& view);

    struct PackedLamp {
        Vec4 position;  ///< w: one over the range squared.
        Color color;
        Vec4 cone;  ///< A plane whose distance to the direction of the lamp is the cone's brightness.
    };

    Mat4 viewProjection, shadowMatrix, overheadMatrix, projection;
    Vec4 eye;  ///< w: 0 for an orthographic view.
    Vec4 right, up, forward;
    Vec4 toSun;
    Color sunColor, skyColor, horizonColor, groundColor, haze;
    Vec4 shadow;    ///< Strength, texel in the map, offset along the normal in metres.
    Vec4 overhead;  ///< Width and depth of the overhead map in metres.
    Vec4 screen;    ///< One over the size in pixels, exposure, strength of occlusion.
    Color fade;
    PackedLamp lamps[Lighting::maxLamps]{};
};

/// Issues the draw calls of the passes, and owns what they need on the device.
class Painter {
public:
    enum class Pass { Shadow, Depth, Color, Overlay };

    explicit Painter(bool software);

    void SetInstances(const std::vector<Instance>& instances);
    void SetFrame(const FrameBlock& frame);

    /// `lighting` is made of `variant::Shadows`, `Occlusion`, `Thrifty` and `Lamps`.
    void Draw(const Batch& batch, Pass pass, unsigned lighting = 0);
    void DrawSky(const Shader& shader, const Material& material);
    void DrawScreen(const std::string& fragment, bool blended);
    /// Clears all that the bound framebuffer has, whatever the last draw left masked.
    static void Clear(Color color);

    Assets& DeviceAssets() { return assets; }
    GraphicsDevice::DrawCounts DrawCalls() const { return drawCalls; }

private:
    void DrawTriangle();

    BufferObject instanceBuffer = NewBuffer(), frameBuffer = NewBuffer(), boneBuffer = NewBuffer();
    VertexArrayObject noVertices = NewVertexArray();
    Assets assets;
    Programs programs;
    GraphicsDevice::DrawCounts drawCalls;
};

}  // namespace engine::gl
