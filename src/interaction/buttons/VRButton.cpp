/*
 * Runs a flat button whose touch sprite floats in front of its background and follows the nearest
 * finger down, with a click when the height reaches 0. OnTriggerStay registers colliders,
 * UpdateSpritePosition takes the height from them, and OnTriggerExit starts the spring once the
 * last has gone. The mouse uses no colliders list: hovering sets a fixed height, and a press goes
 * to 0 and springs back. isClicked holds off a second touch click, and the hover look, until the
 * sprite has backed off.
 */
#include "interaction/buttons/VRButton.h"

#include "engine/ui/pointer/EventSystem.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Tavorin {

namespace {

// Climbs towards the root, so a collider deep below a tagged hand still counts.
bool IsAtOrBelowTag(const SceneObject& object, std::string_view tag) {
    return object.Tag() == tag || (object.Parent() && IsAtOrBelowTag(*object.Parent(), tag));
}

}  // namespace

void VRButton::Describe(Type<VRButton>& type) {
    type.Requires<BoxCollider>();
    type.Field("Interactable", &VRButton::Interactable).Header("General Settings");
    type.Field("touchSpriteRenderer", &VRButton::touchSpriteRenderer);
    type.Field("useSpriteSwap", &VRButton::useSpriteSwap);
    type.Field("defaultSprite", &VRButton::defaultSprite);
    type.Field("clickedSprite", &VRButton::clickedSprite);
    type.Field("maxButtonHeight", &VRButton::maxButtonHeight);
    type.Field("indexFingerOnly", &VRButton::indexFingerOnly);
    type.Field("playAudioSource", &VRButton::playAudioSource);
    type.Field("defaultColor", &VRButton::defaultColor).Header("Colors");
    type.Field("highlightColor", &VRButton::highlightColor);
    type.Field("clickedColor", &VRButton::clickedColor);
    type.Field("disabledColor", &VRButton::disabledColor);
    type.Field("OnClick", &VRButton::OnClick).Header("Event");
    type.Field("mouseOverButtonHeightFactor", &VRButton::mouseOverButtonHeightFactor);
    type.Operation("SetIsInteractable", &VRButton::SetIsInteractable);
    // The lambda picks the HandleClick without a collider, since the bare name is ambiguous
    // between the two overloads.
    type.Operation("HandleClick", +[](VRButton& self) { self.HandleClick(); });
}

void VRButton::OnCreate() {
    bgSprite = GetComponent<SpriteRenderer>();
    if (touchSpriteRenderer) touchSpriteTransform = touchSpriteRenderer->Owner();
    boxCollider = GetComponent<BoxCollider>();
    ownAS = GetComponentInParent<AudioSource>();
    SetCurrentButtonHeight(maxButtonHeight);
    // Both sprites are needed, or Show would swap in an empty one.
    if (!defaultSprite || !clickedSprite) useSpriteSwap = false;
}

void VRButton::OnEnable() {
    // Passes the present value again to bring back the look that OnDisable took away.
    InteractabilityChanged(Interactable);
}

void VRButton::OnDisable() {
    isClicked = false;
    StopAllRoutines();
    registeredColliders.clear();
    ToDisabledColorAndSprite();
}

void VRButton::SetupCollider() {
    const Vec2 size = bgSprite->size;
    boxCollider->SetTrigger(true);
    // The box is centred on the raised sprite. With a height of 0.02, and if the overpress
    // distance were 0.03, it would span z from -0.045 to 0.005, reaching in front of the sprite
    // and behind the background.
    boxCollider->SetCenter({0, 0, -maxButtonHeight});
    boxCollider->SetSize({size.x, size.y, maxButtonHeight + MinOverpressDistance()});
}

void VRButton::InteractabilityChanged(bool value) {
    Interactable = value;
    springBehaviourRoutine.Stop();
    isClicked = false;
    value ? ToDefaultColorAndSprite() : ToDisabledColorAndSprite();
    MoveTo(value ? maxButtonHeight : 0);
}

void VRButton::Show(Color color, const Shared<Texture>& sprite) {
    if (bgSprite) bgSprite->color = color;
    if (useSpriteSwap && touchSpriteRenderer) touchSpriteRenderer->sprite = sprite;
}

void VRButton::MoveTo(float height) {
    SetCurrentButtonHeight(height);
    ChangeTouchSpritePosition(currentButtonHeight);
}

void VRButton::ChangeTouchSpritePosition(float distanceFromBG) {
    if (!touchSpriteTransform) return;
    const float scale = touchSpriteTransform->WorldScale().z;
    if (scale <= 0) return;
    // Negative z is the front. Dividing by the scale keeps the height in world units: 0.02 at a
    // scale of 0.5 gives z -0.04. The check above keeps a scale of 0 out of the division.
    touchSpriteTransform->SetLocalPosition(
        touchSpriteTransform->LocalPosition().WithZ(-Clamp01(distanceFromBG) / scale));
}

bool VRButton::IsHand(const SceneObject& object) const {
    return IsAtOrBelowTag(object, TagData::handTag);
}

bool VRButton::IsIndexFinger(const SceneObject& object) const {
    return IsAtOrBelowTag(object, TagData::indexFingerTag);
}

