#pragma once

#include "engine/fsm/StateMachine.h"

namespace engine::ui {
class Text;
}

namespace Fsm::Actions {

using namespace engine;

/// Shows the active state of a state machine on a text, live: for signs that let a person follow a machine.
class FsmStateDisplay : public Component {
public:
    static void Describe(Type<FsmStateDisplay>& type);

    Ref<fsm::StateMachine> fsm;  ///< By default the nearest on this object or above it.
    Ref<ui::Text> text;          ///< By default the first on this object or below it.
    /// Shown in place of a state's own name, where one is given: state name to text.
    std::map<std::string, std::string, std::less<>> captions;

private:
    void OnCreate() override;
    void OnFrame() override;

    std::uint64_t shownStay = 0;
};

}  // namespace Fsm::Actions
