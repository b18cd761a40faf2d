#pragma once

#include "engine/render/Texture.h"
#include "engine/render/frame/View.h"
#include "engine/scene/Component.h"

namespace engine {

/// Looks along its object's +z; the object's scale does not distort the picture. The main camera draws the screen and
/// the eyes of a headset. Any other enabled camera with a `target` draws into that before each picture.
///
/// Screen points are pixels and viewport points run from 0 to 1, both from the bottom left; their z is the distance in
/// front of the camera.
class Camera : public Component {
public:
    enum class Clear { Sky, Color };

    static void Describe(Type<Camera>& type);

    /// The camera enabled last among those tagged "MainCamera", or else among those without a target. May be empty.
    static Ref<Camera> Main();

    /// Draws into `target` now, even while disabled or inactive. Does nothing without a graphics device.
    void Render();
    /// Like `Render`, but put off until a picture is drawn or a render texture is read. Use it for repeated updates.
    void RequestRender();
    /// What the camera sees, without overlays. A clear image without a graphics device.
    Image Capture(int width, int height);

    /// Of the target, or else of the screen.
    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 Projection(float aspect) const;

    Vec3 WorldToViewport(Vec3 point) const;
    Vec3 ViewportToWorld(Vec3 point) const;
    Vec3 WorldToScreen(Vec3 point) const;
    Vec3 ScreenToWorld(Vec3 point) const;
    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vec2 point) const;
    Ray ScreenPointToRay(Vec2 point) const { return ViewportPointToRay(point / PixelSize()); }

    float fieldOfView = 60;  ///< Degrees from bottom to top.
    /// A picture narrower than this keeps the width that it would have at this aspect, and sees more from top to
    /// bottom instead, so that what fits across a wide window still fits across a narrow one. 0 keeps the height.
    float minAspect = 0;
    bool orthographic = false;
    float orthographicSize = 5;             ///< Half the height, in metres.
    float nearClip = 0.05f, farClip = 500;  ///< Metres.
    LayerMask cullingMask = LayerMask::all;
    Clear clear = Clear::Sky;
    Color background = Color::FromBytes(22, 25, 32);
    Shared<RenderTexture> target;

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Half the size of the picture at that distance, in metres.
    Vec2 HalfSizeAt(float distance, float aspect) const;
};

}  // namespace engine
