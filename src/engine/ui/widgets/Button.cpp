/*
 * Turns a left click, a submit or a call of `Click` into one event, which is raised only while the
 * button is interactable.
 */
#include "engine/ui/widgets/Button.h"

namespace engine::ui {

void Button::Describe(Type<Button>& type) {
    type.Base<Selectable>();
    type.Field("OnClick", &Button::OnClick);
    type.Operation("Click", &Button::Click);
}

void Button::Click() {
    if (IsInteractable()) OnClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& event) {
    if (event.button == MouseButton::Left) Click();
}

}  // namespace engine::ui
