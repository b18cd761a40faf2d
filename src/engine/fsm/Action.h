#pragma once

#include "engine/fsm/Variables.h"
#include "engine/scene/Component.h"

namespace engine::fsm {

class StateMachine;
struct State;
struct ActionSlot;

/// Sent when every enabled action of the active state has finished.
inline constexpr std::string_view finishedEvent = "Finished";

/// What an action's immediate-mode GUI step may draw, once per frame while it asks for the step. The UI kit supplies
/// it; without one the step is not called.
class Gui {
public:
    /// True in the frame in which the button was clicked.
    virtual bool Button(std::string_view label) = 0;
    virtual void Label(std::string_view text) = 0;

protected:
    ~Gui() = default;
};

/// One thing that a state does. A new kind describes its fields like a component, is added to the registry, and is
/// then written as `{ "Wait": { "time": 2 } }` in a state's "actions".
///
/// Its steps, in this order: `OnWake` once when the machine is created, `OnPreprocess` once before the machine first
/// starts, then for each stay in its state `OnEnter` (in the state's list order), `OnFrame` in every frame until it
/// finishes (only while enabled), `OnLateFrame` and `OnGui` if it asked for them, and `OnExit` when the state is left.
/// All run on the main thread; an exception ends that one step and is logged.
class Action : public Object {
public:
    static void Describe(Type<Action>& type);

    StateMachine& Machine() const { return *machine; }
    const State& GetState() const;
    /// The actions of its state, itself included, in list order.
    const std::vector<ActionSlot>& Siblings() const;
    const std::string& StateName() const;
    const std::string& MachineName() const;
    /// The index of the machine's active state in its list of states; -1 while stopped.
    int ActiveStateIndex() const;
    SceneObject& Owner() const;
    std::string Label() const override;

    /// Sets the defaults, which are also the defaults that a scene file starts from: a new action is reset before its
    /// fields are read. Call the base first.
    virtual void Reset() {}

    /// Ends its frame steps for this stay in the state. Does nothing if the state was left, even if the action's own
    /// event has led back into it.
    void Finish();
    bool IsFinished() const { return finished; }
    bool IsEntered() const { return entered; }

    /// A mistake in the fields as written, which the loading and the content check report with the place; the
    /// targets of paths are there, though not yet created.
    virtual std::optional<std::string> Misconfiguration() const { return std::nullopt; }

    /// Marks the action that waits for a state to be published and is released when this peer gains authority.
    virtual bool ResumesWithAuthority() const { return false; }

    bool enabled = true;

protected:
    /// The transition, if there is one, happens inside this call. An empty or unknown name changes nothing.
    void SendEvent(std::string_view event) const;
    void SendEvent(const EventName& event) const { SendEvent(std::string_view(event.name)); }

    /// `T{}` if the parameter is none; the variable's value if it is bound (an error in the action log, once, if the
    /// machine has no such variable).
    template <class T>
    T Get(const Parameter<T>& parameter) const {
        if (!parameter.IsVariable()) return parameter.constant.value_or(T{});
        T* value = Find<T>(parameter.variable);
        return value ? *value : T{};
    }
    /// Does nothing unless the parameter is bound to a variable.
    template <class T>
    void Set(const Parameter<T>& parameter, std::type_identity_t<T> value) const {
        if (!parameter.IsVariable()) return;
        if (T* variable = Find<T>(parameter.variable)) *variable = std::move(value);
    }
    /// The owner, or the given object (null if it is none).
    SceneObject* Resolve(const OwnerOrObject& target) const;

    /// A mistake in the machine's configuration: written to the machine's action log and the application log.
    void LogError(std::string message) const;
    /// The same, but only the first time that this action has this to say.
    void LogErrorOnce(std::string message);
    void LogWarning(std::string message) const;

    /// From now on `OnLateFrame` is called; usually asked for in `OnPreprocess`.
    void AskForLateFrame() { wantsLateFrame = true; }
    void AskForGui() { wantsGui = true; }

private:
    friend class StateMachine;

    virtual void OnWake() {}
    virtual void OnPreprocess() {}
    virtual void OnEnter() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnGui(Gui& /*gui*/) {}
    /// For every action that was entered, finished or not.
    virtual void OnExit() {}

    Variables& MachineVariables() const;
    template <class T>
    T* Find(const std::string& name) const {
        auto& list = MachineVariables().Of<T>();
        const auto found = std::ranges::find(list, name, &Variable<T>::name);
        if (found != list.end()) return &found->value;
        const_cast<Action*>(this)->LogErrorOnce(
            fmt::format("There is no variable \"{}\" of type {}", name, TypeName<T>()));
        return nullptr;
    }

    StateMachine* machine = nullptr;
    int stateIndex = 0;
    std::uint64_t callingStay = 0;  ///< The stay in which its innermost running step was called; 0 outside its steps.
    bool entered = false, finished = false;
    bool wantsLateFrame = false, wantsGui = false;
    std::vector<std::string> saidOnce;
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
