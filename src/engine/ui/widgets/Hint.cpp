/*
 * Waits while a pointer rests on the control, then hangs a bubble from it. Entering starts the
 * routine `waiting`, which ends in `Show`; leaving or disabling goes through `Hide`, which ends
 * both the wait and the bubble.
 */
#include "engine/ui/widgets/Hint.h"

#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/Popup.h"

namespace engine::ui {

void Hint::Describe(Type<Hint>& type) {
    type.Field("text", &Hint::text);
    type.Field("bubbleTemplate", &Hint::bubbleTemplate).Required();
    type.Field("delay", &Hint::delay);
}

void Hint::SetText(Phrase newText) {
    text = std::move(newText);
    // Without a bubble storing is enough, since `Show` reads the text when the wait is over.
    if (!bubble) return;
    if (text.text.empty()) return Hide();
    if (const Ref<Text> label = bubble->GetComponentInChildren<Text>()) label->SetPhrase(text);
}

void Hint::OnPointerEnter(const PointerEvent&) {
    // A further pointer neither restarts the wait nor adds a second bubble.
    if (text.text.empty() || waiting.IsRunning() || bubble) return;
    waiting = StartRoutine(ShowLater());
}

void Hint::OnPointerExit(const PointerEvent&) {
    Hide();
}

Routine Hint::ShowLater() {
    co_await RealSeconds(delay);
    Show();
}

void Hint::Show() {
    const Ref<Element> control = GetComponent<Element>();
    // The popup functions use the control's canvas without checking it.
    if (!control || !control->GetCanvas()) return;
    bubble = Instantiate(bubbleTemplate, {.parent = Owner()});
    bubble->SetLayerRecursively(Owner().GetLayer());
    if (const Ref<Text> label = bubble->GetComponentInChildren<Text>()) label->SetPhrase(text);
    Box& box = *bubble->GetComponent<Box>();
    box.anchor = Anchor::Center;
    // A long text wraps rather than reach past the canvas, and the bubble moves sideways to stay inside it.
    constexpr float margin = 8;
    // Set before either size is read, because wrapping makes the bubble narrower and taller. A
    // canvas 300 wide allows 284, unless the template's own limit is lower.
    box.maxWidth = std::min(box.maxWidth, PopupRoom(*control).width - 2 * margin);
    box.offset.y = PopupOffset(*control, box.Size().y, 6);
    box.offset.x = PopupShift(*control, box.Size().x, margin);
}

void Hint::Hide() {
    waiting.Stop();
    if (bubble) std::exchange(bubble, nullptr)->Destroy();
}

}  // namespace engine::ui
