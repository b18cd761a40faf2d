#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/xr/Headset.h"

namespace engine {
class LineRenderer;
}

namespace engine::ui {

/// What points at world canvases, flat or curved: `Service<PointerInput>()`. Screen canvases always take the mouse.
class PointerInput {
public:
    enum class Method { Mouse, Ray };

    /// Call it every frame; a ray that is not renewed goes away.
    void SetRay(const Ray& value);
    std::optional<Ray> CurrentRay() const;

    Method method = Method::Mouse;
    bool rayPressed = false;
    /// Gives the events of rays and fingers their screen position; without one the main camera does.
    Ref<Camera> eventCamera;

private:
    std::optional<Ray> ray;
    std::uint64_t rayFrame = 0;
};

/// While VR runs, points along its object's +z and clicks with that hand's trigger. For scenes without a rig of their
/// own.
class HandRay final : public Component {
public:
    static void Describe(Type<HandRay>& type);

    HandSide hand = HandSide::Right;

private:
    void OnFrame() override;
};

/// Draws the controller ray from its object, along its +z, to the world canvas that the ray points at. It is hidden
/// while the ray points at no canvas, so that it never stands in the way of the teleport arc or a grab.
class PointerBeam final : public Component {
public:
    static void Describe(Type<PointerBeam>& type);

    float width = 0.004f;  ///< Metres.
    Color nearColor{0.55f, 0.78f, 1, 1}, farColor{0.93f, 0.97f, 1, 1};

private:
    void OnCreate() override;
    void OnLateFrame() override;

    Ref<LineRenderer> line;
};

/// Its object's origin presses the world canvases that it pokes from the front.
class FingerTip final : public Component {
public:
    static constexpr float reach = 0.06f;  ///< Metres before and behind a canvas in which the finger counts.
};

/// On a camera: lets the mouse and the ray send their events to colliders too.
class ObjectPicker final : public Component {
public:
    static void Describe(Type<ObjectPicker>& type);

    LayerMask layers = LayerMask::all;
};

}  // namespace engine::ui
