/*
 * Checks a machine's configuration and runs it. Every transition goes through `Enter`, which stops
 * the active state and then enters the new state's actions in list order; an action may cause a
 * further transition inside that call. The counter `stay` rises whenever a state is left, and the
 * loops that enter or step actions compare it with the value they began with, to notice that a
 * step has changed the state under them. Actions report back through `Finish`, and once all are
 * done the finished event is sent.
 */
#include "engine/fsm/StateMachine.h"

#include "engine/scene/Registry.h"

namespace engine::fsm {
namespace {

// Counts nested entries, not transitions over time: a loop that takes one transition per frame
// never reaches it.
constexpr int mostTransitionsAtOnce = 200;

/// Refuses a field that names a variable of another kind or none, and an event that leads nowhere from the state.
void CheckFields(Action& action, const State& state, const Transitions& global, Variables& variables) {
    const TypeInfo& type = *TypeOfObject(action);
    // The cast to `void*` yields the address of the complete object, which the fields of its
    // actual type belong to.
    for (const BoundMember& field : type.Fields(dynamic_cast<void*>(&action))) {
        if (!field.info->kind || field.info->isOperation) continue;
        const std::type_index kind = field.info->kind->type;
        std::optional<std::string> mistake;
        if (kind == typeid(EventName)) {
            const std::string event = std::any_cast<EventName>(field.Get()).name;
            // The finished event may be named without a transition for it.
            if (!event.empty() && event != finishedEvent && !state.transitions.contains(event) &&
                !global.contains(event))
                mistake = fmt::format("the event \"{}\" leads nowhere from this state", event);
        } else if (kind == typeid(OwnerOrObject)) {
            const auto target = std::any_cast<OwnerOrObject>(field.Get());
            // The check casts its `any` to a `Parameter`, so the inner parameter is wrapped
            // instead of the whole field.
            mistake = detail::CheckVariable<Ref<SceneObject>>(std::make_any<Parameter<Ref<SceneObject>>>(target.object),
                                                              variables);
        } else if (const auto* check = detail::FindVariableCheck(kind)) {
            mistake = (*check)(field.Get(), variables);
        }
        if (mistake) throw Error("{}: {}", field.info->name, *mistake);
    }
    if (auto mistake = action.Misconfiguration()) throw Error("{}", *mistake);
}

// Being a local static, the map exists by the first call, whichever code makes it.
std::map<std::type_index, detail::VariableCheck>& VariableChecks() {
    // Filled as parameter kinds are first read; the same for every engine.
    static std::map<std::type_index, detail::VariableCheck> checks;
    return checks;
}

}  // namespace

void detail::AddVariableCheck(std::type_index kind, VariableCheck check) {
    // A kind that is already there keeps its first check.
    VariableChecks().emplace(kind, check);
}

const detail::VariableCheck* detail::FindVariableCheck(std::type_index kind) {
    const auto found = VariableChecks().find(kind);
    // Null means that the kind has no check and its field is accepted. The pointer stays valid as
    // kinds are added, since a map does not move its entries.
    return found == VariableChecks().end() ? nullptr : &found->second;
}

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
    type.Field("references", &Variables::references);
}

bool Variables::Has(std::string_view name) {
    const auto holds = [name](const auto& list) {
        return std::ranges::any_of(list, [name](auto& each) { return each.name == name; });
    };
    // Tries the lists one after another and stops at the first that holds the name.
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
        // `IndexOf` gives the first state of that name, so a second one finds an address other
        // than its own. With "A", "B", "A", the last looks up index 0 but sits at index 2.
        if (&states[IndexOf(state.name)] != &state) throw Error("there are two states \"{}\"", state.name);
        requireTargets(state.transitions);
        for (int index = 0; index < std::ssize(state.actions); ++index) {
            const ActionSlot& slot = state.actions[index];
            if (!slot.action) throw Error("action {} of state \"{}\" is null", index + 1, state.name);
            try {
                CheckFields(*slot, state, globalTransitions, variables);
            } catch (const Error& error) {
                throw Error("state \"{}\", action {} ({}): {}", state.name, index + 1, TypeOfObject(*slot)->ShortName(),
                            error.what());
            }
        }
    }
}

void StateMachine::OnCreate() {
    // A pass of its own, so that every action knows its machine and state before the first
    // `OnWake` runs, which may look at other actions.
    for (int index = 0; index < std::ssize(states); ++index) {
        for (const ActionSlot& action : states[index].actions) {
            action->machine = this;
            action->stateIndex = index;
        }
    }
    for (const State& state : states) {
        for (const ActionSlot& action : state.actions) Call(*action, &Action::OnWake);
    }
}

void StateMachine::OnEnable() {
    // Before the start step this does nothing, as no action may be entered before its
    // `OnPreprocess`.
    if (hasStarted) Restart();
}

void StateMachine::OnStart() {
    for (const State& state : states) {
        for (const ActionSlot& action : state.actions) Call(*action, &Action::OnPreprocess);
    }
    hasStarted = true;
    // A state that was already entered by now, say by a `SetState` call during `OnPreprocess`, is
    // kept.
    if (active < 0) Restart();
}

int StateMachine::IndexOf(std::string_view state) const {
    const auto found = std::ranges::find(states, state, &State::name);
    return found == states.end() ? -1 : static_cast<int>(found - states.begin());
}

void StateMachine::SendEvent(std::string_view event) {
    if (active < 0 || event.empty()) return;
    // The global transitions come first and the search ends at the first match, so at most one
    // transition is made for an event.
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
    // Raised before any `OnExit`, so that loops still running further up the call stack see that
    // their stay is over.
    ++stay;
    // `active` is already -1 while the actions exit, so `SendEvent` drops what they send. The
    // range is evaluated once, with the old index.
    for (const ActionSlot& action : states[std::exchange(active, -1)].actions) {
        // Clearing `entered` first gives each entry one `OnExit` at most, and makes a `Finish`
        // from within it do nothing.
        if (std::exchange(action->entered, false)) Call(*action, &Action::OnExit);
    }
}

