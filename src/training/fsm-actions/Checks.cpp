/*
 * Decides whether a chosen condition on a target object holds at this moment. In each check
 * Describe registers the fields, Reset restores their defaults, and EvaluateCondition picks its
 * answer in a switch over the condition. Apart from the position check, an accessor first resolves
 * the target to a component, and a true HeldByMemory settles the result as met without reading
 * that component's state. Where a second object or a particular kind of controller is needed,
 * CheckConfiguration logs its absence. The grabbable and button checks also remember the last seen
 * state, because a release can only be recognised by comparing two evaluations.
 */
#include "training/fsm-actions/Checks.h"

#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"

namespace Fsm::Actions {

using namespace Tavorin;

// Flip switch

void FlipSwitchCheck::Describe(Type<FlipSwitchCheck>& type) {
    type.Base<TavorinCheck>();
    // The target is the only field marked Required. The condition has a usable default, the
    // enumerator numbered 0.
    type.Field("flipSwitchObject", &FlipSwitchCheck::flipSwitchObject).Required();
    type.Field("condition", &FlipSwitchCheck::condition);
}

void FlipSwitchCheck::Reset() {
    // The base restores its own fields here; the lines below cover only what this class adds, so a
    // new field needs a line of its own or it keeps its old value.
    TavorinCheck::Reset();
    flipSwitchObject = Target::None();
    // Value-initialising an enum gives the value 0, here SwitchIsUp, so the numbering in the
    // header decides the default.
    condition = {};
}

Tavorin::FlipSwitch* FlipSwitchCheck::FlipSwitch() const {
    // The target is resolved anew on each call and nothing is cached here. Tavorin:: must be
    // spelled out because inside this class the plain name FlipSwitch means the method.
    return ComponentOn<Tavorin::FlipSwitch>(Get(flipSwitchObject));
}

bool FlipSwitchCheck::EvaluateCondition() {
    // This comes before the component lookup, so a held result stays met even if the switch can no
    // longer be found.
    if (HeldByMemory()) return true;
    const auto* flipSwitch = FlipSwitch();
    if (!flipSwitch) return false;
    switch (condition) {
    case Condition::SwitchIsUp: return flipSwitch->IsUp();
    case Condition::SwitchIsDown: return !flipSwitch->IsUp();
    }
    // Reached only when condition holds a number outside the enumeration. Without it such a value
    // would run off the end of a function that returns bool, which is undefined behaviour.
    return false;
}

// Grabbable

void GrabbableCheck::Describe(Type<GrabbableCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("grabbableObject", &GrabbableCheck::grabbableObject).Required();
    type.Field("condition", &GrabbableCheck::condition);
}

void GrabbableCheck::Reset() {
    TavorinCheck::Reset();
    grabbableObject = Target::None();
    condition = {};
    // The remembered grab goes back to false too, so the first evaluation after a reset can't
    // report a release.
    grabbedLastFrame = false;
}

BaseGrabbable* GrabbableCheck::Grabbable() const {
    return ComponentOn<BaseGrabbable>(Get(grabbableObject));
}

// Four of the conditions are read straight from the grabbable's present state. Released is an
// edge: it needs a grab seen by an earlier evaluation and is met by the first one that finds the
// object let go.
bool GrabbableCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* grabbable = Grabbable();
    if (!grabbable) return false;
    switch (condition) {
    case Condition::Grabbed: return grabbable->IsGrabbed();
    case Condition::Released: {
        // std::exchange stores the present state and hands back the previous one. With IsGrabbed
        // reading true, true, false, false over four evaluations after a reset, wasGrabbed is
        // false, true, true, false, so the result is true only on the third. The memory is written
        // in this case alone; the other conditions leave it untouched.
        const bool wasGrabbed = std::exchange(grabbedLastFrame, grabbable->IsGrabbed());
        return !grabbable->IsGrabbed() && wasGrabbed;
    }
    case Condition::Touched: return grabbable->IsHovered();
    case Condition::Untouched: return !grabbable->IsHovered();
    // Differs from Released in needing no earlier grab: an object that was never picked up meets
    // this at once.
    case Condition::NotGrabbed: return !grabbable->IsGrabbed();
    }
    return false;
}

// Kinematic pullable

