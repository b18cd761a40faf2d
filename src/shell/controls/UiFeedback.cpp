/*
 * Gives buttons and toggles sound, a controller pulse and an event for each change of visual
 * state, and animates the scale of elements. A control looks up the shared settings and its canvas
 * once at start. After that, its visual transitions go through Enter, which drops repeats, raises
 * the matching event and passes hover and press feedback on to the settings object. Release
 * feedback takes a separate path, from a completed click or a changed toggle value. The scale
 * animation stands apart and shares nothing with the controls but the file.
 */
#include "shell/controls/UiFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Orvane {

namespace {

// Shared by the button and the toggle: both inherit these fields from UiStateEvents, so the member
// pointers are taken through T and the two types expose the same names.
template <class T>
void DescribeStates(Type<T>& type) {
    type.Field("uiRay", &T::uiRay);
    type.Field("onNormalState", &T::onNormalState);
    type.Field("onHighlightedState", &T::onHighlightedState);
    type.Field("onPressedState", &T::onPressedState);
    type.Field("onSelectedState", &T::onSelectedState);
    type.Field("onDisabledState", &T::onDisabledState);
}

}  // namespace

void Orvane_UI_Settings::Describe(Type<Orvane_UI_Settings>& type) {
    type.Field("audioSource_worldSpace", &Orvane_UI_Settings::audioSource_worldSpace);
    type.Field("audioSource_canvasSpace", &Orvane_UI_Settings::audioSource_canvasSpace);
    type.Field("pressedUpSound", &Orvane_UI_Settings::pressedUpSound);
    type.Field("pressedDownSound", &Orvane_UI_Settings::pressedDownSound);
    type.Field("hoverSound", &Orvane_UI_Settings::hoverSound);
    type.Field("pressedUpVolume", &Orvane_UI_Settings::pressedUpVolume);
    type.Field("pressedDownVolume", &Orvane_UI_Settings::pressedDownVolume);
    type.Field("hoverVolume", &Orvane_UI_Settings::hoverVolume);
    type.Field("pressedUpHapticStrength", &Orvane_UI_Settings::pressedUpHapticStrength);
    type.Field("pressedDownHapticStrength", &Orvane_UI_Settings::pressedDownHapticStrength);
    type.Field("hoverHapticStrength", &Orvane_UI_Settings::hoverHapticStrength);
    type.Field("uiRay", &Orvane_UI_Settings::uiRay);
}

void Orvane_UI_Settings::OnCreate() {
    if (instance()) {
        Owner().Destroy();
        // Leaving here keeps the first instance in place; going on would point the shared
        // reference at an object that is being destroyed.
        return;
    }
    instance() = this;
}

// The pulse and the sound are independent. A control without a clip still shakes the hand, and a
// missing ray or audio source silences only its own part.
void Orvane_UI_Settings::Feedback(const SceneObject& control, bool inWorld, std::uint16_t haptic,
                                  const Shared<AudioClip>& clip, float volume) const {
    if (uiRay) uiRay->TriggerHapticPulse(haptic, 0);
    if (!clip) return;
    const Ref<AudioSource> source = inWorld ? audioSource_worldSpace : audioSource_canvasSpace;
    if (!source) return;
    // One world source serves all controls, so it is moved to the control before playing. The
    // canvas source stays where it is.
    if (inWorld) source->Owner().SetPosition(control.Position());
    source->PlayOnce(clip, volume);
}

// Must run before feedback can be given. Until then settings is null, and a state change raises
// its event without sound or pulse.
void UiStateEvents::Prepare(const Component& control) {
    settings = Orvane_UI_Settings::instance();
    if (settings) uiRay = settings->uiRay;
    canvas = control.GetComponentInParent<ui::Canvas>(Inactive::Include);
}

void UiStateEvents::Give(const SceneObject& control, std::uint16_t haptic, const Shared<AudioClip>& clip,
                         float volume) const {
    if (!settings) return;
    // A control counts as in the world only when it has a parent canvas that is not on screen.
    // Without a canvas it uses the canvas-space source.
    settings->Feedback(control, canvas && !canvas->IsOnScreen(), haptic, clip, volume);
}

// The stored state starts as Normal, so a control whose first transition is to Normal raises
// nothing. Going Normal, Highlighted, Highlighted, Pressed raises two events: the second
// Highlighted returns false.
bool UiStateEvents::Enter(ui::SelectionState state, const SceneObject& control) {
    if (state == currentSelectionState) return false;
    // Stored before the event is raised, so a handler that causes the same transition again is
    // stopped by the check above.
    currentSelectionState = state;
    switch (state) {
    case ui::SelectionState::Normal: onNormalState.Raise(); break;
    case ui::SelectionState::Highlighted:
        onHighlightedState.Raise();
        if (settings) Give(control, settings->hoverHapticStrength, settings->hoverSound, settings->hoverVolume);
        break;
    case ui::SelectionState::Pressed:
        onPressedState.Raise();
        if (settings)
            Give(control, settings->pressedDownHapticStrength, settings->pressedDownSound, settings->pressedDownVolume);
        break;
    case ui::SelectionState::Selected: onSelectedState.Raise(); break;
    case ui::SelectionState::Disabled: onDisabledState.Raise(); break;
    }
    return true;
}

// Not part of Enter, because leaving the pressed state does not prove a click: the pointer may
// have been dragged off the control.
void UiStateEvents::Release(const SceneObject& control) const {
    if (settings) Give(control, settings->pressedUpHapticStrength, settings->pressedUpSound, settings->pressedUpVolume);
}

void Orvane_UI_Button::Describe(Type<Orvane_UI_Button>& type) {
    type.Base<ui::Button>();
    DescribeStates(type);
    type.Operation("Press", &Orvane_UI_Button::Press);
}

