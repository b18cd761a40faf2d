/*
 * Turns the listed cameras, lights, renderers and environments into pictures. The public drawing
 * methods go through `BeginPicture`, which gets the device, sizes the screen and first draws the
 * cameras that asked for a picture in their target. `ViewOf` then gathers pose, sky, fade and
 * light into a `View`, and `Draw` has the batcher build a draw list for it and passes both to the
 * device. Apart from drawing, the render phase calls `ReportVisibility`, which tells watched
 * renderers whether they are visible.
 */
#include "engine/render/Graphics.h"

#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/frame/Batcher.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

Color Radiance(Color color, float intensity) {
    // The intensity must be applied after the conversion, so that doubling it doubles the light.
    return color.ToLinear() * intensity;
}

std::vector<Lamp> LampsIn(const View& view, std::span<Light* const> lights) {
    std::vector<Lamp> lamps;
    for (const Light* light : lights) {
        // Suns are left to `SunOf`. A range above 0 also keeps the division in the sorting below
        // defined.
        if (light->kind == Light::Kind::Sun || light->range <= 0 || light->intensity <= 0) continue;
        const SceneObject& object = light->Owner();
        if (!(light->cullingMask.bits & view.layers)) continue;
        lamps.push_back({object.Position(), light->range, Radiance(light->color, light->intensity), object.Forward(),
                         light->kind == Light::Kind::Spot ? light->spotAngle : 360});
    }
    if (lamps.size() > Lighting::maxLamps) {
        const Frustum frustum(view.ViewProjection());
        // Lamps that touch the view come first, since false sorts before true, then those nearest
        // in terms of their own range: 10 m away with range 20 scores 0.5 and beats 3 m away with
        // range 2, which scores 1.5.
        std::ranges::sort(lamps, {}, [&](const Lamp& lamp) {
            const bool inView = frustum.Touches({lamp.position, Vec3::one * lamp.range});
            return std::pair(!inView, Distance(lamp.position, view.shadowCenter) / lamp.range);
        });
        lamps.resize(Lighting::maxLamps);
    }
    return lamps;
}

const Light* SunOf(const View& view, std::span<Light* const> lights) {
    const Light* sun = nullptr;
    for (const Light* light : lights) {
        if (light->kind != Light::Kind::Sun || !(light->cullingMask.bits & view.layers)) continue;
        // The strongest sun wins, and the first listed among equals. The result is null if none
        // lights these layers.
        if (!sun || light->intensity > sun->intensity) sun = light;
    }
    return sun;
}

}  // namespace

Graphics::Graphics()
    : batcher(std::make_unique<Batcher>()), defaultSky(std::make_shared<Material>(shaders::GradientSky)) {
    Engine::Current().On(Phase::Render, this, &Graphics::ReportVisibility);
}

Graphics::~Graphics() = default;

void Graphics::SetDevice(Shared<GraphicsDevice> value) {
    device = std::move(value);
    // A device and a source replace each other, so whichever was set last counts.
    deviceSource = nullptr;
}

void Graphics::SetDeviceSource(DeviceSource source) {
    device = nullptr;
    deviceSource = std::move(source);
}

GraphicsDevice* Graphics::Device() {
    // The source is cleared before it is called, so it is asked only once even if it returns null.
    if (deviceSource) device = std::exchange(deviceSource, nullptr)();
    return device.get();
}

Vec2 Graphics::ScreenSize() {
    const Graphics& graphics = Service<Graphics>();
    return {static_cast<float>(graphics.screenWidth), static_cast<float>(graphics.screenHeight)};
}

void Graphics::SetScreenSize(int width, int height) {
    // At least one pixel each way keeps the aspect defined, even for a window shrunk to nothing.
    screenWidth = Clamp(width, 1, Texture::maxSize);
    screenHeight = Clamp(height, 1, Texture::maxSize);
}

void Graphics::SetRenderScale(float scale) {
    if (!std::isnan(scale)) renderScale = Clamp(scale, 0.5f, 2);
}

void Graphics::DrawScreen() {
    if (BeginPicture()) DrawScreenWith(LiveSamples());
}

int Graphics::LiveSamples() {
    constexpr double settleTime = 0.2;
    const Ref<Camera> camera = Camera::Main();
    // Reads `device` unchecked, so call this only after `BeginPicture` has returned true.
    if (!camera || !device->IsSoftware()) return samples;
    const Pose pose = camera->Owner().WorldPose();
    // Compares with the pose of the last noticed movement, not of the last frame, so a slow drift
    // adds up until it counts. Each such movement restarts the wait of 0.2 seconds before full
    // sampling returns.
    if (Distance(pose.position, livePose.position) > 0.002f || Angle(pose.rotation, livePose.rotation) > 0.1f) {
        livePose = pose;
        settledAt = Time::RealNow() + settleTime;
    }
    return Time::RealNow() < settledAt ? 1 : samples;
}

