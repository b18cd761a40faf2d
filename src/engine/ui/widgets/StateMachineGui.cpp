/*
 * Lets state machines draw buttons and labels by plain calls, backed by real scene objects that
 * are kept between frames. In each frame one painter goes through the machines that want a GUI,
 * and its two counters run on across them, so elements are matched to calls by order alone.
 * Elements beyond the final counts are hidden, not destroyed, and serve again later.
 */
#include "engine/ui/widgets/StateMachineGui.h"

#include "engine/fsm/StateMachine.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"

namespace engine::ui {

class StateMachineGui::Painter final : public fsm::Gui {
public:
    explicit Painter(StateMachineGui& gui) : gui(gui) {}

    bool Button(std::string_view label) override {
        Slot& slot = gui.Take(gui.buttons, buttons++, gui.buttonTemplate);
        if (const auto text = slot.object->GetComponentInChildren<Text>()) text->SetText(std::string(label));
        // A click arrives between calls and waits in the slot; reading clears it, so one click
        // makes one call return true.
        return std::exchange(slot.clicked, false);
    }
    void Label(std::string_view text) override {
        Slot& slot = gui.Take(gui.texts, texts++, gui.textTemplate);
        if (const auto shown = slot.object->GetComponentInChildren<Text>()) shown->SetText(std::string(text));
    }

    /// Hides the elements that this frame did not use.
    void HideTheRest() const {
        for (std::size_t i = buttons; i < gui.buttons.size(); ++i) gui.buttons[i].object->SetActive(false);
        for (std::size_t i = texts; i < gui.texts.size(); ++i) gui.texts[i].object->SetActive(false);
    }

private:
    StateMachineGui& gui;
    std::size_t buttons = 0, texts = 0;
};

void StateMachineGui::Describe(Type<StateMachineGui>& type) {
    type.Field("buttonTemplate", &StateMachineGui::buttonTemplate).Required();
    type.Field("textTemplate", &StateMachineGui::textTemplate).Required();
}

// Needs `index` to be at most the number of slots, since it adds one slot at a time. The painter
// keeps to this by counting up from zero in each frame.
StateMachineGui::Slot& StateMachineGui::Take(std::vector<Slot>& slots, std::size_t index,
                                             const Shared<Template>& from) {
    if (index == slots.size()) {
        Slot& slot = slots.emplace_back();
        slot.object = Instantiate(from, {.parent = Owner()});
        if (const auto button = slot.object->GetComponent<ui::Button>()) {
            // Captures the list and the index instead of the slot itself, because a later
            // `emplace_back` may move the slots to new memory.
            button->OnClick.Subscribe(this, [&slots, index] { slots[index].clicked = true; });
        }
    }
    Slot& slot = slots[index];
    // An element that an earlier frame hid is shown again here.
    if (!slot.object->ActiveSelf()) slot.object->SetActive(true);
    return slot;
}

void StateMachineGui::OnFrame() {
    Painter painter(*this);
    for (const auto& machine : FindAll<fsm::StateMachine>()) {
        if (machine->IsActiveAndEnabled() && machine->WantsGui()) machine->DrawGui(painter);
    }
    painter.HideTheRest();
}

}  // namespace engine::ui