void KinematicPullableCheck::Describe(Type<KinematicPullableCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("kinematicPullableObject", &KinematicPullableCheck::kinematicPullableObject).Required();
    type.Field("condition", &KinematicPullableCheck::condition);
    type.Field("min", &KinematicPullableCheck::min);
    type.Field("max", &KinematicPullableCheck::max);
}

void KinematicPullableCheck::Reset() {
    TavorinCheck::Reset();
    kinematicPullableObject = Target::None();
    condition = {};
    // With both bounds at 0, DistanceWithinRange is met only at a distance of exactly 0 until a
    // range is set.
    min = max = 0;
}

Tavorin::KinematicPullable* KinematicPullableCheck::KinematicPullable() const {
    return ComponentOn<Tavorin::KinematicPullable>(Get(kinematicPullableObject));
}

// Reads the distance once and tests it against the configured range or against the ends of the
// travel.
bool KinematicPullableCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* pullable = KinematicPullable();
    if (!pullable) return false;
    const float d = pullable->distance();
    switch (condition) {
    // Both ends count as inside. With min 0.1 and max 0.3, distances of 0.1, 0.2 and 0.3 are met
    // and 0.31 is not. If min is greater than max, no distance fits.
    case Condition::DistanceWithinRange: return min <= d && d <= max;
    // The limit comes from the pullable itself, not from max, and the comparison allows for a
    // distance beyond it.
    case Condition::IsFullyExtended: return d >= pullable->maxDistance;
    // Uses <= rather than ==, so a distance slightly below 0 still counts as retracted.
    case Condition::IsFullyRetracted: return d <= 0;
    }
    return false;
}

// Position

void PositionCheck::Describe(Type<PositionCheck>& type) {
    type.Base<TavorinCheck>();
    // Only A is required. B may come from gameObjectB or vectorB, depending on
    // compareToGameObject, so neither of those can be marked Required.
    type.Field("gameObjectA", &PositionCheck::gameObjectA).Required();
    type.Field("gameObjectB", &PositionCheck::gameObjectB);
    type.Field("compareToGameObject", &PositionCheck::compareToGameObject);
    type.Field("vectorB", &PositionCheck::vectorB);
    type.Field("compare", &PositionCheck::compare);
    type.Field("condition", &PositionCheck::condition);
    type.Field("tolerance", &PositionCheck::tolerance);
}

void PositionCheck::Reset() {
    TavorinCheck::Reset();
    gameObjectA = gameObjectB = Target::None();
    compareToGameObject = true;
    vectorB = Parameter<Vec3>::None();
    compare = ValuesToCompare::X;
    condition = Condition::Equal;
    tolerance = 0.f;
}

// Reports a missing second object only when that object would be used; in vector mode gameObjectB
// may stay empty.
void PositionCheck::CheckConfiguration() {
    if (compareToGameObject && gameObjectB.none) LogError("GameObject B is None!");
}