void Graphics::DrawScreenWith(int sampleCount) {
    const RenderTarget screen{screenWidth, screenHeight};
    if (const Ref<Camera> camera = Camera::Main()) {
        // Uses the screen's aspect instead of `Camera::Aspect`, because a tagged main camera may
        // have a target of another shape.
        View view = ViewOf(*camera, camera->Projection(ScreenSize().x / ScreenSize().y));
        view.renderScale = renderScale;
        view.samples = sampleCount;
        view.sharpPanels = renderScale < 1;
        Draw(view, screen);
    } else {
        device->Draw({}, {}, screen);
    }
    DrawOverlayList();
}

void Graphics::DrawEye(const EyeView& eye) {
    // Left tangents are negative. An eye with left -1.2 and right 0.9 gives -1.2 to 1.2, which
    // also covers a mirrored second eye. This is stored before `BeginPicture`, so handlers of
    // `OnBeforeDraw` already see this frame's field.
    headsetField = {std::min(eye.field.left, -eye.field.right), std::max(eye.field.right, -eye.field.left),
                    eye.field.down, eye.field.up};
    headsetFrame = Time::Frame();
    if (!BeginPicture()) return;
    const RenderTarget target{eye.width, eye.height, nullptr, eye.texture, eye.mirrorToScreen};
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return device->Draw({}, {}, target);
    View view = ViewOf(*camera, PerspectiveProjection(eye.field, camera->nearClip, camera->farClip), eye.offset);
    view.renderScale = renderScale;
    view.samples = LiveSamples();
    Draw(view, target);
}

void Graphics::DrawOverlays() {
    if (BeginPicture()) DrawOverlayList();
}

void Graphics::Present() {
    // Reads the member instead of calling `Device()`, so presenting never creates a device.
    if (device) device->Present();
}

Image Graphics::CaptureScreen() {
    // Takes the full `samples`, so a capture does not get rougher because the camera is moving.
    if (BeginPicture()) DrawScreenWith(samples);
    return device ? device->Read({screenWidth, screenHeight}) : Image(screenWidth, screenHeight, {0, 0, 0, 0});
}

const DrawList& Graphics::Prepare(const Camera& camera) {
    return batcher->Build(renderers, ViewOf(camera, camera.Projection(camera.Aspect())), Batcher::Pass::Scene);
}

View Graphics::ViewOf(const Camera& camera, const Mat4& projection, const Pose& eyeOffset) const {
    SceneObject& object = camera.Owner();
    // The eye offset passes through the object's whole transform, scale included, while the
    // rotation leaves scale out. `shadowCenter` ignores the offset, so both eyes share one centre
    // for shadows and lamp distances.
    View view{
        .pose = {object.LocalToWorld().TransformPoint(eyeOffset.position), object.Rotation() * eyeOffset.rotation},
        .projection = projection,
        .shadowCenter = object.Position(),
        .layers = camera.cullingMask.bits,
        .background = camera.background,
        .samples = samples};
    if (const Ref<ScreenFade> fade = object.GetComponentInParent<ScreenFade>(); fade && fade->Enabled())
        view.fade = fade->Cover();
    // The view only borrows the material, so the environment must keep its sky until the picture
    // is drawn.
    if (camera.clear == Camera::Clear::Sky) {
        view.sky =
            !environments.empty() && environments.back()->sky ? environments.back()->sky.get() : defaultSky.get();
        view.skyShader = &batcher->ShaderOf(*view.sky);
    }
    // Must come last, since choosing the lamps and the sun reads the view's pose, projection,
    // layers and `shadowCenter`.
    view.lighting = LightingOf(view);
    return view;
}

Lighting Graphics::LightingOf(const View& view) const {
    // Copies just the `Ambience` part of the environment.
    const Ambience ambience = environments.empty() ? Ambience() : Ambience(*environments.back());
    Lighting lighting{.shadowDistance = std::max(ambience.shadowDistance, 1.f),
                      .skyColor = Radiance(ambience.skyColor, ambience.intensity),
                      .horizonColor = Radiance(ambience.horizonColor, ambience.intensity),
                      .groundColor = Radiance(ambience.groundColor, ambience.intensity),
                      .occlusion = ambience.occlusion,
                      .exposure = ambience.exposure,
                      .hazeColor = ambience.hazeColor.ToLinear(),
                      .hazeDistance = ambience.hazeDistance,
                      .lamps = LampsIn(view, lights)};
    lighting.sunColor = Color::black;
    if (const Light* sun = SunOf(view, lights)) {
        // A sun shines along its object's forward axis, so the way to it is the reverse.
        lighting.toSun = -sun->Owner().Forward();
        lighting.sunColor = Radiance(sun->color, sun->intensity);
        lighting.shadowStrength = Clamp01(sun->shadowStrength);
    }
    return lighting;
}

