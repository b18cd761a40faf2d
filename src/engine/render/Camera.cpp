/*
 * Converts points between world, viewport and screen, and has a camera's picture drawn through the
 * `Graphics` service. The projection and the conversions all take the picture's extent from
 * `HalfSizeAt`, so that picking agrees with what is drawn. Enabled cameras stand in a list in
 * `Graphics`, in the order of enabling, from which `Main` chooses. `RequestRender` only queues a
 * camera; `Graphics::BeginPicture` empties that queue.
 */
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"

namespace engine {

void Camera::Describe(Type<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("minAspect", &Camera::minAspect);
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("nearClip", &Camera::nearClip);
    type.Field("farClip", &Camera::farClip);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("clear", &Camera::clear);
    type.Field("background", &Camera::background);
    type.Field("target", &Camera::target);
    type.Operation("Render", &Camera::Render);
}

Ref<Camera> Camera::Main() {
    Camera *tagged = nullptr, *onScreen = nullptr;
    for (Camera* camera : Service<Graphics>().cameras) {
        if (camera->Owner().Tag() == "MainCamera") tagged = camera;
        if (!camera->target) onScreen = camera;
    }
    // A tagged camera wins even if it has a target.
    return tagged ? tagged : onScreen;
}

void Camera::Render() {
    if (!target) throw Error("{} has no target to draw into", Label());
    RequestRender();
    // Draws everything queued so far, not just this camera. Without a device the request stays in
    // the queue.
    Service<Graphics>().BeginPicture();
}

void Camera::RequestRender() {
    auto& requested = Service<Graphics>().requested;
    // Drops an earlier request by this camera, so it is drawn once however often it asks, and
    // those of cameras that are gone.
    std::erase_if(requested, [this](const Ref<Camera>& camera) { return !camera || camera == this; });
    requested.emplace_back(this);
}

Image Camera::Capture(int width, int height) {
    const RenderTexture texture(width, height);
    Graphics& graphics = Service<Graphics>();
    if (graphics.BeginPicture()) graphics.DrawInto(*this, texture);
    return texture.Read();
}

Vec2 Camera::PixelSize() const {
    return target ? Vec2{static_cast<float>(target->Width()), static_cast<float>(target->Height())}
                  : Graphics::ScreenSize();
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Mat4 Camera::Projection(float aspect) const {
    // At distance 1 the half sizes are the tangents of the half angles, as the perspective needs
    // them; an orthographic size ignores the distance.
    const Vec2 half = HalfSizeAt(1, aspect);
    return orthographic ? OrthographicProjection({-half.x, -half.y, nearClip}, {half.x, half.y, farClip})
                        : PerspectiveProjection({-half.x, half.x, -half.y, half.y}, nearClip, farClip);
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
    const Vec3 local = Owner().Rotation().Inverse() * (point - Owner().Position());
    const Vec2 half = HalfSizeAt(local.z, Aspect());
    // In perspective the picture shrinks to nothing at the camera itself. Behind it both half
    // sizes turn negative, so points come out mirrored and only the negative z tells them apart.
    if (half.y == 0) return {};
    return {0.5f + local.x / half.x / 2, 0.5f + local.y / half.y / 2, local.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    const Vec2 half = HalfSizeAt(point.z, Aspect());
    return Owner().Position() +
           Owner().Rotation() * Vec3{(2 * point.x - 1) * half.x, (2 * point.y - 1) * half.y, point.z};
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
    return WorldToViewport(point) * Vec3{PixelSize().x, PixelSize().y, 1};
}

Vec3 Camera::ScreenToWorld(Vec3 point) const {
    return ViewportToWorld(point / Vec3{PixelSize().x, PixelSize().y, 1});
}

Ray Camera::ViewportPointToRay(Vec2 point) const {
    // Sideways metres per metre forward: viewport 0.5 gives 0 and 1 gives the full half size.
    // Orthographic rays are parallel.
    const Vec2 slope = orthographic ? Vec2() : (point * 2 - Vec2{1, 1}) * HalfSizeAt(1, Aspect());
    return {ViewportToWorld({point.x, point.y, nearClip}), Owner().Rotation() * Vec3{slope.x, slope.y, 1}.Normalized()};
}

void Camera::OnEnable() {
    Service<Graphics>().cameras.push_back(this);
}

void Camera::OnDisable() {
    // The list holds raw pointers, so a camera must leave it before it goes away.
    std::erase(Service<Graphics>().cameras, this);
}

Vec2 Camera::HalfSizeAt(float distance, float aspect) const {
    // The clamp keeps the tangent positive and finite.
    float height = orthographic ? orthographicSize : distance * std::tan(Radians(Clamp(fieldOfView, 0.01f, 179)) / 2);
    // With `minAspect` 1.6 and an aspect of 0.8 the height doubles, so the width is 2 * 0.8 = 1.6
    // times the old height, just as at 1.6.
    if (aspect > 0 && aspect < minAspect) height *= minAspect / aspect;
    return {height * aspect, height};
}

}  // namespace engine
