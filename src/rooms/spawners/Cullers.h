#pragma once

#include "engine/render/Camera.h"
#include "rooms/Prelude.h"

namespace engine::ui {
class Canvas;
}

namespace Orvane {

/// Switches the room's world canvases off while they are farther than `cullDistance` from the camera.
class CanvasCuller : public Component {
public:
    static void Describe(Type<CanvasCuller>& type);

    void EnableAllCanvases();

    float cullDistance = 50;              ///< Metres; one exactly that far stays on.
    float distanceUpdateInterval = 0.5f;  ///< Seconds.
    bool distanceCullingEnabled = true;
    std::vector<Ref<ui::Canvas>> allCanvases, canvasesWithinDistance;

private:
    void OnCreate() override;
    void Collect();
    Routine Cull();

    Ref<Camera> mainCamera;
    bool previousDistanceCullingEnabled = true;
};

/// Switches the room's media walls off while they are far away.
class MediaWallCuller : public Component {
public:
    static void Describe(Type<MediaWallCuller>& type);

    float cullDistance = 50;              ///< Metres.
    float distanceUpdateInterval = 0.5f;  ///< Seconds.
    std::vector<Ref<SceneObject>> allMediaWalls;

private:
    void OnCreate() override;
    void Collect();
    Routine Cull();

    Ref<Camera> mainCamera;
};

/// Switches the room's flat link buttons off while they are far away or out of view.
class UILinkButtonCuller : public Component {
public:
    static void Describe(Type<UILinkButtonCuller>& type);

    float cullDistance = 50;                 ///< Metres.
    float distanceUpdateInterval = 0.5f;     ///< Seconds.
    float visibilityUpdateInterval = 0.05f;  ///< Seconds.
    float viewportMargin = 0.2f;             ///< Of the view's width and height, beyond its edges.
    std::vector<Ref<SceneObject>> allUIButtons, linkButtonsWithinDistance;

private:
    void OnCreate() override;
    void Collect();
    Routine CullByDistance();
    Routine CullByView();
    bool InView(const SceneObject& button) const;

    Ref<Camera> mainCamera;
};

/// Points along its forward direction and shows information about what it rests on.
class InfoBeam : public Component {
public:
    static void Describe(Type<InfoBeam>& type);

    Ref<SceneObject> LaserBeamTransform, LaserBeam, LaserBeamDot;
    bool hideWhenNotAimingAtObject = false;
    LayerMask raycastLayerMask = LayerMask::all;

private:
    void OnFrame() override;

    float scale = 0;  ///< The last length, in metres.
};

}  // namespace Orvane