// Fetches both positions, reduces them to the numbers first and second plus a distance d, then
// applies the condition. Equal and notEqual look at d and the tolerance; the two ordering
// conditions look at first and second and ignore the tolerance. HeldByMemory is not consulted
// here.
bool PositionCheck::EvaluateCondition() {
    // Shared lookup for A and B. An object that can't be found yields a default Vec3 and the
    // comparison still goes ahead with it, so a missing object does not by itself make the check
    // false.
    const auto positionOf = [this](const Target& target, std::string_view missing) {
        if (const auto object = Get(target)) return object->Position();
        // A target that refers to a variable stays silent, since the variable may simply be empty
        // at this moment. Logging once keeps a check that is evaluated repeatedly from flooding
        // the log.
        if (!target.IsVariable()) LogErrorOnce(std::string(missing));
        return Vec3();
    };
    const Vec3 a = positionOf(gameObjectA, "No GameObject A referenced!");
    Vec3 b;
    if (compareToGameObject) {
        b = positionOf(gameObjectB, "No GameObject B referenced!");
    } else if (vectorB.IsNone()) {
        // Here b keeps its default value and the comparison continues with it.
        LogErrorOnce("No Vector3 B referenced!");
    } else {
        b = Get(vectorB);
    }
    float first = 0, second = 0, d = 0;
    switch (compare) {
    case ValuesToCompare::X: first = a.x, second = b.x; break;
    case ValuesToCompare::Y: first = a.y, second = b.y; break;
    case ValuesToCompare::Z: first = a.z, second = b.z; break;
    // The lengths serve only the ordering conditions, which in this mode compare how far each
    // point lies from the origin.
    case ValuesToCompare::Vector3: first = a.Length(), second = b.Length(); break;
    // An unknown axis ends the check before the condition is looked at, so not even notEqual is
    // met.
    default: return false;
    }
    // In Vector3 mode this is the distance between the points, not the difference of their
    // lengths. For a = (3, 4, 0) and b = (0, 0, 5) both lengths are 5, so neither is less or
    // greater, yet d is about 7.07 and the points count as different under a tolerance of 1.
    d = compare == ValuesToCompare::Vector3 ? Distance(a, b) : std::abs(first - second);
    switch (condition) {
    // The tolerance is inclusive, and notEqual is its exact complement. On X, 1.0 against 1.25
    // gives d = 0.25, which is equal at a tolerance of 0.25. A tolerance of 0 demands an exact
    // match.
    case Condition::Equal: return d <= Get(tolerance);
    case Condition::notEqual: return d > Get(tolerance);
    case Condition::aIsLessThanB: return first < second;
    case Condition::aIsGreaterThanB: return first > second;
    }
    return false;
}

// Pressable

void PressableCheck::Describe(Type<PressableCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("pressableObject", &PressableCheck::pressableObject).Required();
    type.Field("condition", &PressableCheck::condition);
}

void PressableCheck::Reset() {
    TavorinCheck::Reset();
    pressableObject = Target::None();
    condition = {};
}

Tavorin::Pressable* PressableCheck::Pressable() const {
    return ComponentOn<Tavorin::Pressable>(Get(pressableObject));
}

// Both conditions read the level of the button, not the moment it changes, so they stay met for as
// long as the button remains in that state.
bool PressableCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* pressable = Pressable();
    if (!pressable) return false;
    switch (condition) {
    case Condition::IsPressed: return pressable->IsButtonPressed();
    case Condition::IsNotPressed: return !pressable->IsButtonPressed();
    }
    return false;
}

// Rotary switch

void RotarySwitchCheck::Describe(Type<RotarySwitchCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("rotarySwitchObject", &RotarySwitchCheck::rotarySwitchObject).Required();
    type.Field("condition", &RotarySwitchCheck::condition);
    type.Field("stepID", &RotarySwitchCheck::stepID);
}

void RotarySwitchCheck::Reset() {
    TavorinCheck::Reset();
    rotarySwitchObject = Target::None();
    condition = {};
    stepID = 0;
}

Tavorin::RotarySwitch* RotarySwitchCheck::RotarySwitch() const {
    return ComponentOn<Tavorin::RotarySwitch>(Get(rotarySwitchObject));
}

// Compares step ids for equality only; no order or neighbourhood of steps is involved.
bool RotarySwitchCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* rotary = RotarySwitch();
    if (!rotary) return false;
    switch (condition) {
    case Condition::StepSelected: return rotary->CurrentStepId() == stepID;
    // An id that no step carries makes this true throughout, while StepSelected is then never met.
    case Condition::StepNotSelected: return rotary->CurrentStepId() != stepID;
    }
    return false;
}

// Rotatable

void RotatableCheck::Describe(Type<RotatableCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("rotatableObject", &RotatableCheck::rotatableObject).Required();
    type.Field("condition", &RotatableCheck::condition);
    type.Field("minAngleRange", &RotatableCheck::minAngleRange);
    type.Field("maxAngleRange", &RotatableCheck::maxAngleRange);
    type.Field("angle", &RotatableCheck::angle);
    type.Field("tolerance", &RotatableCheck::tolerance);
}

void RotatableCheck::Reset() {
    TavorinCheck::Reset();
    rotatableObject = Target::None();
    condition = {};
    // With all four at 0, both angle conditions are met only at an angle of exactly 0.
    minAngleRange = maxAngleRange = angle = tolerance = 0;
}

Tavorin::Rotatable* RotatableCheck::Rotatable() const {
    return ComponentOn<Tavorin::Rotatable>(Get(rotatableObject));
}

