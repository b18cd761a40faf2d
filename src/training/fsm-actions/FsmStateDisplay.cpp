/*
 * Shows a state machine's active state, or the value of one of its variables, in a text. Both
 * displays find their machine among the parents and their text among the children unless these are
 * already set. Each frame they compare against what was last shown and touch the text only on a
 * change.
 */
#include "training/fsm-actions/FsmStateDisplay.h"

#include "engine/ui/graphics/Text.h"
#include "rooms/InfoPopup.h"

namespace Fsm::Actions {

void FsmStateDisplay::Describe(Type<FsmStateDisplay>& type) {
    type.Field("fsm", &FsmStateDisplay::fsm);
    type.Field("text", &FsmStateDisplay::text);
    type.Field("captions", &FsmStateDisplay::captions);
}

void FsmStateDisplay::OnCreate() {
    FindIfUnset(fsm, LookIn::Parents);
    FindIfUnset(text, LookIn::Children, Inactive::Include);
    // Logged once at creation; afterwards OnFrame returns early, so an incomplete display stays
    // idle.
    if (!fsm || !text) Log::Error(this, "FsmStateDisplay needs a StateMachine above it and a Text below it");
}

void FsmStateDisplay::OnFrame() {
    // Compares stay numbers, not state names, so the lookup below runs once for each new number.
    if (!fsm || !text || fsm->StayNumber() == shownStay) return;
    shownStay = fsm->StayNumber();
    const std::string_view state = fsm->ActiveStateName();
    const auto caption = captions.find(state);
    // A caption set for the state wins; otherwise its name is localised, with Stopped standing in
    // when no state is active.
    text->SetPhrase(caption != captions.end()
                        ? caption->second
                        : Orvane::Common::InfoPopup::LocalizedName(std::string(state.empty() ? "Stopped" : state)));
}

void FsmVariableDisplay::Describe(Type<FsmVariableDisplay>& type) {
    type.Field("fsm", &FsmVariableDisplay::fsm);
    type.Field("text", &FsmVariableDisplay::text);
    type.Field("variable", &FsmVariableDisplay::variable).Required();
    type.Field("trueText", &FsmVariableDisplay::trueText);
    type.Field("falseText", &FsmVariableDisplay::falseText);
    type.Field("noneText", &FsmVariableDisplay::noneText);
}

void FsmVariableDisplay::OnCreate() {
    FindIfUnset(fsm, LookIn::Parents);
    FindIfUnset(text, LookIn::Children, Inactive::Include);
    if (!fsm || !text) Log::Error(this, "FsmVariableDisplay needs a StateMachine above it and a Text below it");
}

// Expects fsm to be set, which OnFrame ensures. Types with their own wording are tried first, and
// the rest fall through to JSON.
ui::Phrase FsmVariableDisplay::Shown() {
    fsm::Variables& variables = fsm->variables;
    if (variables.Has<bool>(variable)) return variables.Value<bool>(variable) ? trueText : falseText;
    if (variables.Has<Ref<SceneObject>>(variable)) {
        const Ref<SceneObject>& object = variables.Value<Ref<SceneObject>>(variable);
        return object ? ui::Phrase(object->Name()) : noneText;
    }
    if (variables.Has<fsm::ObjectValue>(variable)) {
        const fsm::ObjectValue& value = variables.Value<fsm::ObjectValue>(variable);
        // A component is shown by the name of the object that owns it.
        if (const auto* component = value.As<Component>()) return ui::Phrase(component->Owner().Name());
        return value.asset ? ui::Phrase(value.asset->name) : noneText;
    }
    // Handled before the JSON fallback, which would put quotes around the text.
    if (variables.Has<std::string>(variable)) return ui::Phrase(variables.Value<std::string>(variable));
    std::optional<std::string> written;
    // Visits the lists of every type in turn and keeps the first variable with this name, so an
    // integer 3 is shown as 3.
    std::apply(
        [&](auto&... lists) {
            const auto visit = [&](auto& list) {
                for (auto& each : list) {
                    if (!written && each.name == variable) written = ToJson(each.value).Dump();
                }
            };
            (visit(lists), ...);
        },
        variables.Lists());
    if (written) return ui::Phrase(*written);
    // The flag is set on the first miss, so the error isn't repeated every frame.
    if (!std::exchange(missing, true)) Log::Error(this, "The machine {} has no variable \"{}\"", fsm->name, variable);
    return noneText;
}

void FsmVariableDisplay::OnFrame() {
    if (!fsm || !text) return;
    ui::Phrase now = Shown();
    // The phrase is rebuilt each frame, but the text is set only when it differs.
    if (now == shown) return;
    shown = std::move(now);
    text->SetPhrase(shown);
}

}  // namespace Fsm::Actions
