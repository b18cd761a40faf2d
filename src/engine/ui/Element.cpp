/*
 * Works out what an element's surroundings mean for it: which canvas it is on, whether it is shown
 * and where the pointer meets it. `Group` fades or locks a whole branch, and its `Poll` reports
 * changed fields to the canvas.
 */
#include "engine/ui/Element.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

void Element::Describe(Type<Element>& type) {
    type.Requires<Box>();
}

Ref<Canvas> Element::GetCanvas() const {
    return GetComponentInParent<Canvas>(Inactive::Include);
}

Vec2 Element::Size() const {
    return GetComponent<Box>()->Size();
}

bool Element::IsShown() const {
    const Ref<Canvas> canvas = GetCanvas();
    if (!IsActiveAndEnabled() || !canvas || !canvas->Enabled()) return false;
    // Groups further up than the canvas do not count.
    return std::ranges::none_of(GetComponentsInParent<Group>(), [&](const Ref<Group>& group) {
        return group->Enabled() && group->alpha <= 0 && group->Owner().IsInside(canvas->Owner());
    });
}

std::optional<Vec2> Element::PointUnder(const Pointing& pointing) const {
    const Ref<Canvas> canvas = GetCanvas();
    return canvas ? canvas->PointIn(Owner(), pointing) : std::nullopt;
}

void Group::Describe(Type<Group>& type) {
    type.Base<Element>();
    type.Field("alpha", &Group::alpha);
    type.Property("interactable", &Group::Interactable, &Group::SetInteractable);
    type.Field("catchesPointer", &Group::catchesPointer);
}

void Group::SetInteractable(bool value) {
    interactable = value;
    for (const Ref<Selectable>& control : GetComponentsInChildren<Selectable>()) control->RefreshState();
}

void Group::Poll() {
    // `Look` is enough, since `CanvasTree::Place` works out fading and reach again without a new
    // layout. `seen` starts at the defaults, so an untouched group reports nothing.
    Watch(seen, {alpha, float(catchesPointer)}, Change::Look);
}

}  // namespace engine::ui