// The threshold and limit conditions pass on the rotatable's own answers. Only the last two use
// this check's fields, and those work on the total turned angle.
bool RotatableCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* rotatable = Rotatable();
    if (!rotatable) return false;
    const float t = rotatable->TotalTurnedAngle();
    switch (condition) {
    case Condition::CentralAreaEntered:
        // Met when both threshold questions are answered with no, so it is false whenever
        // IsAboveLowerThreshold or IsBelowUpperThreshold would be met.
        return !rotatable->IsBelowUpperThreshold() && !rotatable->IsAboveLowerThreshold();
    case Condition::UpperLimitReached: return rotatable->IsUpperLimitReached();
    case Condition::LowerLimitReached: return rotatable->IsLowerLimitReached();
    case Condition::IsAboveLowerThreshold: return rotatable->IsAboveLowerThreshold();
    case Condition::IsBelowUpperThreshold: return rotatable->IsBelowUpperThreshold();
    // The angle is compared as it comes, with no wrapping here: a total of 365 does not fit a
    // range of 0 to 10. Both ends are included.
    case Condition::AngleWithinRange: return minAngleRange <= t && t <= maxAngleRange;
    // With angle 90 and tolerance 5, angles from 85 to 95 are met, both ends included. A negative
    // tolerance leaves no angle that fits.
    case Condition::AngleWithinTolerance: return angle - tolerance <= t && t <= angle + tolerance;
    }
    return false;
}

// Snap field

void SnapFieldCheck::Describe(Type<SnapFieldCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("snapFieldObject", &SnapFieldCheck::snapFieldObject).Required();
    type.Field("snappableObject", &SnapFieldCheck::snappableObject);
    type.Field("condition", &SnapFieldCheck::condition);
}

void SnapFieldCheck::Reset() {
    TavorinCheck::Reset();
    snapFieldObject = snappableObject = Target::None();
    condition = {};
}

Tavorin::SnapField* SnapFieldCheck::SnapField() const {
    return ComponentOn<Tavorin::SnapField>(Get(snapFieldObject));
}

Tavorin::Snappable* SnapFieldCheck::Snappable() const {
    return ComponentOn<Tavorin::Snappable>(Get(snappableObject));
}

// Three conditions name a particular snappable and make no sense without one. The other three ask
// about whatever is in the field, so an empty snappableObject is accepted for them.
void SnapFieldCheck::CheckConfiguration() {
    const bool needsSnappable = condition == Condition::SnappableInSnapfield ||
                                condition == Condition::SnappableNotInSnapfield ||
                                condition == Condition::SnappablePositioned;
    if (needsSnappable && !Snappable()) LogError("No Snappable component found!");
}

// Looks from the field's side: it takes what the field holds and compares it by identity with the
// wanted snappable.
bool SnapFieldCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* field = SnapField();
    if (!field) return false;
    // One local Ref serves all the cases below, so each answer is about the same object.
    const Ref<Tavorin::Snappable> held = field->snappedObject;
    auto* wanted = Snappable();
    // Accepts null and a snappable without a grabbable, and answers false for both. Being held by
    // a field and being positioned are separate facts; the positioned conditions need both.
    const auto positioned = [](Tavorin::Snappable* snappable) {
        const auto grabbable = snappable ? snappable->Grabbable() : nullptr;
        return grabbable && grabbable->ItemPositioned();
    };
    switch (condition) {
    case Condition::AnySnappableInSnapfield: return bool(held);
    case Condition::NoSnappableInSnapField: return !held;
    // Testing held first keeps an empty field from matching a wanted snappable that was not found.
    case Condition::SnappableInSnapfield: return held && held.Get() == wanted;
    // An empty field also counts as not holding the wanted snappable, so held is not tested first.
    case Condition::SnappableNotInSnapfield: return held.Get() != wanted;
    case Condition::AnySnappablePositioned: return held && positioned(held.Get());
    case Condition::SnappablePositioned: return held && held.Get() == wanted && positioned(wanted);
    }
    return false;
}

// Snappable

void SnappableCheck::Describe(Type<SnappableCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("snappableObject", &SnappableCheck::snappableObject).Required();
    type.Field("snapFieldObject", &SnappableCheck::snapFieldObject);
    type.Field("condition", &SnappableCheck::condition);
}

