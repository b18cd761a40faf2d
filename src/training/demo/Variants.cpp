/*
 * Narrows an outline to its own object's renderer on request, and drives a push button from the
 * colliders that touch it. A hand is registered once it is seen farther out than the button's
 * current height, and the sprite's position is then updated while it stays in the trigger. When
 * the last registered collider leaves, the button returns to rest. `registeredColliders` and
 * `isClicked` carry the state between these callbacks.
 */
#include "training/demo/Variants.h"

#include "interaction/controllers/TOV_Controller.h"

namespace Orvane::Demo {

void OutlineWithoutChildrenFix::Describe(Type<OutlineWithoutChildrenFix>& type) {
    type.Base<Outline>();
    type.Field("outlineChildren", &OutlineWithoutChildrenFix::outlineChildren);
}

std::vector<Ref<Renderer>> OutlineWithoutChildrenFix::FindRenderers() const {
    if (outlineChildren) return Outline::FindRenderers();
    if (const auto own = GetComponent<Renderer>()) return {own};
    return {};
}

void VRButtonFixForSpriteChanging::Describe(Type<VRButtonFixForSpriteChanging>& type) {
    type.Base<VRButton>();
}

void VRButtonFixForSpriteChanging::OnCreate() {
    VRButton::OnCreate();
    // Swapping needs both pictures; with one missing the flag stays false.
    useSpriteSwap = defaultSprite && clickedSprite;
}

void VRButtonFixForSpriteChanging::SetupCollider() {
    const float scale = touchSpriteTransform ? touchSpriteTransform->WorldScale().z : 1;
    if (!bgSprite || !boxCollider || scale <= 0) return;
    boxCollider->SetTrigger(true);
    // Centre and depth together span z from -2 * maxButtonHeight to the overpress distance,
    // divided by the world scale because collider units are local. With height 0.02, overpress
    // 0.01 and scale 0.5 the centre is -0.03 and the depth 0.1: from -0.08 to 0.02.
    boxCollider->SetCenter({0, 0, (MinOverpressDistance() * 0.5f - maxButtonHeight) / scale});
    boxCollider->SetSize({bgSprite->size.x, bgSprite->size.y, (2 * maxButtonHeight + MinOverpressDistance()) / scale});
}

void VRButtonFixForSpriteChanging::OnTriggerStay(Collider& other) {
    if (!Owner().ActiveInHierarchy() || !Interactable || !IsHand(other.Owner())) return;
    const bool isRegistered = std::ranges::find(registeredColliders, Ref(&other)) != registeredColliders.end();
    if (!isRegistered && CalculateShortestDistance(other) > CurrentButtonHeight()) {
        registeredColliders.emplace_back(other);
        positionUpdated = false;
        if (!isClicked && bgSprite) bgSprite->color = highlightColor;
        springBehaviourRoutine.Stop();
    }
    UpdateSpritePosition();
}

void VRButtonFixForSpriteChanging::OnBackedOff() {
    if (bgSprite) bgSprite->color = highlightColor;
    isClicked = false;
}

void VRButtonFixForSpriteChanging::OnTriggerExit(Collider& other) {
    if (!Owner().ActiveInHierarchy() || !Interactable) return;
    // Goes on only if a registered collider left and none remains: with two fingers in, the first
    // to leave changes nothing.
    if (std::erase(registeredColliders, Ref(&other)) == 0 || !registeredColliders.empty()) return;
    ToDefaultColorAndSprite();
    isClicked = false;
    springBehaviourRoutine.Stop();
    SpringBack();
}

void VRButtonFixForSpriteChanging::HandleClick(Collider& fingerColl) {
    if (const auto controller = fingerColl.GetComponentInParent<Tavorin::TOV_Controller>())
        controller->TriggerHapticPulse(1000, 0.1f);
    HandleClick();
}

void VRButtonFixForSpriteChanging::HandleClick() {
    isClicked = true;
    OnClick.Raise();
    ToClickedColorAndSprite();
    if (ownAS && ownAS->clip) ownAS->Play();
}

void VRButtonFixForSpriteChanging::OnMouseDown() {
    // A button that is switched off ignores the mouse as it ignores the hand.
    if (!Interactable || UIhit()) return;
    Log::Info("OnMouseDown {}", Name());
    OnClick.Raise();
}

}  // namespace Orvane::Demo
