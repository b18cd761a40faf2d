/*
 * Keeps the local user's networked hand in step with controller gestures. OnStart finds the hand
 * component on the same object and the GestureController for the same side. On each late frame
 * OnLateFrame takes the hand's own command, lets Blend pull it towards a gesture pose, writes it
 * back and renders it. The values sent are stored as the start of the next frame's blend, so a
 * gesture change begins from what is currently shown.
 */
#include "presence/avatars/AvatarGestures.h"

#include "engine/scene/Search.h"
#include "interaction/controllers/GestureController.h"

namespace Orvane {

using Tavorin::GestureController;

void OrvaneGestureToAvatarController::Describe(Type<OrvaneGestureToAvatarController>& type) {
    type.Field("transitionDuration", &OrvaneGestureToAvatarController::transitionDuration);
}

void OrvaneGestureToAvatarController::OnStart() {
    for (const Ref<Component>& component : GetComponents<Component>())
        if (dynamic_cast<AvatarGestureHand*>(component.Get())) networkHand = component;
    if (const AvatarGestureHand* hand = Hand()) isRight = hand->IsRightHand();
    for (const Ref<GestureController>& gestures : FindAll<GestureController>(Inactive::Include)) {
        if (gestures->controller && gestures->controller->isRight() == isRight) {
            controller = gestures;
            break;
        }
    }
}

GestureCommand OrvaneGestureToAvatarController::Blend(const GestureCommand& old, const GestureCommand& own, int gesture,
                                                      float blend) {
    GestureCommand goal = own;
    // Only the goal differs between gestures. Pointing sets thumb and grip to 1 and index to 0,
    // while a flat hand sets only pinch to 1.
    if (gesture == int(GestureController::GESTURE::POINT)) goal = {1, 0, 1, 0, 0, 0};
    if (gesture == int(GestureController::GESTURE::FLAT_HAND)) goal = {0, 0, 0, 0, 1, 0};
    const auto ease = [blend](float from, float to) { return from + blend * (to - from); };
    return {ease(old.thumb, goal.thumb),     ease(old.index, goal.index), ease(old.grip, goal.grip),
            ease(old.trigger, goal.trigger), ease(old.pinch, goal.pinch), goal.pose};
}

void OrvaneGestureToAvatarController::OnLateFrame() {
    AvatarGestureHand* hand = Hand();
    if (!controller || !hand || !hand->HasLocalHardwareHand()) return;
    const int gesture = int(controller->targetGesture);
    if (gesture != currentGesture) {
        transitionTime = 0;
        currentGesture = gesture;
    }
    float blend = 1;
    if (transitionTime < transitionDuration) {
        transitionTime += Time::Delta();
        // The start moves along with the output, so the easing is faster than linear. With 0.2 s
        // and frames of 0.05 s, blend is 0.25, 0.5, 0.75, 1, and a value going from 0 to 1 reads
        // 0.25, 0.625, 0.906, 1. A duration of zero skips this branch, so nothing is divided by
        // zero.
        blend = Clamp01(transitionTime / transitionDuration);
    }
    const GestureCommand command =
        Blend({thumbOld, indexOld, gripOld, triggerOld, pinchOld, 0}, hand->ReadHandCommand(), gesture, blend);
    hand->WriteHandCommand(command);
    thumbOld = command.thumb;
    indexOld = command.index;
    gripOld = command.grip;
    triggerOld = command.trigger;
    pinchOld = command.pinch;
    hand->RenderHand();
}

}  // namespace Orvane