void SnappableCheck::Reset() {
    TavorinCheck::Reset();
    snappableObject = snapFieldObject = Target::None();
    condition = {};
}

Tavorin::SnapField* SnappableCheck::SnapField() const {
    return ComponentOn<Tavorin::SnapField>(Get(snapFieldObject));
}

Tavorin::Snappable* SnappableCheck::Snappable() const {
    return ComponentOn<Tavorin::Snappable>(Get(snappableObject));
}

// Mirrors the test in SnapFieldCheck: the conditions that name a field need one, the rest work
// with any field or none.
void SnappableCheck::CheckConfiguration() {
    const bool needsField = condition == Condition::SnappableSnappedToSnapField ||
                            condition == Condition::SnappableNotSnappedToSnapField ||
                            condition == Condition::SnappablePositionedInSnapfield;
    if (needsField && !SnapField()) LogError("No SnapField component found!");
}

// Looks from the snappable's side: it asks which field the object is in now, so the wanted field
// matters only for the three conditions that name it.
bool SnappableCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    auto* snappable = Snappable();
    if (!snappable) return false;
    const Ref<Tavorin::SnapField> field = snappable->CurrentSnapField();
    auto* wanted = SnapField();
    const auto grabbable = snappable->Grabbable();
    // Worked out before the switch because two conditions share it. A snappable without a
    // grabbable is never positioned.
    const bool positioned = grabbable && grabbable->ItemPositioned();
    switch (condition) {
    case Condition::SnappableSnapped: return bool(field);
    case Condition::SnappableNotSnapped: return !field;
    case Condition::SnappableSnappedToSnapField: return field && field.Get() == wanted;
    case Condition::SnappableNotSnappedToSnapField: return field.Get() != wanted;
    // Being positioned is not enough; the snappable must also be in some field.
    case Condition::SnappablePositioned: return field && positioned;
    case Condition::SnappablePositionedInSnapfield: return field && field.Get() == wanted && positioned;
    }
    return false;
}

// Controller

void TOV_ControllerCheck::Describe(Type<TOV_ControllerCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("controllerObject", &TOV_ControllerCheck::controllerObject).Required();
    type.Field("condition", &TOV_ControllerCheck::condition);
    type.Field("value", &TOV_ControllerCheck::value);
    type.Field("interactable", &TOV_ControllerCheck::interactable);
}

void TOV_ControllerCheck::Reset() {
    TavorinCheck::Reset();
    controllerObject = Target::None();
    condition = {};
    value = 0;
    interactable = nullptr;
}

TOV_Controller* TOV_ControllerCheck::tovController() const {
    return ComponentOn<TOV_Controller>(Get(controllerObject));
}

namespace {

// Relies on the joystick enumerators standing side by side, from JoystickForward (30) to
// JoystickReleased (34). A new joystick condition has to go between them, and any other condition
// outside them.
bool IsJoystick(TOV_ControllerCheck::Condition condition) {
    return condition >= TOV_ControllerCheck::Condition::JoystickForward &&
           condition <= TOV_ControllerCheck::Condition::JoystickReleased;
}

}  // namespace

void TOV_ControllerCheck::CheckConfiguration() {
    const auto object = Get(controllerObject);
    // An object that can't be resolved is passed over here; only one that exists without the
    // component is reported.
    if (object && !tovController()) LogError(object->Name() + " requires an TOV_Controller component.");
    // dynamic_cast turns a null controller into null, so a joystick condition is also reported
    // when there is no controller at all. The name is then left blank if the object is missing
    // too.
    if (IsJoystick(condition) && !dynamic_cast<TOV_XR_Controller*>(tovController())) {
        LogError(fmt::format("Can't check {}, because {} is not an TOV_XR_Controller!", EnumName(condition),
                             object ? object->Name() : std::string()));
    }
}

