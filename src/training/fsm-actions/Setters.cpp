/*
 * Actions that put interaction objects of a scene into a wanted state. Those built on
 * TavorinSetter work in SetState(), which the base calls on entry and, with everyFrame, again in
 * each frame; without everyFrame the base finishes them after the first call. A setter that can
 * restore on exit has its own OnEnter(), which must read the present state before it hands over to
 * the base, since SetState() overwrites it. The others derive directly from fsm::Action and do
 * their whole work, including Finish(), in OnEnter().
 */
#include "training/fsm-actions/Setters.h"

#include "engine/scene/Search.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/highlighting/HighlightController.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"

namespace Fsm::Actions {

using namespace Tavorin;

namespace {

// The setter passes its target as a member pointer, so each keeps its own field name while the
// base and the Required mark are registered in one place. ReleaseSnappedObject and EnableComponent
// register by hand, as they have no required Target field.
template <class T>
void DescribeTarget(Type<T>& type, std::string_view name, Target T::* target) {
    type.template Base<TavorinSetter>();
    type.Field(name, target).Required();
}

/// Depth first in child order, the object itself excluded.
template <class F>
void ForEachDescendant(SceneObject& object, F visit) {
    // For children A (with a child A1) and B the order is A, A1, B. Count and index are read live,
    // so visit must not add, remove or reorder children. It is also copied at each level, so a
    // functor that keeps a count in itself would lose it.
    for (int i = 0; i < object.ChildCount(); ++i) {
        visit(object.Child(i));
        ForEachDescendant(object.Child(i), visit);
    }
}

}  // namespace

void KinematicPullableSetter::Describe(Type<KinematicPullableSetter>& type) {
    DescribeTarget(type, "KinematicPullableGO", &KinematicPullableSetter::KinematicPullableGO);
    type.Field("setToLimit", &KinematicPullableSetter::setToLimit);
    type.Field("limit", &KinematicPullableSetter::limit);
    type.Field("distance", &KinematicPullableSetter::distance);
}

void KinematicPullableSetter::SetState() {
    auto* pullable = ComponentOn<KinematicPullable>(Get(KinematicPullableGO));
    if (!pullable) return;
    if (distance.IsNone()) return LogErrorOnce("The FsmVariable for Distance is None!");
    if (!setToLimit) return pullable->SetDistance(Get(distance));
    // The limit comes from the pullable itself: with a maxDistance of 0.3, MaxDistance sets 0.3
    // and MinDistance sets 0.
    switch (limit) {
    case KinematicPullableLimits::MaxDistance: return pullable->SetDistance(pullable->maxDistance);
    case KinematicPullableLimits::MinDistance: return pullable->SetDistance(0);
    }
    // Reached only when limit holds a number outside the enum, such as 2, since both cases return.
    LogErrorOnce("Limit is undefined.");
}

void RotarySwitchSetter::Describe(Type<RotarySwitchSetter>& type) {
    DescribeTarget(type, "RotarySwitchGO", &RotarySwitchSetter::RotarySwitchGO);
    type.Field("stepID", &RotarySwitchSetter::stepID);
}

void RotarySwitchSetter::SetState() {
    auto* rotary = ComponentOn<RotarySwitch>(Get(RotarySwitchGO));
    if (stepID.IsNone()) return LogErrorOnce("The FsmVariable for the StepID is None!");
    // The step is read at each call, so with everyFrame a changed variable moves the switch in the
    // next frame.
    if (rotary) rotary->SetToStep(Get(stepID));
}

void RotatableSetter::Describe(Type<RotatableSetter>& type) {
    DescribeTarget(type, "RotatableGO", &RotatableSetter::RotatableGO);
    type.Field("setToLimit", &RotatableSetter::setToLimit);
    type.Field("limit", &RotatableSetter::limit);
    type.Field("angle", &RotatableSetter::angle);
}

void RotatableSetter::SetState() {
    auto* rotatable = ComponentOn<Rotatable>(Get(RotatableGO));
    if (!rotatable) return;
    if (angle.IsNone()) return LogErrorOnce("The FsmVariable for Angle is None!");
    if (!setToLimit) return rotatable->SetTotalturnangle(Get(angle));
    // Only the side is passed on, true for the upper limit and false for the lower; the angle
    // plays no part in this branch.
    switch (limit) {
    case RotatableLimits::UpperLimit: return rotatable->SetToLimit(true);
    case RotatableLimits::LowerLimit: return rotatable->SetToLimit(false);
    }
    LogErrorOnce("Limit is undefined.");
}

void ReleaseGrabbable::Describe(Type<ReleaseGrabbable>& type) {
    DescribeTarget(type, "grabbableObject", &ReleaseGrabbable::grabbableObject);
}

void ReleaseGrabbable::SetState() {
    // With everyFrame the call is repeated during the stay, so an object that is grabbed again is
    // told to let go again.
    if (auto* grabbable = ComponentOn<BaseGrabbable>(Get(grabbableObject))) grabbable->ReleaseFromInteractor();
}

void ReleasePressable::Describe(Type<ReleasePressable>& type) {
    DescribeTarget(type, "PressableGO", &ReleasePressable::PressableGO);
}

void ReleasePressable::SetState() {
    if (auto* pressable = ComponentOn<Pressable>(Get(PressableGO))) pressable->ReleaseFromLockedState();
}

void SnapObject::Describe(Type<SnapObject>& type) {
    DescribeTarget(type, "snappableObject", &SnapObject::snappableObject);
    type.Field("snapFieldObject", &SnapObject::snapFieldObject).Required();
}

void SnapObject::SetState() {
    auto* field = ComponentOn<SnapField>(Get(snapFieldObject));
    if (!field) return LogErrorOnce("Missing SnapField component!");
    auto* snappable = ComponentOn<Snappable>(Get(snappableObject));
    if (!snappable) return LogErrorOnce("Missing Snappable component!");
    // With everyFrame this method runs in each frame; an object that is already in this field is
    // left alone and not snapped anew each time.
    if (field->snappedObject == snappable) return;
    field->ExtSnapObject(*snappable);
}

// Neither target is marked Required, since each interaction uses just one of them:
// ReleaseSnappable reads snappableObject, ReleaseFromSnapField reads snapFieldObject.
void ReleaseSnappedObject::Describe(Type<ReleaseSnappedObject>& type) {
    type.Base<TavorinSetter>();
    type.Field("snappableObject", &ReleaseSnappedObject::snappableObject);
    type.Field("snapFieldObject", &ReleaseSnappedObject::snapFieldObject);
    type.Field("interaction", &ReleaseSnappedObject::interaction);
    type.Field("waitForCooldown", &ReleaseSnappedObject::waitForCooldown);
}

// Releases first, then decides whether to wait. A missing component returns before the waiting
// part, so no wait begins for a release that was never asked for.
void ReleaseSnappedObject::SetState() {
    switch (interaction) {
    case Interaction::ReleaseSnappable: {
        auto* snappable = ComponentOn<Snappable>(Get(snappableObject));
        if (!snappable) return LogErrorOnce("No Snappable to release.");
        // The release goes through the field that holds the snappable now, whatever
        // snapFieldObject says.
        if (const auto field = snappable->CurrentSnapField())
            field->ExtReleaseObject();
        else
            Log::Info(this, "Snappable {} is not snapped.", snappable->Name());
        break;
    }
    case Interaction::ReleaseFromSnapField: {
        auto* field = ComponentOn<SnapField>(Get(snapFieldObject));
        if (!field) return LogErrorOnce("No Snapfield to release from.");
        if (field->snappedObject)
            field->ExtReleaseObject();
        else
            Log::Info(this, "Nothing snapped to SnapField {}", field->Name());
        break;
    }
    default: return LogErrorOnce("Interaction not implemented.");
    }
    // The release normally empties the field at once, so this finishes within the entry step.
    if (waitForCooldown && !IsReleased()) {
        // TavorinSetter::OnEnter() tests everyFrame after SetState() returns, so raising it here
        // keeps the base from finishing the action. OnFrame() then ends the wait.
        everyFrame = waiting = true;
    } else if (waiting) {
        everyFrame = waiting = false;
        Finish();
    }
}

// Looks at the field that the chosen interaction works on. A missing component, or a snappable
// that is in no field, counts as released, so a wait also ends when the object disappears in the
// meantime.
bool ReleaseSnappedObject::IsReleased() const {
    if (interaction == Interaction::ReleaseFromSnapField) {
        const auto* field = ComponentOn<SnapField>(Get(snapFieldObject));
        return !field || !field->snappedObject;
    }
    const auto* snappable = ComponentOn<Snappable>(Get(snappableObject));
    const auto field = snappable ? snappable->CurrentSnapField() : nullptr;
    return !field || !field->snappedObject;
}

// Replaces the base version, which would call SetState() and so release again in each frame. This
// one only polls, and clears everyFrame together with waiting, so that the next entry does not
// begin in the waiting state.
void ReleaseSnappedObject::OnFrame() {
    if (!waiting) return;
    if (IsReleased()) {
        everyFrame = waiting = false;
        Finish();
    }
}

void LockSnapField::Describe(Type<LockSnapField>& type) {
    DescribeTarget(type, "snapFieldObject", &LockSnapField::snapFieldObject);
    type.Field("Lock", &LockSnapField::Lock);
    type.Field("resetOnExit", &LockSnapField::resetOnExit);
}

// Puts back the defaults that the header gives these fields, so a changed default has to be
// changed in both places.
void LockSnapField::Reset() {
    TavorinSetter::Reset();
    snapFieldObject = Target::None();
    Lock = true;
    resetOnExit = false;
}

void LockSnapField::OnEnter() {
    // Has to come before the base call, whose SetState() changes the lock. If the field is open
    // and Lock is true, false is kept here and OnExit() can unlock it again; a field found locked
    // goes back to locked.
    if (const auto* field = ComponentOn<SnapField>(Get(snapFieldObject))) _initialLockedState = field->IsLocked();
    TavorinSetter::OnEnter();
}

void LockSnapField::SetState() {
    if (auto* field = ComponentOn<SnapField>(Get(snapFieldObject))) field->SetIsLocked(Get(Lock));
}

void LockSnapField::OnExit() {
    auto* field = ComponentOn<SnapField>(Get(snapFieldObject));
    if (resetOnExit && field) field->SetIsLocked(_initialLockedState);
}

void MarkObject::Describe(Type<MarkObject>& type) {
    DescribeTarget(type, "gameObject", &MarkObject::gameObject);
    type.Field("mark", &MarkObject::mark);
    type.Field("resetOnExit", &MarkObject::resetOnExit);
}

void MarkObject::Reset() {
    TavorinSetter::Reset();
    gameObject = Target::None();
    mark = true;
    resetOnExit = false;
}

void MarkObject::OnEnter() {
    // Read before marking; otherwise the mark made by this action would be taken for the earlier
    // one and survive the exit.
    if (const auto* highlight = ComponentOn<HighlightController>(Get(gameObject)))
        _initialMarkedState = highlight->IsMarked();
    TavorinSetter::OnEnter();
}

void MarkObject::SetState() {
    auto* highlight = ComponentOn<HighlightController>(Get(gameObject));
    if (!highlight) return;
    // The value is read at each call, so with everyFrame a bool variable can switch the mark on
    // and off during the stay.
    Get(mark) ? highlight->MarkObject() : highlight->UnmarkObject();
}

void MarkObject::OnExit() {
    auto* highlight = ComponentOn<HighlightController>(Get(gameObject));
    // An object that was marked on entry is marked again here, even if this action had unmarked
    // it.
    if (resetOnExit && highlight) _initialMarkedState ? highlight->MarkObject() : highlight->UnmarkObject();
}

void ShowSnapHologram::Describe(Type<ShowSnapHologram>& type) {
    DescribeTarget(type, "gameObject", &ShowSnapHologram::gameObject);
    type.Field("showHologram", &ShowSnapHologram::showHologram);
    type.Field("resetOnExit", &ShowSnapHologram::resetOnExit);
}

void ShowSnapHologram::Reset() {
    TavorinSetter::Reset();
    gameObject = Target::None();
    showHologram = true;
    resetOnExit = false;
}

void ShowSnapHologram::OnEnter() {
    const auto* field = ComponentOn<SnapField>(Get(gameObject));
    if (!field) return;
    if (!field->HoloObject) {
        // The action then stays unfinished for this stay.
        return LogError(fmt::format("SnapField {} references no Holograms!", field->Owner().Label()));
    }
    // Kept for OnExit(), because the base call that follows may already show or hide the hologram.
    _initialShowHoloState = field->HoloObject->ActiveSelf();
    TavorinSetter::OnEnter();
}

void ShowSnapHologram::SetState() {
    // After an entry that returned early, OnFrame() still calls this with everyFrame, so the field
    // and its hologram are both checked again.
    if (auto* field = ComponentOn<SnapField>(Get(gameObject)); field && field->HoloObject)
        field->ShowHolo(Get(showHologram));
}

void ShowSnapHologram::OnExit() {
    auto* field = ComponentOn<SnapField>(Get(gameObject));
    if (resetOnExit && field && field->HoloObject) field->ShowHolo(_initialShowHoloState);
}

void SetObjectInteractable::Describe(Type<SetObjectInteractable>& type) {
    DescribeTarget(type, "gameObject", &SetObjectInteractable::gameObject);
    type.Field("interactable", &SetObjectInteractable::interactable);
    type.Field("resetOnExit", &SetObjectInteractable::resetOnExit);
}

void SetObjectInteractable::Reset() {
    TavorinSetter::Reset();
    gameObject = Target::None();
    interactable = true;
    resetOnExit = false;
}

void SetObjectInteractable::OnEnter() {
    // An object found not interactable goes back to that on exit with resetOnExit, whatever was
    // set during the stay.
    if (const auto* target = ComponentOn<Interactable>(Get(gameObject)))
        _initialInteractableState = target->IsInteractable();
    TavorinSetter::OnEnter();
}

void SetObjectInteractable::SetState() {
    if (auto* target = ComponentOn<Interactable>(Get(gameObject))) target->SetIsInteractable(Get(interactable));
}

void SetObjectInteractable::OnExit() {
    auto* target = ComponentOn<Interactable>(Get(gameObject));
    if (resetOnExit && target) target->SetIsInteractable(_initialInteractableState);
}

void EnableComponent::Describe(Type<EnableComponent>& type) {
    type.Base<TavorinSetter>();
    type.Field("component", &EnableComponent::component).Required();
    // Here "enabled" is the value to set; the action itself is always enabled when written in a file.
    type.Field("enabled", &EnableComponent::enabled);
}

void EnableComponent::Reset() {
    TavorinSetter::Reset();
    component = Parameter<fsm::ObjectValue>::None();
    enabled = true;
}

void EnableComponent::OnEnter() {
    // Resolved once per entry and then used by each SetState(), so a component variable that
    // changes during the stay takes effect on the next entry. The value of enabled, in contrast,
    // is read at each call.
    selectedComponent = Get(component).As<Component>();
    if (!selectedComponent) {
        LogErrorOnce("Missing component.");
        return Finish();
    }
    // The input names a component, but FsmGameObject() has to return an object, so the owner is
    // stored for it.
    carrier = Ref<SceneObject>(selectedComponent->Owner());
    hasEnabledSwitch = selectedComponent->GetType().HasEnabledSwitch();
    TavorinSetter::OnEnter();
}

void EnableComponent::SetState() {
    if (!selectedComponent) return;
    // A type without the switch is reported and left as it is; the base still finishes the action
    // when everyFrame is off.
    if (!hasEnabledSwitch) return LogErrorOnce("The component does not have an 'enabled' property.");
    selectedComponent->SetEnabled(Get(enabled));
}

void LockObject::Describe(Type<LockObject>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &LockObject::gameObject).Required();
    type.Field("Lock", &LockObject::Lock);
}