// Takes the point of the button's plane nearest to the middle of the collider, then the collider's
// point nearest to that, and measures from there to the plane.
float VRButton::CalculateShortestDistance(Collider& fingerTipColl) const {
    const Plane front = Plane::Through(Owner().Position(), -Owner().Forward());
    return front.DistanceTo(fingerTipColl.ClosestPoint(front.ClosestPoint(fingerTipColl.WorldBounds().center)));
}

void VRButton::OnTriggerStay(Collider& other) {
    if (!Interactable || !(indexFingerOnly ? IsIndexFinger(other.Owner()) : IsHand(other.Owner()))) return;
    const bool isRegistered = std::ranges::find(registeredColliders, Ref(&other)) != registeredColliders.end();
    // A collider must first be seen above the sprite. At a height of 0.02 one at 0.025 is
    // registered, while one that slips in from the side at 0.01 cannot press.
    if (!isRegistered && CalculateShortestDistance(other) > currentButtonHeight) {
        registeredColliders.emplace_back(other);
        positionUpdated = false;
        springBehaviourRoutine.Stop();
    }
    UpdateSpritePosition();
}

void VRButton::UpdateSpritePosition() {
    if (std::exchange(positionUpdated, true)) return;
    // Destroyed and inactive colliders go first because distanceOf dereferences each one, and min
    // must not get an empty list.
    std::erase_if(registeredColliders, [](const Ref<Collider>& each) { return !each || !each->IsActiveAndEnabled(); });
    if (registeredColliders.empty()) return;
    const auto distanceOf = [this](const Ref<Collider>& each) { return CalculateShortestDistance(*each); };
    const Ref<Collider> nearest = std::ranges::min(registeredColliders, {}, distanceOf);
    MoveTo(distanceOf(nearest));
    // Between 0 and a tenth of the full height nothing changes, so a trembling finger does not
    // click twice. With a height of 0.02 it has to back off to 0.002 first.
    if (currentButtonHeight == 0 && !isClicked) {
        HandleClick(*nearest);
    } else if (currentButtonHeight >= maxButtonHeight / 10) {
        OnBackedOff();
    }
}

void VRButton::OnBackedOff() {
    currentButtonHeight < maxButtonHeight ? ToHightlighColorAndSprite() : ToDefaultColorAndSprite();
    isClicked = false;
}

void VRButton::OnTriggerExit(Collider& other) {
    if (std::erase(registeredColliders, Ref(&other)) == 0 || !registeredColliders.empty() || !Interactable) return;
    ToDefaultColorAndSprite();
    isClicked = false;
    // SpringBack does nothing while a spring is running, so the old one is stopped to start
    // afresh.
    springBehaviourRoutine.Stop();
    SpringBack();
}

void VRButton::HandleClick(Collider& fingerColl) {
    if (const auto controller = fingerColl.GetComponentInParent<TOV_Controller>())
        controller->TriggerHapticPulse(1000, 0.1f);
    HandleClick();
}

// Does not look at Interactable; the touch and mouse paths test it before they call. OnClick comes
// last, so the clicked look cannot cover that of a button which a handler has just disabled.
void VRButton::HandleClick() {
    isClicked = true;
    ToClickedColorAndSprite();
    if (playAudioSource && ownAS) ownAS->Play();
    OnClick.Raise();
}

void VRButton::SpringBack() {
    if (!Interactable || springBehaviourRoutine.IsRunning() || !Owner().ActiveInHierarchy()) return;
    springBehaviourRoutine = StartRoutine(SpringBehaviourRoutine());
}

Routine VRButton::SpringBehaviourRoutine() {
    while (currentButtonHeight < maxButtonHeight) {
        // Rises by 2 pi full heights a second, so the way from 0 takes about 0.16 seconds whatever
        // maxButtonHeight is.
        MoveTo(currentButtonHeight + maxButtonHeight * Time::Delta() * 2 * pi);
        co_await NextFrame();
    }
    ToDefaultColorAndSprite();
    isClicked = false;
}

bool VRButton::UIhit() const {
    return ui::EventSystem::IsMouseOverUi();
}

void VRButton::OnMouseDown() {
    if (!Interactable || UIhit()) return;
    Log::Info("OnMouseDown {}", Name());
    MoveTo(0);
    HandleClick();
    // Tests Interactable again, as a handler of OnClick may have changed it.
    SpringBack();
}

void VRButton::OnMouseOver() {
    // Interface in front of the button counts as the pointer having left. Repeated calls are
    // harmless to the motion, as SpringBack lets a running spring go on.
    UIhit() ? OnMouseExit() : ShowHover();
}

void VRButton::OnMouseExit() {
    SpringBack();
}

void VRButton::ShowHover() {
    // Without the isClicked test, hovering would stop the spring that follows a click. The routine
    // clears the flag at its end, and the hover height can then return.
    if (!Interactable || isClicked) return;
    springBehaviourRoutine.Stop();
    MoveTo(mouseOverButtonHeightFactor * maxButtonHeight);
    ToHightlighColorAndSprite();
}

}  // namespace Tavorin