bool TOV_ControllerCheck::EvaluateCondition() {
    const auto* controller = tovController();
    // Unlike in the other checks, the controller is looked up before the memory is asked, so a
    // missing controller makes even a held result false.
    if (!controller) return false;
    if (HeldByMemory()) return true;
    // Null for other kinds of controller. Only the joystick cases use it, and each tests it first,
    // so they are simply not met there.
    const auto* xr = dynamic_cast<const TOV_XR_Controller*>(controller);
    using enum Condition;
    switch (condition) {
    case TouchingInteractable: return controller->touchedInteractable == interactable;
    case NotTouchingInteractable: return !(controller->touchedInteractable == interactable);
    case TouchingAnyInteractable: return bool(controller->touchedInteractable);
    case NotTouchingAnyInteractable: return !controller->touchedInteractable;
    case TriggerDown: return controller->TriggerDown();
    case TriggerUp: return controller->TriggerUp();
    case TriggerPressed: return controller->TriggerPressed();
    // The one field value is the threshold for trigger, grip, speed and angular speed alike. The
    // comparisons are strict: with value 0.5, a reading of exactly 0.5 meets neither the greater
    // nor the less condition.
    case TriggerValueGreaterThan: return controller->TriggerValue() > value;
    case TriggerValueLessThan: return controller->TriggerValue() < value;
    case GripDown: return controller->GripDown();
    case GripUp: return controller->GripUp();
    case GripPressed: return controller->GripPressed();
    case GripValueGreaterThan: return controller->GripValue() > value;
    case GripValueLessThan: return controller->GripValue() < value;
    case TouchpadDown: return controller->TouchpadDown();
    case TouchpadUp: return controller->TouchpadUp();
    case TouchpadPressed: return controller->TouchpadPressed();
    case PrimaryButtonDown: return controller->PrimaryButtonDown();
    case PrimaryButtonUp: return controller->PrimaryButtonUp();
    case PrimaryButtonPressed: return controller->PrimaryButtonPressed();
    case SecondaryButtonDown: return controller->SecondaryButtonDown();
    case SecondaryButtonUp: return controller->SecondaryButtonUp();
    case SecondaryButtonPressed: return controller->SecondaryButtonPressed();
    case MenuButtonDown: return controller->MenuButtonDown();
    case MenuButtonUp: return controller->MenuButtonUp();
    case MenuButtonPressed: return controller->MenuButtonPressed();
    // Uses the length of the velocity, so direction plays no part and a negative threshold is
    // always exceeded.
    case SpeedGreaterThan: return controller->Velocity().Length() > value;
    case SpeedLessThan: return controller->Velocity().Length() < value;
    case AngularSpeedGreaterThan: return controller->AngularVelocity().Length() > value;
    case AngularSpeedLessThan: return controller->AngularVelocity().Length() < value;
    case JoystickForward: return xr && xr->GetJoystickForward();
    case JoystickBack: return xr && xr->GetJoystickBack();
    case JoystickRight: return xr && xr->GetJoystickRight();
    case JoystickLeft: return xr && xr->GetJoystickLeft();
    case JoystickReleased: return xr && xr->GetJoystickReleased();
    }
    return false;
}

// Button

void VRButtonCheck::Describe(Type<VRButtonCheck>& type) {
    type.Base<TavorinCheck>();
    type.Field("vrButtonObject", &VRButtonCheck::vrButtonObject).Required();
    type.Field("condition", &VRButtonCheck::condition);
}

void VRButtonCheck::Reset() {
    TavorinCheck::Reset();
    vrButtonObject = Target::None();
    condition = {};
    // Like the grab memory, this has to be cleared so that a click seen before the reset can't
    // count towards a release after it.
    isClickedLastFrame = false;
}

VRButton* VRButtonCheck::VrButton() const {
    return ComponentOn<VRButton>(Get(vrButtonObject));
}

// ButtonPressed is met as long as the button reads clicked. ButtonReleased is met for a single
// evaluation, the first that finds it no longer clicked.
bool VRButtonCheck::EvaluateCondition() {
    if (HeldByMemory()) return true;
    const auto* button = VrButton();
    if (!button) return false;
    switch (condition) {
    case Condition::ButtonPressed: return button->IsClicked();
    case Condition::ButtonReleased: {
        // Swaps the present state in and takes the previous one out. Readings of false, true,
        // false give wasClicked false, false, true, so only the third evaluation is met.
        const bool wasClicked = std::exchange(isClickedLastFrame, button->IsClicked());
        return !button->IsClicked() && wasClicked;
    }
    }
    return false;
}

}  // namespace Fsm::Actions