void StateMachine::Enter(int state) {
    // Refused before `Stop`, so the current state stays active. Two states that finish at once and
    // lead to each other nest 200 entries; the next finds `depth` at 200 and is logged.
    if (depth >= mostTransitionsAtOnce)
        return Log::Error(this, "{} is caught in a loop at \"{}\"", name, ActiveStateName());
    Stop();
    // A machine that is disabled or inactive ends up stopped, whichever state was asked for.
    if (!IsActiveAndEnabled()) return;
    active = state;
    stateFinished = false;
    ++depth;
    // Taken after `Stop`, so it names this stay. If it is 5 and an action's `OnEnter` leads back
    // into the same state, `stay` becomes 6: the nested call has entered the whole list, and this
    // loop must skip the rest. Comparing `active` would miss that.
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[state].actions) {
        if (stay != current || !action->enabled) continue;
        action->entered = true;
        // Reset before the call, because `OnEnter` may itself finish the action.
        action->finished = false;
        Call(*action, &Action::OnEnter);
    }
    // Needed for a state that has no enabled actions, where no `Finish` call would send the event.
    // It runs before `depth` falls, so that chains of such states count towards the limit.
    if (stay == current) FinishStateIfDone();
    --depth;
}

void StateMachine::Step(void (Action::*step)()) {
    if (active < 0) return;
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[active].actions) {
        // An action that was disabled on entry was not entered, so enabling it during the stay
        // does not start its frame steps.
        if (stay == current && action->entered && !action->finished && action->enabled) Call(*action, step);
    }
}

void StateMachine::OnLateFrame() {
    if (active < 0) return;
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[active].actions) {
        if (stay == current && action->wantsLateFrame && action->entered && !action->finished && action->enabled)
            Call(*action, &Action::OnLateFrame);
    }
}

bool StateMachine::WantsGui() const {
    return active >= 0 && std::ranges::any_of(states[active].actions, [](const ActionSlot& action) {
               // Unlike the frame steps, the GUI step does not depend on `finished`: a finished
               // action goes on drawing until its state is left.
               return action->wantsGui && action->entered && action->enabled;
           });
}

void StateMachine::DrawGui(Gui& gui) {
    if (active < 0) return;
    const std::uint64_t current = stay;
    for (const ActionSlot& action : states[active].actions) {
        if (stay != current || !action->wantsGui || !action->entered || !action->enabled) continue;
        // The same bookkeeping as in `Call`, which cannot be used here because `OnGui` takes an
        // argument.
        const std::uint64_t outer = std::exchange(action->callingStay, stay);
        Guarded(&*action, [&] { action->OnGui(gui); });
        action->callingStay = outer;
    }
}

void StateMachine::Write(const Action& action, LogLevel level, std::string message) {
    const TypeInfo* type = TypeOfObject(action);
    // The state that holds the action, which need not be the active one.
    const std::string& state = states[action.stateIndex].name;
    const std::string kind(type ? type->ShortName() : "action");
    if (level == LogLevel::Error)
        Log::Error(this, "{} in state {}: {}", kind, state, message);
    else if (level == LogLevel::Warning)
        Log::Warning(this, "{} in state {}: {}", kind, state, message);
    else
        Log::Info(this, "{} in state {}: {}", kind, state, message);
    constexpr std::size_t kept = 256;
    // Drops the oldest entry, so the log holds 256 at most and stays in order.
    if (actionLog.size() == kept) actionLog.erase(actionLog.begin());
    actionLog.push_back({level, state, kind, std::move(message)});
}

void StateMachine::Call(Action& action, void (Action::*step)()) {
    // Steps of one action can nest: an `OnEnter` called in stay 5 may lead back into its state,
    // which calls `OnExit` and `OnEnter` in stay 6. Putting the outer value back afterwards lets
    // the rest of the first `OnEnter` count as stay 5 again.
    const std::uint64_t outer = std::exchange(action.callingStay, stay);
    Guarded(&action, [&] { (action.*step)(); });
    action.callingStay = outer;
}

Ref<Action> StateMachine::RunningAction() const {
    if (active < 0) return {};
    Action* first = nullptr;
    for (const ActionSlot& action : states[active].actions) {
        if (!action->entered || action->finished) continue;
        // A running step wins over an earlier unfinished action in the list.
        if (action->callingStay == stay) return *action;
        if (!first) first = &*action;
    }
    return first;
}

void StateMachine::Finish(Action& action) {
    // A step called in stay 5 that finishes when `stay` is 6 is ignored, or it would end the
    // action's new stay. With 0 the call comes from outside the action's steps, such as a
    // callback, and counts if the action is entered.
    if (!action.entered || (action.callingStay != 0 && action.callingStay != stay)) return;
    action.finished = true;
    FinishStateIfDone();
}

void StateMachine::FinishStateIfDone() {
    const auto done = [](const ActionSlot& action) {
        // Requiring `entered` keeps the state open while `Enter` is still working through the
        // list: the first action may finish before the second has been entered.
        return !action->enabled || (action->entered && action->finished);
    };
    // The flag is set only once all are done, as it is tested last, and it limits the event to one
    // per stay. An empty list counts as done.
    if (active >= 0 && std::ranges::all_of(states[active].actions, done) && !std::exchange(stateFinished, true)) {
        SendEvent(finishedEvent);
    }
}

}  // namespace engine::fsm