void LockObject::Reset() {
    Action::Reset();
    gameObject = Target::None();
    Lock = true;
}

void LockObject::OnEnter() {
    const auto object = Get(gameObject);
    auto* interactable = ComponentOn<Interactable>(object);
    auto* field = ComponentOn<SnapField>(object);
    // One of the two components is enough. With no object at all the name in the message is empty,
    // and the action still finishes.
    if (!interactable && !field) {
        LogErrorOnce("Missing Interactable or Snapfield component on " + (object ? object->Name() : std::string()));
    }
    // The two flags run in opposite directions: Lock true gives interactable false and locked
    // true. An object that carries both components gets both.
    if (interactable) interactable->SetIsInteractable(!Get(Lock));
    if (field) field->SetIsLocked(Get(Lock));
    Finish();
}

void SetVRButtonInteractable::Describe(Type<SetVRButtonInteractable>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &SetVRButtonInteractable::gameObject).Required();
    type.Field("interactable", &SetVRButtonInteractable::interactable);
}

void SetVRButtonInteractable::Reset() {
    Action::Reset();
    gameObject = Target::None();
    interactable = Parameter<bool>::None();
}

void SetVRButtonInteractable::OnEnter() {
    // Finish() follows in either case, so a missing button is logged but does not hold up the
    // state.
    if (auto* button = ComponentOn<VRButton>(Get(gameObject)))
        button->SetIsInteractable(Get(interactable));
    else
        LogErrorOnce("Missing VRButton component!");
    Finish();
}

