/*
 * Brings two kinds of press to one click: a finger in the trigger volume is left to the base
 * class, while any other UI pointer clicks at once through the handlers here. The volume takes its
 * size from the layout rectangle, one frame after the start. Pointer entry sets a flag, and the
 * frame update shows the hover state for as long as it stays set.
 */
#include "interaction/buttons/VRUIButton.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Box.h"

namespace Tavorin {

void VRUIButton::Describe(Type<VRUIButton>& type) {
    type.Base<VRButton>();
    type.Field("bgImage", &VRUIButton::bgImage);
    type.Field("touchSpriteImage", &VRUIButton::touchSpriteImage).Header("TouchBaseImage");
    type.Field("onPointerEnter", &VRUIButton::onPointerEnter);
    type.Field("onPointerExit", &VRUIButton::onPointerExit);
}

void VRUIButton::OnEnable() {
    FindIfUnset(bgImage, LookIn::Object);
    if (touchSpriteImage) touchSpriteTransform = touchSpriteImage->Owner();
    // A size of one on each axis counts as not yet fitted; any other size stays until the routine
    // begun at the start fits the box.
    if (boxCollider->Size() == Vec3::one) SetupCollider();
    InteractabilityChanged(Interactable);
}

Routine VRUIButton::FitColliderToLayout() {
    co_await NextFrame();
    SetupCollider();
}

void VRUIButton::SetupCollider() {
    boxCollider->SetTrigger(true);
    const auto box = GetComponent<ui::Box>();
    const float scale = Owner().WorldScale().z;
    if (!box || scale <= 0) return;
    const Rect area = box->LocalRect();
    // Collider sizes are local, so metres are divided by the scale. With a height of 0.1 and a
    // scale of 0.001 the centre lies at z -100 and the depth is (0.1 + 0.2) / 0.001 = 300. The
    // volume then runs from 0.25 m in front of the background to 0.05 m behind it.
    boxCollider->SetCenter({area.Center().x, area.Center().y, -maxButtonHeight / scale});
    boxCollider->SetSize({area.width, area.height, (maxButtonHeight + MinOverpressDistance()) / scale});
}

void VRUIButton::Show(Color color, const Shared<Texture>& sprite) {
    if (bgImage) bgImage->SetColor(color);
    if (useSpriteSwap && touchSpriteImage) touchSpriteImage->sprite = sprite;
}

void VRUIButton::InteractabilityChanged(bool value) {
    // Cleared first, or the next frame would show the hover state over the new colour. A pointer
    // that is still on the button has to enter again.
    isPointerOver = false;
    VRButton::InteractabilityChanged(value);
}

void VRUIButton::OnFrame() {
    if (isPointerOver) ShowHover();
}

// A finger presses it through the trigger volume; taking its pointer events as well would click twice.
void VRUIButton::OnPointerDown(const ui::PointerEvent& event) {
    if (!Interactable || event.kind == ui::PointerKind::Finger) return;
    Log::Info("OnMouseDown {}", Name());
    MoveTo(0);
    SpringBack();
    HandleClick();
}

void VRUIButton::OnPointerEnter(const ui::PointerEvent& event) {
    if (!Interactable || event.kind == ui::PointerKind::Finger) return;
    isPointerOver = true;
    onPointerEnter.Raise();
}

void VRUIButton::OnPointerExit(const ui::PointerEvent& event) {
    if (event.kind == ui::PointerKind::Finger) return;
    isPointerOver = false;
    if (!Interactable) return;
    SpringBack();
    onPointerExit.Raise();
}

}  // namespace Tavorin
