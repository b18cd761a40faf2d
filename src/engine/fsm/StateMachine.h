#pragma once

#include "engine/fsm/Action.h"

namespace engine::fsm {

/// From an event to the name of the state that it leads to.
using Transitions = std::map<std::string, std::string, std::less<>>;

struct State {
    static void Describe(Type<State>& type);

    std::string name;
    std::vector<ActionSlot> actions;
    Transitions transitions;
};

/// A line that an action wrote about its configuration; see `Action::LogError`.
struct ActionLogEntry {
    LogLevel level = LogLevel::Error;
    std::string state;
    std::string action;  ///< Its type's short name.
    std::string message;
};

/// Logic written in a scene file or a template; see docs/state-machines.md. It enters its first state at its start
/// step, stops when it is disabled, and begins again when it is enabled.
class StateMachine : public Component {
public:
    static void Describe(Type<StateMachine>& type);

    /// Makes the transition before it returns; a global transition beats the state's own. An event that leads nowhere
    /// is dropped.
    void SendEvent(std::string_view event);
    /// Leaves the active state and enters this one, even if it is the same. An unknown state is an error line.
    void SetState(std::string_view state);
    void Stop();
    /// Enters the first state. The variables keep their values.
    void Restart();

    /// -1 while stopped.
    int ActiveStateIndex() const { return active; }
    /// Rises whenever a state is left, so that it tells one stay in a state from the next.
    std::uint64_t StayNumber() const { return stay; }
    /// "" while stopped.
    std::string_view ActiveStateName() const { return active < 0 ? std::string_view() : states[active].name; }
    /// The action of the active state whose step is running, else its first unfinished one, else none.
    Ref<Action> RunningAction() const;
    /// What its actions reported about their configuration, oldest first. Also written to the application log.
    const std::vector<ActionLogEntry>& ActionLog() const { return actionLog; }
    /// Runs the GUI step of the active state's actions that asked for it.
    void DrawGui(Gui& gui);
    bool WantsGui() const;

    std::string name = "FSM";
    std::vector<State> states;
    Transitions globalTransitions;
    Variables variables;

private:
    friend class Action;

    void Validate() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override { Step(&Action::OnFrame); }
    void OnLateFrame() override;
    void OnDisable() override { Stop(); }

    int IndexOf(std::string_view state) const;
    void Enter(int state);
    void Step(void (Action::*step)());
    void Call(Action& action, void (Action::*step)());
    void Finish(Action& action);
    void FinishStateIfDone();
    void Write(const Action& action, LogLevel level, std::string message);

    int active = -1;
    std::uint64_t stay = 1;  ///< Rises whenever a state is left.
    int depth = 0;
    bool hasStarted = false, stateFinished = false;
    std::vector<ActionLogEntry> actionLog;
};

}  // namespace engine::fsm