void SetAllChildrenInteractable::Describe(Type<SetAllChildrenInteractable>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &SetAllChildrenInteractable::gameObject).Required();
    type.Field("interactable", &SetAllChildrenInteractable::interactable);
}

void SetAllChildrenInteractable::Reset() {
    Action::Reset();
    gameObject = Target::None();
    interactable = Parameter<bool>::None();
}

void SetAllChildrenInteractable::OnEnter() {
    // An unset object is skipped without a message here, and the action finishes all the same.
    if (const auto object = Get(gameObject)) {
        ForEachDescendant(*object, [this](SceneObject& child) {
            // A child without an Interactable is passed over, but the walk still goes on to its
            // own children.
            if (const auto target = child.GetComponent<Interactable>()) target->SetIsInteractable(Get(interactable));
        });
    }
    Finish();
}

void SetAllChildVRButtonsInteractable::Describe(Type<SetAllChildVRButtonsInteractable>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &SetAllChildVRButtonsInteractable::gameObject).Required();
    type.Field("interactable", &SetAllChildVRButtonsInteractable::interactable);
}

void SetAllChildVRButtonsInteractable::Reset() {
    Action::Reset();
    gameObject = Target::None();
    interactable = Parameter<bool>::None();
}

void SetAllChildVRButtonsInteractable::OnEnter() {
    if (const auto object = Get(gameObject)) {
        ForEachDescendant(*object, [this](SceneObject& child) {
            // The same walk as in SetAllChildrenInteractable, but it looks for VRButton
            // components, so other interactables below the object keep their state.
            if (const auto button = child.GetComponent<VRButton>()) button->SetIsInteractable(Get(interactable));
        });
    }
    Finish();
}

void HideAllHolograms::OnEnter() {
    // Acts on the fields found at this moment; one that appears later in the stay is not touched.
    for (const auto& field : FindAll<SnapField>()) field->ShowHolo(false);
    Finish();
}

void UnmarkAllObjects::OnEnter() {
    // This also takes away marks set by MarkObject; one that is still running with everyFrame and
    // mark true sets its mark again in its next frame.
    for (const auto& highlight : FindAll<HighlightController>()) highlight->UnmarkObject();
    Finish();
}

}  // namespace Fsm::Actions
