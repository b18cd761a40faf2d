#pragma once

#include "training/fsm-actions/TavorinStateAction.h"

namespace Tavorin {
class BaseGrabbable;
class HighlightController;
class Interactable;
class KinematicPullable;
class Pressable;
class RotarySwitch;
class Rotatable;
class SnapField;
class Snappable;
}  // namespace Tavorin

// The setters: each puts an interaction object into a state on entry, and again in every frame with `everyFrame`.
// Those with `resetOnExit` put back what they found when the state is left.
namespace Fsm::Actions {

class KinematicPullableSetter : public TavorinSetter {
public:
    enum class KinematicPullableLimits { MaxDistance = 0, MinDistance = 1 };
    static void Describe(Type<KinematicPullableSetter>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return KinematicPullableGO; }

    Target KinematicPullableGO;
    bool setToLimit = false;
    KinematicPullableLimits limit = KinematicPullableLimits::MaxDistance;
    Parameter<float> distance;
};

class RotarySwitchSetter : public TavorinSetter {
public:
    static void Describe(Type<RotarySwitchSetter>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return RotarySwitchGO; }

    Target RotarySwitchGO;
    Parameter<int> stepID;
};

/// Degrees.
class RotatableSetter : public TavorinSetter {
public:
    enum class RotatableLimits { UpperLimit = 0, LowerLimit = 1 };
    static void Describe(Type<RotatableSetter>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return RotatableGO; }

    Target RotatableGO;
    bool setToLimit = false;
    RotatableLimits limit = RotatableLimits::UpperLimit;
    Parameter<float> angle;
};

/// The hand that holds the object lets go.
class ReleaseGrabbable : public TavorinSetter {
public:
    static void Describe(Type<ReleaseGrabbable>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return grabbableObject; }

    Target grabbableObject;
};

/// Lets a button that is locked down spring back.
class ReleasePressable : public TavorinSetter {
public:
    static void Describe(Type<ReleasePressable>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return PressableGO; }

    Target PressableGO;
};

class SnapObject : public TavorinSetter {
public:
    static void Describe(Type<SnapObject>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return snappableObject; }

    Target snappableObject, snapFieldObject;
};

/// Takes the snappable out of its field, or empties the field; with `waitForCooldown` it finishes only once the field
/// is empty.
class ReleaseSnappedObject : public TavorinSetter {
public:
    enum class Interaction { ReleaseSnappable = 0, ReleaseFromSnapField = 1 };
    static void Describe(Type<ReleaseSnappedObject>& type);
    void SetState() override;
    const Target& FsmGameObject() const override { return snappableObject; }

    Target snappableObject, snapFieldObject;
    Interaction interaction = Interaction::ReleaseSnappable;
    bool waitForCooldown = false;

private:
    void OnFrame() override;
    /// The field involved holds nothing.
    bool IsReleased() const;

    bool waiting = false;
};

class LockSnapField : public TavorinSetter {
public:
    static void Describe(Type<LockSnapField>& type);
    void Reset() override;
    void SetState() override;
    const Target& FsmGameObject() const override { return snapFieldObject; }

    Target snapFieldObject;
    Parameter<bool> Lock{true};
    bool resetOnExit = false;

private:
    void OnEnter() override;
    void OnExit() override;

    bool _initialLockedState = false;
};

class MarkObject : public TavorinSetter {
public:
    static void Describe(Type<MarkObject>& type);
    void Reset() override;
    void SetState() override;
    const Target& FsmGameObject() const override { return gameObject; }

    Target gameObject;
    Parameter<bool> mark{true};
    bool resetOnExit = false;

private:
    void OnEnter() override;
    void OnExit() override;

    bool _initialMarkedState = false;
};

class ShowSnapHologram : public TavorinSetter {
public:
    static void Describe(Type<ShowSnapHologram>& type);
    void Reset() override;
    void SetState() override;
    const Target& FsmGameObject() const override { return gameObject; }

    Target gameObject;
    Parameter<bool> showHologram{true};
    bool resetOnExit = false;

private:
    void OnEnter() override;
    void OnExit() override;

    bool _initialShowHoloState = false;
};

class SetObjectInteractable : public TavorinSetter {
public:
    static void Describe(Type<SetObjectInteractable>& type);
    void Reset() override;
    void SetState() override;
    const Target& FsmGameObject() const override { return gameObject; }

    Target gameObject;
    Parameter<bool> interactable{true};
    bool resetOnExit = false;

private:
    void OnEnter() override;
    void OnExit() override;

    bool _initialInteractableState = false;
};

/// Switches a component on or off: `{ "component": "Lamp:PointLight" }` or an object variable that holds one.
class EnableComponent : public TavorinSetter {
public:
    static void Describe(Type<EnableComponent>& type);
    void Reset() override;
    void SetState() override;
    const Target& FsmGameObject() const override { return carrier; }

    Parameter<fsm::ObjectValue> component;
    Parameter<bool> enabled{true};

private:
    void OnEnter() override;

    Ref<Component> selectedComponent;
    bool hasEnabledSwitch = false;
    Target carrier;  ///< The object of the selected component.
};

// Simple actions that act once on entry and finish.

/// Locks an interactable (not interactable) and a snap field (locked), or unlocks them.
class LockObject : public fsm::Action {
public:
    static void Describe(Type<LockObject>& type);
    void Reset() override;

    Target gameObject;
    Parameter<bool> Lock{true};

private:
    void OnEnter() override;
};

class SetVRButtonInteractable : public fsm::Action {
public:
    static void Describe(Type<SetVRButtonInteractable>& type);
    void Reset() override;

    Target gameObject;
    Parameter<bool> interactable;

private:
    void OnEnter() override;
};

/// The descendants only, not the object itself.
class SetAllChildrenInteractable : public fsm::Action {
public:
    static void Describe(Type<SetAllChildrenInteractable>& type);
    void Reset() override;

    Target gameObject;
    Parameter<bool> interactable;

private:
    void OnEnter() override;
};

class SetAllChildVRButtonsInteractable : public fsm::Action {
public:
    static void Describe(Type<SetAllChildVRButtonsInteractable>& type);
    void Reset() override;

    Target gameObject;
    Parameter<bool> interactable;

private:
    void OnEnter() override;
};

/// Of every snap field on an active object.
class HideAllHolograms : public fsm::Action {
    void OnEnter() override;
};

/// Every highlight controller on an active object.
class UnmarkAllObjects : public fsm::Action {
    void OnEnter() override;
};

}  // namespace Fsm::Actions
