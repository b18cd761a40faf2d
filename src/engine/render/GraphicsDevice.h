#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/image/Image.h"

namespace engine {

class RenderTexture;
struct DrawList;
struct View;

/// Where a picture goes: a render texture, a texture of the graphics API, or else the screen.
struct RenderTarget {
    int width = 0;   ///< Pixels.
    int height = 0;  ///< Pixels.
    const RenderTexture* texture = nullptr;
    uint32_t nativeTexture = 0;   ///< 8-bit sRGB, bottom row first, as headset swapchains are.
    bool mirrorToScreen = false;  ///< Also fills the screen with the middle of `nativeTexture`.
};

/// Rasterises draw lists. It keeps nothing of a scene but cached copies of assets, so several
/// engines on one thread may share it. Features use `Graphics`, not this.
class GraphicsDevice {
public:
    struct DrawCounts {
        uint64_t meshes = 0, fullScreen = 0;
    };

    /// Needs no display. Throws an `Error` for the user without OpenGL 4.5.
    static Shared<GraphicsDevice> CreateSurfaceless();
    /// The context must stay current for the device's life. Throws an `Error` for the user without OpenGL 4.5.
    static Shared<GraphicsDevice> CreateOnCurrentContext();

    virtual ~GraphicsDevice() = default;

    virtual std::string Description() const = 0;
    /// Whether the processor does the rasterising.
    virtual bool IsSoftware() const = 0;

    /// The screen is a buffer of the device; nothing reaches a window before `Present`.
    virtual void ResizeScreen(int width, int height) = 0;
    virtual void Draw(const DrawList& list, const View& view, const RenderTarget& target) = 0;
    /// Draws the blended batches over the screen as it is, without depth.
    virtual void DrawOverlay(const DrawList& list, const View& view) = 0;
    /// Copies the screen to the context's window. The caller swaps.
    virtual void Present() = 0;

    virtual Image Read(const RenderTarget& target) = 0;
    /// Makes a texture that can stand in for a swapchain image; it lives as long as the device.
    virtual uint32_t CreateNativeTexture(int width, int height) = 0;

    /// Of every pass, since the device was made.
    virtual DrawCounts DrawCalls() const = 0;
};

}  // namespace engine
