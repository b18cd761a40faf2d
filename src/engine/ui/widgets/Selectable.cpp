/*
 * Gathers pointer, focus and interactability into one state and fades the control's look towards
 * it. Event handlers update the flags and call `RefreshState`, which only records the state to
 * show; `Poll` then does the blending and tints `targetGraphic`. `Select` and `Deselect` ask the
 * event system for a change of focus, while `selected` itself changes in `SetFocus`.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/scene/Search.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/pointer/EventSystem.h"

namespace engine::ui {

void Selectable::Describe(Type<Selectable>& type) {
    type.Base<Element>();
    type.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("normalColor", &Selectable::normalColor);
    type.Field("highlightedColor", &Selectable::highlightedColor);
    type.Field("pressedColor", &Selectable::pressedColor);
    type.Field("selectedColor", &Selectable::selectedColor);
    type.Field("disabledColor", &Selectable::disabledColor);
    type.Field("disabledOpacity", &Selectable::disabledOpacity);
    type.Field("fadeDuration", &Selectable::fadeDuration);
    type.Field("OnSelected", &Selectable::OnSelected);
    type.Field("OnDeselected", &Selectable::OnDeselected);
    type.Operation("SetInteractable", &Selectable::SetInteractable);
    type.Operation("Select", &Selectable::Select);
}

void Selectable::SetInteractable(bool value) {
    if (std::exchange(interactable, value) == value) return;
    // The focus is given up before the look is refreshed, so a disabled control does not keep the
    // keyboard.
    if (!value) Deselect();
    RefreshState();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // One enabled group above that is not interactable is enough to block the control; a group
    // that is itself disabled has no say.
    return std::ranges::none_of(GetComponentsInParent<Group>(),
                                [](const Ref<Group>& group) { return group->Enabled() && !group->Interactable(); });
}

SelectionState Selectable::State() const {
    // The order is the priority: a focused control under the pointer is Highlighted, and only its
    // ring still tells of the focus.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (!hovering.empty()) return SelectionState::Highlighted;
    return selected ? SelectionState::Selected : SelectionState::Normal;
}

void Selectable::Select() {
    if (const auto system = EventSystem::Current()) system->SetSelected(this);
}

void Selectable::Deselect() {
    if (!selected) return;
    // The focus may be held by a system that is not the current one, or is inactive, so all are
    // asked.
    for (const Ref<EventSystem>& system : FindAll<EventSystem>(Inactive::Include)) {
        if (system->Selected() == this) system->SetSelected({});
    }
}

void Selectable::SetFocus(bool value, bool byKeyboard) {
    // Stored before the early return, so a control that is already selected can gain or lose its
    // ring without raising events.
    focusByKeyboard = byKeyboard;
    if (std::exchange(selected, value) == value) return;
    RefreshState();
    value ? OnSelect() : OnDeselect();
}

void Selectable::OnPointerEnter(const PointerEvent& event) {
    // One entry per pointer, so the control stays highlighted until the last of them leaves.
    hovering.push_back(event.pointerId);
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEvent& event) {
    std::erase(hovering, event.pointerId);
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEvent& event) {
    if (event.button == MouseButton::Left) pressed = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent& event) {
    if (event.button == MouseButton::Left) pressed = false;
    RefreshState();
}

void Selectable::OnKeystroke(const Keystroke& stroke) {
    // After a click these keys belong to the application again.
    if (!focusByKeyboard) return;
    if (stroke.key == Key::Return || stroke.key == Key::KeypadEnter || stroke.key == Key::Space) OnSubmit();
    if (stroke.key == Key::Escape) Deselect();
}

void Selectable::OnEnable() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
    // Instant, so a control that appears does not fade in from an earlier state.
    DoStateTransition(State(), true);
}

void Selectable::OnDisable() {
    // Forgets the pointers and the press, so it does not come back highlighted or pressed.
    hovering.clear();
    pressed = false;
    Deselect();
}

void Selectable::RefreshState() {
    if (IsActiveAndEnabled()) DoStateTransition(State(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    shownState = state;
    // Without a start time the next `Poll` begins at its goal instead of blending.
    if (instant) fadeStart.reset();
}

Selectable::Look Selectable::LookOf(SelectionState state) const {
    const auto tint = [&](const std::optional<Ink>& ink) { return ink.value_or(NormalColor()).Resolve(); };
    const Color none = Color::white.WithAlpha(0), light{0.75f, 0.82f, 1, 0.13f};
    switch (state) {
    // A colour set for the state replaces the veil; otherwise the normal colour is kept and
    // lightened here, or darkened when pressed.
    case SelectionState::Highlighted: return {tint(highlightedColor), highlightedColor ? none : light};
    case SelectionState::Pressed: return {tint(pressedColor), pressedColor ? none : Color::black.WithAlpha(0.25f)};
    case SelectionState::Selected: return {tint(selectedColor), none};
    case SelectionState::Disabled: return {tint(disabledColor), none, disabledOpacity};
    default: return {tint({}), none};
    }
}

void Selectable::Poll() {
    const Look goal = LookOf(shownState);
    if (!fadeStart || goal != fadeTo) {
        // Starts from what is on screen, so a fade that is interrupted turns round without a jump.
        fadeFrom = fadeStart ? look : goal;
        fadeTo = goal;
        fadeStart = Time::RealNow();
    }
    Look now = fadeTo;
    // Halfway through, 0.05 of 0.1 seconds, t is 0.5. A duration of 0 gives infinity or NaN,
    // neither of which is below 1, so the goal shows at once.
    if (const float t = float(Time::RealNow() - *fadeStart) / fadeDuration; t < 1 && fadeFrom != fadeTo) {
        now = {Blend(fadeFrom.tint, now.tint, t), Blend(fadeFrom.veil, now.veil, t),
               Lerp(fadeFrom.opacity, now.opacity, t)};
    }
    Watch(look, now, Change::Look);
    Watch(ringShown, ShowsFocus(), Change::Look);

    if (tinted != targetGraphic) {
        // The graphic that is no longer the target gets its neutral look back, or it would keep
        // the last tint.
        if (tinted) tinted->ShowState(Color::white, Color::clear);
        tinted = targetGraphic;
        Invalidate(Change::Look);
    }
    if (tinted) tinted->ShowState(look.tint, look.veil);
}

void Selectable::PaintOnTop(Painter& painter, Vec2 size) {
    if (!ringShown) return;
    // The ring follows the corners of the control's own image, which need not be `targetGraphic`.
    const Ref<Image> plate = GetComponent<Image>();
    painter.DrawPlate(Rect::Between({}, size),
                      {Color::clear, plate ? plate->radius : 8, 2, Ink(Role::AccentText).Resolve()});
}

}  // namespace engine::ui
