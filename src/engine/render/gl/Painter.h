#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/frame/DrawList.h"
#include "engine/render/gl/Programs.h"

#include <cstddef>
#include <unordered_map>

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

    /// Uploads the copies and the bones of all the list's batches, for the passes that draw them.
    void SetList(const DrawList& list);
    void SetFrame(const FrameBlock& frame);

    /// `lighting` is made of `variant::Shadows`, `Occlusion`, `Thrifty` and `Lamps`.
    void Draw(const Batch& batch, Pass pass, unsigned lighting = 0);
    void DrawSky(const Shader& shader, const Material& material);
    void DrawScreen(const std::string& fragment, bool blended);
    /// Clears all that the bound framebuffer has, whatever the last draw left masked, and forgets that draw's state.
    void Clear(Color color);

    Assets& DeviceAssets() { return assets; }
    GraphicsDevice::DrawCounts DrawCalls() const { return drawCalls; }

private:
    void DrawTriangle();
    void BindBones(std::span<const Mat4> bones);

    /// Where each skinned batch's bones lie in `boneBuffer`, by the address of its first matrix. Set by `SetList`.
    std::unordered_map<const Mat4*, GLintptr> boneOffsets;
    std::vector<std::byte> boneBytes;
    GLint boneAlignment = 256;
    /// The program and material of the last draw, while nothing else has been drawn or bound since.
    const Program* usedProgram = nullptr;
    const Material* usedMaterial = nullptr;
    uint32_t usedState = 0;
    /// The program that the last draw of the current list asked for.
    struct Asked {
        const Shader* shader = nullptr;
        const Material* material = nullptr;
        unsigned variants = 0;
        const Program* program = nullptr;
    } lastAsked;
    GLuint boundLayout = 0;  ///< The vertex array bound by the painter in the current list.  ///< Of the last draw; 0
                             ///< for none since the state was last touched elsewhere.

    BufferObject instanceBuffer = NewBuffer(), frameBuffer = NewBuffer(), boneBuffer = NewBuffer();
    VertexArrayObject noVertices = NewVertexArray();
    Assets assets;
    Programs programs;
    GraphicsDevice::DrawCounts drawCalls;
};

}  // namespace engine::gl
