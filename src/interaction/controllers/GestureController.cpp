/*
 * Turns a requested gesture into animator weights and lets trigger volumes make the requests. A
 * zone repeats its request while a hand stays inside, and each request renews a short timer; once
 * it runs out, the hand's frame update goes back to idle, so leaving a zone needs no message. The
 * same update reads how far the trigger or grip is pulled, which closes the idle hand.
 */
#include "interaction/controllers/GestureController.h"

#include "engine/anim/Animator.h"
#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

void GestureController::Describe(Type<GestureController>& type) {
    type.Field("animator", &GestureController::animator);
    type.Field("controller", &GestureController::controller);
    type.Field("avatarGestureContoller", &GestureController::avatarGestureContoller);
    type.Field("closeFactor", &GestureController::closeFactor);
    type.Field("pointCursor", &GestureController::pointCursor);
    type.Operation("SetGesture", &GestureController::SetGesture);
}

void GestureController::OnStart() {
    FindIfUnset(controller, LookIn::Parents);
}

void GestureController::SetGesture(GESTURE gesture) {
    // The blend clock restarts only on a change of gesture. A zone asks again in each physics
    // step, and restarting it each time would hold the blend near its beginning.
    if (std::exchange(targetGesture, gesture) != gesture) setGestureTime = Time::Now();
    setGestureTimeLastRetrigger = Time::Now();
    if (avatarGestureContoller) avatarGestureContoller->SetGesture(gesture);
}

void GestureController::OnFrame() {
    if (controller) grabValue = Closure();
    if (pointCursor) pointCursor->SetActive(targetGesture == GESTURE::POINT);
    if (!animator) return;
    // The fallback goes through `SetGesture`, so that the blend clock restarts and the avatar's
    // hand is told as well.
    if (targetGesture != GESTURE::IDLE && Time::Now() > setGestureTimeLastRetrigger + FALLBACK_DELAY) {
        SetGesture(GESTURE::IDLE);
    }
    Blend();
}

// A hand that holds by one button closes its fingers with the other.
float GestureController::Closure() const {
    using enum BaseGrabbable::INTERACTIONBUTTON;
    const auto& held = controller->grabbedBaseGrabbable;
    if (held && held->grabButton == Trigger) return controller->GripValue();
    if (held && held->grabButton == Grip) return controller->TriggerValue();
    return std::max(controller->TriggerValue(), controller->GripValue());
}

void GestureController::Blend() {
    static constexpr std::pair<GESTURE, std::string_view> poses[]{{GESTURE::POINT, "Point"},
                                                                  {GESTURE::GRAB, "Grab"},
                                                                  {GESTURE::FLIP_SWITCH, "FlipSwitch"},
                                                                  {GESTURE::FLAT_HAND, "Flat"}};
    // A blend lasts half a second: 0.25 s after the change, progress is 0.5. Each frame starts
    // from the weight that the animator has now, so a gesture that interrupts another goes on from
    // the pose reached.
    const auto progress = static_cast<float>(Time::Now() - setGestureTime) * 2;
    if (progress > 1) currentGesture = targetGesture;
    float total = 0;
    for (const auto& [gesture, parameter] : poses) {
        float weight = SmoothStep(animator->GetFloat(parameter), gesture == targetGesture ? 1 : 0, progress);
        // At idle the grab weight follows the fingers directly instead of blending: with a factor
        // of 0.5 and a trigger at 0.8 it is 0.4, which leaves 0.6 for "Idle" once the other
        // weights are zero.
        if (gesture == GESTURE::GRAB && targetGesture == GESTURE::IDLE) weight = closeFactor * grabValue;
        animator->SetFloat(parameter, weight);
        total += weight;
    }
    // Idle takes what the other weights leave, so that all five add up to one.
    animator->SetFloat("Idle", 1 - total);
}

void GestureZone::Describe(Type<GestureZone>& type) {
    type.Field("gesture", &GestureZone::gesture);
    type.Field("enableOnlyWithIndexFinger", &GestureZone::enableOnlyWithIndexFinger);
}

void GestureZone::OnCreate() {
    const Layer ignored = Layer::Named("Ignore Raycast");
    if (Owner().GetLayer() == ignored) return;
    Log::Warning(this,
                 "Setting GestureZone {} to layer Ignore Raycast, so that it doesn't occlude Interactables for the "
                 "Mouse Controller. Set layer in Inspector to avoid this Warning.",
                 Name());
    Owner().SetLayer(ignored);
}

void GestureZone::OnTriggerStay(Collider& other) {
    if (!IsActiveAndEnabled()) return;
    if (enableOnlyWithIndexFinger && other.Owner().Tag() != TagData::indexFingerTag) return;
    const auto hand = HandOf(other);
    if (!hand) return;
    gestureController = hand;
    const auto controller = hand->GetComponentInParent<TOV_Controller>();
    // A hand that holds something gets no request. Its last gesture therefore runs out, and the
    // idle pose follows the button that it does not hold with.
    if (!controller || !controller->grabbedBaseGrabbable) hand->SetGesture(gesture);
}

void GestureZone::OnTriggerExit(Collider& other) {
    std::erase_if(visitors, [&](const Visitor& visitor) { return visitor.collider == other.Id(); });
}

Ref<GestureController> GestureZone::HandOf(const Collider& other) {
    SceneObject& root = other.Owner().Root();
    auto known = std::ranges::find(visitors, other.Id(), &Visitor::collider);
    // A stored answer holds while the collider is under the same root and that tree's revision is
    // unchanged. A null hand is stored too, which spares scenery the repeated search.
    if (known != visitors.end() && known->root.Get() == &root && known->revision == root.TreeRevision())
        return known->hand;
    if (known == visitors.end()) {
        // Dropping the whole list is harmless to those still inside: their next contact enters
        // them again at the cost of one search.
        if (visitors.size() >= maxVisitors) visitors.clear();
        known = visitors.insert(visitors.end(), {.collider = other.Id()});
    }
    *known = {other.Id(), root, root.TreeRevision(), other.GetComponentInParent<GestureController>()};
    return known->hand;
}

void GestureZone::OnDestroy() {
    // Sends the hand last seen here to idle at once instead of waiting for its timer.
    if (gestureController) gestureController->SetGesture(GestureController::GESTURE::IDLE);
}

}  // namespace Tavorin
