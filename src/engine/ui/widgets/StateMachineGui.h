#pragma once

#include "engine/fsm/Action.h"
#include "engine/scene/content/Template.h"

namespace engine::ui {

/// Draws the immediate-mode GUI step of the state machines' actions as a column of buttons and texts below its own
/// object, anew in every frame: the n-th call of a frame takes the n-th element, so a button keeps its place as long as
/// the calls before it stay the same. Put it under a canvas with a column layout.
class StateMachineGui : public Component {
public:
    static void Describe(Type<StateMachineGui>& type);

    Shared<Template> buttonTemplate;  ///< Has a `Button` and a `Text`.
    Shared<Template> textTemplate;    ///< Has a `Text`.

private:
    class Painter;
    struct Slot {
        Ref<SceneObject> object;
        bool clicked = false;  ///< Since the last frame's call for this slot.
    };

    void OnFrame() override;
    Slot& Take(std::vector<Slot>& slots, std::size_t index, const Shared<Template>& from);

    std::vector<Slot> buttons, texts;
};

}  // namespace engine::ui
