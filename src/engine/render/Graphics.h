#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/frame/View.h"

namespace engine {

class Batcher;
class Camera;
class Environment;
class Light;
class Renderer;

/// One eye of a headset.
struct EyeView {
    /// Relative to the main camera, and scaled with it: a camera of scale (0, 1, 1) shows both eyes the same.
    Pose offset;
    FieldOfView field;
    std::uint32_t texture = 0;  ///< An OpenGL texture of 8-bit sRGB; it receives the bottom row first.
    int width = 0, height = 0;  ///< Pixels.
    bool mirrorToScreen = false;
};

/// An engine's pictures. A service. Nothing is rasterised unless one of the drawing methods is called, and without a
/// device they do nothing, so a scene runs the same with and without one.
///
/// A window's frame ends with `DrawScreen` (or `DrawEye` twice and `DrawOverlays`) and `Present`.
class Graphics : public Object {
public:
    using DeviceSource = std::function<Shared<GraphicsDevice>()>;

    Graphics();
    ~Graphics() override;

    void SetDevice(Shared<GraphicsDevice> value);
    /// Is asked once, when a device is first needed.
    void SetDeviceSource(DeviceSource source);
    /// Null if there is none.
    GraphicsDevice* Device();

    /// Pixels; 1280 x 720 until set.
    static Vec2 ScreenSize();
    void SetScreenSize(int width, int height);
    /// The scene is drawn at this multiple of the screen's or eye's size. Clamped to 0.5..2.
    float RenderScale() const { return renderScale; }
    void SetRenderScale(float scale);

    /// The main camera's picture with the overlays on top.
    void DrawScreen();
    void DrawEye(const EyeView& eye);
    void DrawOverlays();
    /// Copies the screen to framebuffer 0 of the device's context.
    void Present();
    /// Draws the screen and reads it back. A clear image without a device.
    Image CaptureScreen();

    /// The tangents of the widest eye that a headset asked for in the last frames, mirrored to both sides; empty while
    /// no headset draws. The eyes see more than the main camera's own field of view, above and below most of all.
    std::optional<FieldOfView> HeadsetField() const;

    /// Culls, sorts and batches what `camera` sees. Needs no device. Valid until the next picture.
    const DrawList& Prepare(const Camera& camera);

    /// Raised before each picture that is really drawn: the moment to bring generated meshes up to date.
    Event<> OnBeforeDraw;
    /// Per pixel, for smooth edges; 1 switches multisampling off. It doubles a software rasteriser's work, so there
    /// the live view goes without it while the camera moves.
    int samples = 4;

private:
    friend class Camera;
    friend class Environment;
    friend class Light;
    friend class Renderer;
    friend class RenderTexture;

    View ViewOf(const Camera& camera, const Mat4& projection, const Pose& eyeOffset = {}) const;
    Lighting LightingOf(const View& view) const;
    bool BeginPicture();
    int LiveSamples();
    void DrawScreenWith(int sampleCount);
    void Draw(const View& view, const RenderTarget& target);
    void DrawInto(const Camera& camera, const RenderTexture& texture);
    void DrawOverlayList();
    bool Sees(Renderer& renderer) const;
    void ReportVisibility();

    Shared<GraphicsDevice> device;
    DeviceSource deviceSource;
    int screenWidth = 1280, screenHeight = 720;  ///< Pixels.
    float renderScale = 1;                       ///< Factor of the window's pixels that are drawn.
    std::vector<Renderer*> renderers;
    std::vector<Ref<Renderer>> watched;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Environment*> environments;
    std::vector<Ref<Camera>> requested;
    std::unique_ptr<Batcher> batcher;
    Shared<Material> defaultSky;
    /// The eyes drawn last, which see more than the main camera's own field of view.
    FieldOfView headsetField;
    std::optional<std::uint64_t> headsetFrame;
    std::optional<std::uint64_t> targetsFrame;
    Pose livePose;
    double settledAt = 0;  ///< Seconds.
};

}  // namespace engine
