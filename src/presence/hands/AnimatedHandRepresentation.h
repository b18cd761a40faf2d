#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "presence/rig/RigTypes.h"

namespace XR::Shared::SimpleHands {

using Rig::HandCommand;

/// Drives a skinned hand's animation from its hand command while some camera sees it; unseen, it keeps its pose. A
/// hand whose mesh is off because another model copies its fingers counts as seen while that model is.
class AnimatedHandRepresentation : public Component, public Rig::IHandRepresentation {
public:
    static void Describe(Type<AnimatedHandRepresentation>& type);

    void SetHandCommand(const HandCommand& command) override { currentCommand = AnalyseCommand(command); }
    SceneObject& HandObject() override { return Owner(); }
    void DisplayMesh(bool shouldDisplay) override;
    bool IsMeshDisplayed() const override;
    void SetHandColor(Color color) override;
    void SetHandMaterial(const engine::Shared<Material>& material) override;
    /// A resting index finger half bends; a resting thumb over a pressed trigger pinches.
    virtual HandCommand AnalyseCommand(HandCommand command) const;
    virtual void ApplyCommand(HandCommand command);

    HandCommand currentCommand;
    Ref<SkinnedMeshRenderer> handMeshRenderer;
    Ref<Animator> handAnimator;
    /// Shows this hand's pose in its place, such as an avatar that takes over its finger rotations.
    Ref<Renderer> standIn;
    std::string pinchAnimationParameter = "Pinch", flexAnimationParameter = "Flex", poseAnimationParameter = "Pose";
    std::string pointAnimationLayer = "Point Layer", thumbAnimationLayer = "Thumb Layer";
    float maxGripToPinch = 0.05f;  ///< 0..1.
    std::int32_t pointAnimationLayerIndex = -1, thumbAnimationLayerIndex = -1;
    bool layerIndexFound = false;
    bool isVisible = false;

private:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace XR::Shared::SimpleHands
