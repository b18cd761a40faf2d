#include "training/fsm-actions/FsmStateDisplay.h"

#include "engine/ui/graphics/Text.h"

namespace Fsm::Actions {

void FsmStateDisplay::Describe(Type<FsmStateDisplay>& type) {
    type.Field("fsm", &FsmStateDisplay::fsm);
    type.Field("text", &FsmStateDisplay::text);
    type.Field("captions", &FsmStateDisplay::captions);
}

void FsmStateDisplay::OnCreate() {
    FindIfUnset(fsm, LookIn::Parents);
    FindIfUnset(text, LookIn::Children, Inactive::Include);
    if (!fsm || !text) Log::Error(this, "FsmStateDisplay needs a StateMachine above it and a Text below it");
}

void FsmStateDisplay::OnFrame() {
    if (!fsm || !text || fsm->StayNumber() == shownStay) return;
    shownStay = fsm->StayNumber();
    const std::string_view state = fsm->ActiveStateName();
    const auto caption = captions.find(state);
    text->SetText(caption != captions.end() ? caption->second : std::string(state.empty() ? "Stopped" : state));
}

}  // namespace Fsm::Actions