void Orvane_UI_Button::OnStart() {
    ui::Button::OnStart();
    Prepare(*this);
}

void Orvane_UI_Button::DoStateTransition(ui::SelectionState state, bool instant) {
    ui::Button::DoStateTransition(state, instant);
    // The base class has already applied the look, so handlers of the state events run after it.
    Enter(state, Owner());
}

void Orvane_UI_Button::OnPointerClick(const ui::PointerEvent& event) {
    if (event.button == MouseButton::Left) Press();
}

// Pointer clicks, submits and the "Press" operation all end here, so the check for an active,
// interactable control covers all three.
void Orvane_UI_Button::Press() {
    if (!Owner().ActiveInHierarchy() || !IsInteractable()) return;
    OnClick.Raise();
    Release(Owner());
}

void Orvane_UI_Button::OnSubmit() {
    Press();
    // Checked again because a click handler may have hidden or disabled the button, which then
    // must not be shown as pressed.
    if (!Owner().ActiveInHierarchy() || !IsInteractable()) return;
    DoStateTransition(ui::SelectionState::Pressed, false);
    StartRoutine(Submitted());
}

// After the press has shown, the control goes back to the state it is really in, not the pressed one that the
// submit forced on it.
Routine Orvane_UI_Button::Submitted() {
    co_await RealSeconds(fadeDuration);
    // The state is read after the wait, so a change during the fade, such as the pointer leaving,
    // is respected.
    DoStateTransition(State(), false);
}

void Orvane_UI_Toggle::Describe(Type<Orvane_UI_Toggle>& type) {
    type.Base<ui::Toggle>();
    DescribeStates(type);
    type.Field("OnValueChangedInverse", &Orvane_UI_Toggle::OnValueChangedInverse);
    type.Operation("OnToggleValueChanged", &Orvane_UI_Toggle::OnToggleValueChanged);
}

void Orvane_UI_Toggle::OnStart() {
    ui::Toggle::OnStart();
    Prepare(*this);
    // Release feedback hangs on the value change and not on the click, so pointer, submit and code
    // share one path.
    OnValueChanged.Subscribe(this, &Orvane_UI_Toggle::OnToggleValueChanged);
}

void Orvane_UI_Toggle::DoStateTransition(ui::SelectionState state, bool instant) {
    ui::Toggle::DoStateTransition(state, instant);
    Enter(state, Owner());
}

void Orvane_UI_Toggle::OnToggleValueChanged(bool isOn) {
    if (!settings) return;
    Release(Owner());
    OnValueChangedInverse.Raise(!isOn);
}

// Other mouse buttons are dropped before the base class can flip the value.
void Orvane_UI_Toggle::OnPointerClick(const ui::PointerEvent& event) {
    if (event.button == MouseButton::Left) ui::Toggle::OnPointerClick(event);
}

void Orvane_UI_Toggle::OnSubmit() {
    ui::Toggle::OnSubmit();
    // The value handlers have run by now and may have hidden or disabled the toggle.
    if (!Owner().ActiveInHierarchy() || !IsInteractable()) return;
    DoStateTransition(ui::SelectionState::Pressed, false);
    StartRoutine(Submitted());
}

Routine Orvane_UI_Toggle::Submitted() {
    co_await RealSeconds(fadeDuration);
    DoStateTransition(State(), false);
}

void Orvane_UI_ScaleAnimation::Describe(Type<Orvane_UI_ScaleAnimation>& type) {
    type.Field("animationTime", &Orvane_UI_ScaleAnimation::animationTime);
    type.Field("bigScale", &Orvane_UI_ScaleAnimation::bigScale);
    type.Field("smallScale", &Orvane_UI_ScaleAnimation::smallScale);
    type.Field("startScaledDown", &Orvane_UI_ScaleAnimation::startScaledDown);
    type.Field("scaleZ", &Orvane_UI_ScaleAnimation::scaleZ);
    type.Operation("ScaleUp", &Orvane_UI_ScaleAnimation::ScaleUp);
    type.Operation("ScaleDown", &Orvane_UI_ScaleAnimation::ScaleDown);
}

void Orvane_UI_ScaleAnimation::OnStart() {
    const float z = scaleZ ? smallScale / bigScale : Owner().LocalScale().z;
    small = {smallScale, smallScale, z};
    big = {bigScale, bigScale, z};
    if (startScaledDown) Owner().SetLocalScale(small);
}

void Orvane_UI_ScaleAnimation::ScaleUp() {
    // The limit applies to the squared distance, so 1e-10 means within 0.00001 of the target
    // scale.
    if ((Owner().LocalScale() - big).LengthSquared() < 1e-10f) return;
    StartRoutine(Animate(small, big));
}

void Orvane_UI_ScaleAnimation::ScaleDown() {
    if ((Owner().LocalScale() - small).LengthSquared() < 1e-10f) return;
    StartRoutine(Animate(big, small));
}

Routine Orvane_UI_ScaleAnimation::Animate(Vec3 from, Vec3 to) {
    // With an animationTime of zero the body never runs, so there is no division by zero and the
    // object jumps to its end scale.
    for (float elapsed = 0; elapsed < animationTime; elapsed += Time::Delta()) {
        const float t = elapsed / animationTime;
        // The cubic starts and ends slowly. At t = 0.25 it gives 0.1875 - 0.03125 = 0.15625, and
        // at t = 0.5 exactly 0.5.
        const Vec3 scale = Slerp(from, to, 3 * t * t - 2 * t * t * t);
        Owner().SetLocalScale({scale.x, scale.y, scaleZ ? scale.z : Owner().LocalScale().z});
        co_await NextFrame();
    }
    // The loop ends before t is set to 1, so the exact end scale is written here.
    Owner().SetLocalScale(to);
}

}  // namespace Orvane
