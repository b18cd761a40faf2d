#include "engine/fsm/StateMachine.h"

namespace engine::fsm {
namespace {

constexpr int mostTransitionsAtOnce = 200;

void RequireVariables(const Json& fields, Variables& variables) {
    for (const auto& [field, value] : fields.AsObject()) {
        const Json& name = value["variable"];
        if (name.IsString() && !variables.Has(name.AsString()))
            throw Error("there is no variable \"{}\"", name.AsString());
    }
}

}  // namespace

void Variables::Describe(Type<Variables>& type) {
    type.Field("bools", &Variables::bools);
    type.Field("floats", &Variables::floats);
    type.Field("ints", &Variables::ints);
    type.Field("vector2s", &Variables::vector2s);
    type.Field("vector3s", &Variables::vector3s);
    type.Field("colors", &Variables::colors);
    type.Field("rects", &Variables::rects);
    type.Field("rotations", &Variables::rotations);
    type.Field("strings", &Variables::strings);
    type.Field("objects", &Variables::objects);
}

bool Variables::Has(std::string_view name) {
    const auto holds = [name](const auto& list) {
        return std::ranges::any_of(list, [name](auto& each) { return each.name == name; });
    };
    return std::apply([&](const auto&... lists) { return (holds(lists) || ...); }, Lists());
}

void State::Describe(Type<State>& type) {
    type.Field("name", &State::name).Required();
    type.Field("actions", &State::actions);
    type.Field("transitions", &State::transitions);
}

void StateMachine::Describe(Type<StateMachine>& type) {
    type.Field("name", &StateMachine::name);
    type.Field("states", &StateMachine::states).Required();
    type.Field("globalTransitions", &StateMachine::globalTransitions);
    type.Field("variables", &StateMachine::variables);
    type.Operation("SendEvent", &StateMachine::SendEvent);
    type.Operation("SetState", &StateMachine::SetState);
    type.Operation("Restart", &StateMachine::Restart);
}

void StateMachine::Validate() {
    const auto requireTargets = [this](const Transitions& transitions) {
        for (const auto& [event, target] : transitions) {
            if (IndexOf(target) < 0) throw Error("\"{}\" leads to the unknown state \"{}\"", event, target);
        }
    };
    requireTargets(globalTransitions);
    for (const State& state : states) {
        if (&states[IndexOf(state.name)] != &state) throw Error("there are two states \"{}\"", state.name);
        requireTargets(state.transitions);
        for (const ActionSlot& slot : state.actions) {
            if (!slot.action) throw Error("an action of \"{}\" is null", state.name);
            RequireVariables(ToJson(slot).AsObject().front().second, variables);
        }
    }
}

void StateMachine::OnCreate() {
    for (int index = 0; index < std::ssize(states); ++index) {
        for (const ActionSlot& action : states[index].actions) {
            action->machine = this;
            action->stateIndex = index;
            Call(*action, &Action::OnPreprocess);
        }
    }
}

void StateMachine::OnEnable() {
    if (hasStarted) Restart();
}

void StateMachine::OnStart() {
    hasStarted = true;
    if (active < 0) Restart();
}

int StateMachine::IndexOf(std::string_view state) const {
    const auto found = std::ranges::find(states, state, &State::name);
    return found == states.end() ? -1 : static_cast<int>(found - states.begin());
}

void StateMachine::SendEvent(std::string_view event) {
    if (active < 0) return;
    for (const Transitions* transitions : {&globalTransitions, &states[active].transitions}) {
        if (const auto found = transitions->find(event); found != transitions->end()) return SetState(found->second);
    }
}

void StateMachine::SetState(std::string_view state) {
    if (IndexOf(state) < 0) return Log::Error(this, "{} has no state \"{}\"", name, state);
    Enter(IndexOf(state));
}

void StateMachine::Restart() {
    if (!states.empty()) Enter(0);
}

void StateMachine::Stop() {
    if (active < 0) return;
    ++stay;
    for (const ActionSlot& action : states[std::exchange(active, -1)].actions) {
        if (std::exchange(action->entered, false)) Call(*action, &Action::OnExit);
    }
}

void StateMachine::Enter(int state) {
    if (depth >= mostTransitionsAtOnce)
        return Log::Error(this, "{} is caught in a loop at \"{}\"", name, ActiveStateName());
    Stop();
    if (!IsActiveAndEnabled()) return;
    active = state;
    stateFinished = false;
    ++depth;
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[state].actions) {
        if (stay != current || !action->enabled) continue;
        action->entered = true;
        action->finished = false;
        Call(*action, &Action::OnEnter);
    }
    if (stay == current) FinishStateIfDone();
    --depth;
}

void StateMachine::Step(void (Action::*step)()) {
    if (active < 0) return;
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[active].actions) {
        if (stay == current && action->entered && !action->finished) Call(*action, step);
    }
}

void StateMachine::Call(Action& action, void (Action::*step)()) {
    const std::uint64_t outer = std::exchange(action.callingStay, stay);
    Guarded(&action, [&] { (action.*step)(); });
    action.callingStay = outer;
}

Ref<Action> StateMachine::RunningAction() const {
    if (active < 0) return {};
    Action* first = nullptr;
    for (const ActionSlot& action : states[active].actions) {
        if (!action->entered || action->finished) continue;
        if (action->callingStay == stay) return *action;
        if (!first) first = &*action;
    }
    return first;
}

void StateMachine::Finish(Action& action) {
    if (!action.entered || (action.callingStay != 0 && action.callingStay != stay)) return;
    action.finished = true;
    FinishStateIfDone();
}

void StateMachine::FinishStateIfDone() {
    const auto done = [](const ActionSlot& action) {
        return !action->enabled || (action->entered && action->finished);
    };
    if (active >= 0 && std::ranges::all_of(states[active].actions, done) && !std::exchange(stateFinished, true)) {
        SendEvent(finishedEvent);
    }
}

}  // namespace engine::fsm
