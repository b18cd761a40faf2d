#pragma once

#include "engine/fsm/Variables.h"
#include "engine/scene/Component.h"

namespace engine::fsm {

class StateMachine;
struct State;

/// Sent when every enabled action of the active state has finished.
inline constexpr std::string_view finishedEvent = "Finished";

/// One thing that a state does. A new kind describes its fields like a component, is added to the registry, and is
/// then written as `{ "Wait": { "time": 2 } }` in a state's "actions".
class Action : public Object {
public:
    static void Describe(Type<Action>& type);

    StateMachine& Machine() const { return *machine; }
    const State& GetState() const;
    SceneObject& Owner() const;
    std::string Label() const override;

    /// Ends its frame steps for this stay in the state. Does nothing if the state was left, even if the action's own
    /// event has led back into it.
    void Finish();
    bool IsFinished() const { return finished; }

    /// Marks the action that waits for a state to be published and is released when this peer gains authority.
    virtual bool ResumesWithAuthority() const { return false; }

    bool enabled = true;

protected:
    /// The transition, if there is one, happens inside this call. An empty name sends nothing.
    void SendEvent(std::string_view event) const;

    /// `T{}` if the parameter is unset.
    template <class T>
    T Get(const Parameter<T>& parameter) const {
        return parameter.IsVariable() ? MachineVariables().Value<T>(parameter.variable)
                                      : parameter.constant.value_or(T{});
    }
    /// Does nothing unless the parameter names a variable.
    template <class T>
    void Set(const Parameter<T>& parameter, std::type_identity_t<T> value) const {
        if (parameter.IsVariable()) MachineVariables().Value<T>(parameter.variable) = std::move(value);
    }

private:
    friend class StateMachine;

    /// Once, in the machine's creation step, for every action of every state.
    virtual void OnPreprocess() {}
    virtual void OnEnter() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    /// For every action that was entered, finished or not.
    virtual void OnExit() {}

    Variables& MachineVariables() const;

    StateMachine* machine = nullptr;
    int stateIndex = 0;
    std::uint64_t callingStay = 0;  ///< The stay in which its innermost running step was called; 0 outside its steps.
    bool entered = false, finished = false;
};

/// An action as a state holds it. A clone of the machine gets actions of its own.
struct ActionSlot {
    Action* operator->() const { return action.get(); }
    Action& operator*() const { return *action; }

    Shared<Action> action;
};

}  // namespace engine::fsm

template <>
struct engine::Codec<engine::fsm::ActionSlot> {
    static void Read(fsm::ActionSlot& slot, const Json& json, Reader& reader);
    static Json Write(const fsm::ActionSlot& slot);
    static void Remap(fsm::ActionSlot& slot, const CloneMap& clones);
};
