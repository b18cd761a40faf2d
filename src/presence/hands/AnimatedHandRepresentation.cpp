/*
 * Turns controller input into animator layers and parameters for one hand. `SetHandCommand` stores
 * the command after a first `AnalyseCommand`, and `OnFrame` hands the stored one to `ApplyCommand`
 * while the hand counts as visible. The layer indices are looked up on the first apply, so the
 * layer names have to be set before that.
 */
#include "presence/hands/AnimatedHandRepresentation.h"

namespace XR::Shared::SimpleHands {

void AnimatedHandRepresentation::Describe(Type<AnimatedHandRepresentation>& type) {
    type.Field("handMeshRenderer", &AnimatedHandRepresentation::handMeshRenderer);
    type.Field("handAnimator", &AnimatedHandRepresentation::handAnimator);
    type.Field("pinchAnimationParameter", &AnimatedHandRepresentation::pinchAnimationParameter);
    type.Field("flexAnimationParameter", &AnimatedHandRepresentation::flexAnimationParameter);
    type.Field("poseAnimationParameter", &AnimatedHandRepresentation::poseAnimationParameter);
    type.Field("pointAnimationLayer", &AnimatedHandRepresentation::pointAnimationLayer);
    type.Field("thumbAnimationLayer", &AnimatedHandRepresentation::thumbAnimationLayer);
    type.Field("maxGripToPinch", &AnimatedHandRepresentation::maxGripToPinch);
    type.Field("standIn", &AnimatedHandRepresentation::standIn);
    type.Operation("DisplayMesh", &AnimatedHandRepresentation::DisplayMesh);
}

void AnimatedHandRepresentation::OnCreate() {
    if (!handMeshRenderer) handMeshRenderer = GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
    if (!handAnimator) handAnimator = GetComponentInChildren<Animator>(Inactive::Include);
    // Parents are searched last, for a hand whose animator sits above it. Without any animator
    // `ApplyCommand` does nothing.
    if (!handAnimator) handAnimator = GetComponentInParent<Animator>(Inactive::Include);
}

void AnimatedHandRepresentation::OnFrame() {
    isVisible = (handMeshRenderer && handMeshRenderer->IsVisible()) || (standIn && standIn->IsVisible());
    if (isVisible) ApplyCommand(currentCommand);
}

void AnimatedHandRepresentation::DisplayMesh(bool shouldDisplay) {
    // Switches only the renderer. The component keeps running, so the fingers still move while
    // `standIn` is visible.
    if (handMeshRenderer) handMeshRenderer->SetEnabled(shouldDisplay);
}

bool AnimatedHandRepresentation::IsMeshDisplayed() const {
    return handMeshRenderer && handMeshRenderer->Enabled();
}

void AnimatedHandRepresentation::SetHandColor(Color color) {
    if (handMeshRenderer) handMeshRenderer->OwnMaterial()->SetColor(color);
}

void AnimatedHandRepresentation::SetHandMaterial(const engine::Shared<Material>& material) {
    if (handMeshRenderer) handMeshRenderer->SetSharedMaterial(material);
}

HandCommand AnimatedHandRepresentation::AnalyseCommand(HandCommand c) const {
    // A touched trigger maps 0..1 to 0.5..1. This has to come before the thumb test: a finger that
    // only rests gives 0.5, which is just enough to pinch.
    if (c.indexTouchedCommand == 1) c.triggerCommand = c.triggerCommand * 0.5f + 0.5f;
    if (c.thumbTouchedCommand == 1 && c.triggerCommand >= 0.5f && c.gripCommand < maxGripToPinch) {
        // `pinchCommand` runs backwards, with 0 as the closed pinch; `ApplyCommand` turns it round
        // again for the animator.
        c.pinchCommand = 1 - c.triggerCommand;
    }
    return c;
}

// The stored command was analysed once already; analysing it again here is how the hands have always looked.
void AnimatedHandRepresentation::ApplyCommand(HandCommand c) {
    if (!handAnimator) return;
    // Works on a copy; writing the result back to `currentCommand` would push the trigger closer
    // to 1 each frame. With index and thumb resting and the grip open, a raw trigger of 0 is
    // stored as 0.5 and becomes 0.75 here, so the animator gets a pinch of 0.75 and a point weight
    // of 0.25.
    c = AnalyseCommand(c);
    // The flag decides, not the index, so a name that was not found is not looked up again.
    if (!layerIndexFound) {
        pointAnimationLayerIndex = handAnimator->LayerIndex(pointAnimationLayer);
        thumbAnimationLayerIndex = handAnimator->LayerIndex(thumbAnimationLayer);
        layerIndexFound = true;
    }
    handAnimator->SetLayerWeight(pointAnimationLayerIndex, 1 - c.triggerCommand);
    handAnimator->SetLayerWeight(thumbAnimationLayerIndex, 1 - c.thumbTouchedCommand);
    handAnimator->SetFloat(flexAnimationParameter, c.gripCommand);
    handAnimator->SetFloat(pinchAnimationParameter, 1 - c.pinchCommand);
    handAnimator->SetInteger(poseAnimationParameter, c.poseCommand);
}

}  // namespace XR::Shared::SimpleHands