bool Graphics::BeginPicture() {
    if (!Device()) return false;
    device->ResizeScreen(screenWidth, screenHeight);
    // True for the first picture of a frame only, as the exchange returns the frame stored before.
    // Cameras with targets are thus queued once per frame, even when two eyes are drawn.
    if (std::exchange(targetsFrame, Time::Frame()) != Time::Frame()) {
        for (Camera* camera : cameras) {
            if (camera->target) camera->RequestRender();
        }
    }
    // Comes before the queued targets are drawn, so that they too show meshes updated by the
    // handlers.
    Guarded(this, [&] { OnBeforeDraw.Raise(); });
    // The queue is emptied before the loop, so a request made while drawing waits for the next
    // picture and cannot disturb the iteration. A queued camera may have vanished or lost its
    // target by now.
    for (const Ref<Camera>& camera : std::exchange(requested, {})) {
        if (camera && camera->target) DrawInto(*camera, *camera->target);
    }
    return true;
}

void Graphics::Draw(const View& view, const RenderTarget& target) {
    // Nothing of a scene shows through a fade that covers it: such a picture, as while a room loads, costs a clear.
    if (view.fade.a >= 1) {
        // The fade's colour becomes the background, and the copy's own fade is cleared so that it
        // is not applied a second time.
        View covered = view;
        covered.background = view.fade;
        covered.fade = Color::clear;
        covered.sky = nullptr;
        covered.skyShader = nullptr;
        return device->Draw({}, covered, target);
    }
    device->Draw(batcher->Build(renderers, view, Batcher::Pass::Scene), view, target);
}

void Graphics::DrawInto(const Camera& camera, const RenderTexture& texture) {
    // The aspect comes from the texture passed in, because `Camera::Capture` draws into one that
    // is not the camera's target.
    const float aspect = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
    Draw(ViewOf(camera, camera.Projection(aspect)), {texture.Width(), texture.Height(), &texture});
}

void Graphics::DrawOverlayList() {
    constexpr float depth = 1e5f;
    // One unit is one pixel, counted from the bottom left. The deep range keeps overlays from
    // being clipped by their z.
    const View view{.projection = OrthographicProjection({0, 0, -depth}, {ScreenSize().x, ScreenSize().y, depth})};
    device->DrawOverlay(batcher->Build(renderers, view, Batcher::Pass::Overlay), view);
}

std::optional<FieldOfView> Graphics::HeadsetField() const {
    // Allows a gap of two frames: a headset that last drew in frame 100 still counts in frame 102.
    if (!headsetFrame || Time::Frame() > *headsetFrame + 2) return std::nullopt;
    return headsetField;
}

bool Graphics::Sees(Renderer& renderer) const {
    if (renderer.screenOverlay) return true;
    const Renderer::Geometry geometry = renderer.CullingGeometry();
    if (!geometry.mesh) return false;
    const Ref<Camera> main = Camera::Main();
    const bool inHeadset = HeadsetField().has_value();
    return std::ranges::any_of(cameras, [&](const Camera* camera) {
        // A camera that is neither the main one nor has a target makes no picture, so what it
        // would see does not count.
        if (!camera->cullingMask.Contains(renderer.Owner().GetLayer()) || (main != camera && !camera->target))
            return false;
        // While a headset draws, the main camera is tested with the wider field of the eyes, or
        // things at the rim would count as hidden. Only bounds are tested, so a renderer behind a
        // wall still counts as seen.
        const View view{.pose = {camera->Owner().Position(), camera->Owner().Rotation()},
                        .projection = inHeadset && main == camera
                                          ? PerspectiveProjection(headsetField, camera->nearClip, camera->farClip)
                                          : camera->Projection(camera->Aspect())};
        return Frustum(view.ViewProjection()).Touches(geometry.bounds);
    });
}

void Graphics::ReportVisibility() {
    std::erase(watched, nullptr);
    for (const Ref<Renderer>& renderer : std::vector(watched)) {  // A copy, since callbacks may watch more.
        // Checked again here because an earlier callback may have destroyed this renderer.
        if (renderer) Guarded(renderer.Get(), [&] { renderer->ReportVisibility(renderer->IsVisible()); });
    }
}

}  // namespace engine
