#pragma once

#include "engine/editor/Editor.h"
#include "engine/render/Camera.h"

namespace engine {

/// Moves, turns or scales the first selected object along the axis handle that the mouse drags. A click on an exposed
/// object selects it. The handles stay the same size on the screen.
class TransformHandles : public Component {
public:
    enum class Tool { Move, Rotate, Scale };

    static void Describe(Type<TransformHandles>& type);

    void SetTool(Tool value) { tool = value; }
    void UseMove() { tool = Tool::Move; }
    void UseRotate() { tool = Tool::Rotate; }
    void UseScale() { tool = Tool::Scale; }
    /// What dragging `along` a world axis by `amount` (metres at the object) makes of a pose and scale.
    static void Apply(Tool tool, Vec3 axis, float amount, SceneObject& object, const Pose& startPose, Vec3 startScale);

    Tool tool = Tool::Move;
    Ref<SceneObject> xAxis, yAxis, zAxis;  ///< Children with colliders on `handleLayers`.
    LayerMask handleLayers;
    Ref<Camera> camera;         ///< By default the main one.
    float screenShare = 0.15f;  ///< Of the view's height that the handles span.

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    Ref<Camera> View() const { return camera ? camera : Camera::Main(); }
    void BeginDrag(SceneObject& handle);
    void Drag();
    void PickObject(const Ray& ray);

    Ref<RuntimeEditor> editor;
    Ref<SceneObject> target;
    Vec3 axis;
    Vec2 startMouse;  ///< Pixels.
    Pose startPose;
    Vec3 startScale;  ///< Factors.
    bool dragging = false;
};

}  // namespace engine
