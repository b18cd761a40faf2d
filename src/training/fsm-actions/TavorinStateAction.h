#pragma once

#include "engine/fsm/StateMachine.h"

namespace Fsm::Actions {

using namespace engine;
using fsm::EventName;
using fsm::OwnerOrObject;
using fsm::Parameter;

/// A scene-object parameter of a check or setter: its target.
using Target = Parameter<Ref<SceneObject>>;

/// The component `T` on the target's object; null when the target is none or empty, or carries none.
template <class T>
T* ComponentOn(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<T>().Get() : nullptr;
}

/// Base of the application's checks and setters over interaction objects.
class TavorinStateAction : public fsm::Action {
public:
    static void Describe(Type<TavorinStateAction>& type);

    void Reset() override;
    /// The action's main target, for the authoring tools.
    virtual const Target& FsmGameObject() const = 0;

    bool everyFrame = false;  ///< Repeat the action's work in every frame while its state is active.
};

/// Watches one interaction object. When its condition holds it sends `sendEvent` and finishes: on its own
/// (`Sufficient`), only when every other `Required` check of the state holds too (`Required`), or never, only writing
/// `Result` (`StoreFsmBoolOnly`).
class TavorinCheck : public TavorinStateAction {
public:
    enum class EvaluationType { Required = 0, Sufficient = 1, StoreFsmBoolOnly = 2 };

    static void Describe(Type<TavorinCheck>& type);

    void Reset() override;
    /// The condition right now, without the `stayMet` memory.
    virtual bool EvaluateCondition() = 0;
    /// The selected condition, for the authoring tools.
    virtual int GetCondition() const = 0;
    /// The component that the first target must carry, and whether it does.
    virtual std::string_view TargetKind() const { return {}; }
    virtual bool TargetFits() const { return true; }
    std::optional<std::string> Misconfiguration() const override;
    /// Met during this stay and `stayMet`.
    bool HeldByMemory() const { return stayMet && conditionWasMetOnce; }

    EvaluationType evaluationType = EvaluationType::Required;
    Parameter<bool> Result;
    bool stayMet = false;
    EventName sendEvent{std::string(fsm::finishedEvent)};

protected:
    void OnEnter() override;
    void OnFrame() override;
    void OnExit() override;
    /// The checks of the entry step that precede the first evaluation.
    virtual void CheckConfiguration() {}
    void Evaluate();

private:
    /// Whether every other enabled `Required` check of the state holds; answered once per frame for each stay in a
    /// state of each machine.
    bool AllRequiredMet();

    bool conditionWasMetOnce = false;
};

/// Puts an interaction object into a state when its state is entered, and with `everyFrame` holds it there.
class TavorinSetter : public TavorinStateAction {
public:
    static void Describe(Type<TavorinSetter>& type) { type.Base<TavorinStateAction>(); }

    /// Applies the target state once.
    virtual void SetState() = 0;

protected:
    void OnEnter() override;
    void OnFrame() override;
};

}  // namespace Fsm::Actions
