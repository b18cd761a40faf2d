#pragma once

#include "engine/fsm/StateMachine.h"
#include "engine/ui/Values.h"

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
    std::map<std::string, ui::Phrase, std::less<>> captions;

private:
    void OnCreate() override;
    void OnFrame() override;

    std::uint64_t shownStay = 0;
};

/// Shows a variable of a state machine on a text, live: a bool as one of two texts, a scene object or a reference by
/// its name, any other kind as written in a scene file.
class FsmVariableDisplay : public Component {
public:
    static void Describe(Type<FsmVariableDisplay>& type);

    Ref<fsm::StateMachine> fsm;  ///< By default the nearest on this object or above it.
    Ref<ui::Text> text;          ///< By default the first on this object or below it.
    std::string variable;
    ui::Phrase trueText = ui::Phrase::Translated("ja", "yes"), falseText = ui::Phrase::Translated("nein", "no");
    ui::Phrase noneText = "-";  ///< For an unset object.

private:
    void OnCreate() override;
    void OnFrame() override;
    ui::Phrase Shown();

    ui::Phrase shown;
    bool missing = false;
};

}  // namespace Fsm::Actions
