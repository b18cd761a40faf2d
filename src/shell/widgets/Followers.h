#pragma once

#include "engine/ui/pointer/Pointer.h"
#include "shell/Prelude.h"

namespace engine {
class Renderer;
}

// Objects that follow something: the camera, the pointer, the floor, or a clock of their own.

namespace Orvane {

/// Turns its front away from the camera, so that text on it reads the right way round.
class Billboard : public Component {
public:
    static void Describe(Type<Billboard>& type);

    bool keepVertical = false;

private:
    void OnFrame() override;
};

/// Turns an image step by step, like a loading indicator.
class TurnImage : public Component {
public:
    static void Describe(Type<TurnImage>& type);

    float stepInterval = 0.1f;  ///< Seconds.
    Vec3 turnStep;              ///< Euler degrees per step.
    bool rotate = true;
    double lastStepTime = 0;  ///< Seconds.

private:
    void OnFrame() override;
};

/// Drags its target with the pointer at the distance where the drag began.
class DragHandle : public Component, public ui::DragHandler {
public:
    static void Describe(Type<DragHandle>& type);

    void OnBeginDrag(const ui::PointerEvent& event) override;
    void OnDrag(const ui::PointerEvent& event) override;
    void OnEndDrag(const ui::PointerEvent& event) override;

    Ref<SceneObject> dragTarget;
    bool isDragging = false;
    float distance = 0;  ///< Metres from the camera.
    Vec3 startDist;      ///< From the point under the pointer to the target.
    SceneEvent<Ref<SceneObject>> OnDragStart;
    SceneEvent<> OnDragEnd;

private:
    static std::optional<Ray> RayThrough(const ui::PointerEvent& event);
};

/// A marker on the floor under an object, turning with it. It hides while the object is scaled to nothing.
class FloorProjection : public Component {
public:
    static void Describe(Type<FloorProjection>& type);

    Ref<SceneObject> referenceTransform;
    LayerMask floorLayers = Layer{0};
    float maxRaycastDistance = 5;                              ///< Metres.
    float heightOffset = 0;                                    ///< Metres.
    float positionLerpSpeed = 0.2f, rotationLerpSpeed = 0.2f;  ///< Fractions per frame.
    bool wasDisabled = false;

private:
    void OnStart() override;
    void OnLateFrame() override;
    void ShowMarker(bool shown);

    std::vector<Ref<Renderer>> renderers;
    Vec3 targetPosition;  ///< Metres, in the world.
    Quat targetRotation = Quat::identity;
};

}  // namespace Orvane
