/*
 * Declares the checks that let a state machine test interaction objects, all built on
 * TavorinCheck. A check holds its target and settings as public fields, which Describe registers
 * and Reset restores. Through the overrides the base can ask for the target object, the condition
 * as a number and, in the checks tied to a component, the kind of component expected and whether
 * the target has it. EvaluateCondition gives the answer itself.
 */
#pragma once

#include "training/fsm-actions/TavorinStateAction.h"

namespace Tavorin {
// Forward declarations are enough here because the checks only name these types in pointers and a
// Ref; the source file includes the full definitions it needs to call them.
class BaseGrabbable;
class FlipSwitch;
class Interactable;
class KinematicPullable;
class Pressable;
class RotarySwitch;
class Rotatable;
class SnapField;
class Snappable;
class TOV_Controller;
class VRButton;
}  // namespace Tavorin

// The checks: each watches one interaction object. A condition value outside its enumeration is never met, and
// neither is one whose target carries no such component.
namespace Fsm::Actions {

// Tests which of two positions a flip switch is in. The two conditions are complements, so with
// the switch present exactly one of them describes it.
class FlipSwitchCheck : public TavorinCheck {
public:
    // The numbers are written out because GetCondition hands them to callers as plain ints;
    // renumbering would change what those callers see.
    enum class Condition { SwitchIsUp = 0, SwitchIsDown = 1 };
    static void Describe(Type<FlipSwitchCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "FlipSwitch"; }
    // Goes through the same accessor as EvaluateCondition, so a target that fits is one the
    // evaluation can also find.
    bool TargetFits() const override { return FlipSwitch() != nullptr; }
    const Target& FsmGameObject() const override { return flipSwitchObject; }
    // Null when the component can't be found; callers must test the result.
    Tavorin::FlipSwitch* FlipSwitch() const;

    Target flipSwitchObject;
    Condition condition{};
};

// Tests whether an object is grabbed, hovered or just let go. It keeps state between evaluations,
// so it must be evaluated during the grab to notice the release.
class GrabbableCheck : public TavorinCheck {
public:
    enum class Condition { Grabbed = 0, Released = 1, Touched = 2, Untouched = 3, NotGrabbed = 4 };
    static void Describe(Type<GrabbableCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "BaseGrabbable"; }
    bool TargetFits() const override { return Grabbable() != nullptr; }
    const Target& FsmGameObject() const override { return grabbableObject; }
    Tavorin::BaseGrabbable* Grabbable() const;

    Target grabbableObject;
    Condition condition{};

private:
    bool grabbedLastFrame = false;  ///< Cleared only by the reset, so it carries over between stays.
};

// Tests how far a pullable has been drawn out, either against a configured range or against the
// ends of its travel.
class KinematicPullableCheck : public TavorinCheck {
public:
    enum class Condition { DistanceWithinRange = 0, IsFullyExtended = 1, IsFullyRetracted = 2 };
    static void Describe(Type<KinematicPullableCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "KinematicPullable"; }
    bool TargetFits() const override { return KinematicPullable() != nullptr; }
    const Target& FsmGameObject() const override { return kinematicPullableObject; }
    Tavorin::KinematicPullable* KinematicPullable() const;

    Target kinematicPullableObject;
    Condition condition{};
    // Used by DistanceWithinRange only, both ends included; min has to be no greater than max for
    // it ever to be met.
    float min = 0, max = 0;  ///< Metres pulled.
};

/// Compares the world position of one object with another's or with a vector.
class PositionCheck : public TavorinCheck {
public:
    // Chooses what is compared: one coordinate, or the whole position. For Vector3, equality goes
    // by the distance between the points and order by their distance from the origin.
    enum class ValuesToCompare { X = 0, Y = 1, Z = 2, Vector3 = 3 };
    // The tolerance affects only Equal and notEqual, so two values can be equal within it and
    // still be less or greater.
    enum class Condition { Equal = 0, notEqual = 1, aIsLessThanB = 2, aIsGreaterThanB = 3 };
    static void Describe(Type<PositionCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    // TargetKind and TargetFits are not overridden in this class, as a position needs no
    // particular component.
    const Target& FsmGameObject() const override { return gameObjectA; }

    Target gameObjectA, gameObjectB;
    // Selects the source of B: gameObjectB when true, vectorB when false. The source not selected
    // is ignored.
    bool compareToGameObject = true;
    Parameter<Vec3> vectorB;
    ValuesToCompare compare = ValuesToCompare::X;
    Condition condition = Condition::Equal;
    // The largest difference that still counts as equal. It is a parameter, read through Get at
    // each evaluation.
    Parameter<float> tolerance;

private:
    // Private here, yet a call through the base still reaches it, since access is checked against
    // the type the call is made on.
    void CheckConfiguration() override;
};

// Tests whether a pressable is pressed at the moment. It keeps no state, so it can't tell a fresh
// press from one that has lasted.
class PressableCheck : public TavorinCheck {
public:
    enum class Condition { IsPressed = 0, IsNotPressed = 1 };
    static void Describe(Type<PressableCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "Pressable"; }
    bool TargetFits() const override { return Pressable() != nullptr; }
    const Target& FsmGameObject() const override { return pressableObject; }
    Tavorin::Pressable* Pressable() const;

    Target pressableObject;
    Condition condition{};
};

// Tests whether a rotary switch stands on one particular step.
class RotarySwitchCheck : public TavorinCheck {
public:
    enum class Condition { StepSelected = 0, StepNotSelected = 1 };
    static void Describe(Type<RotarySwitchCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "RotarySwitch"; }
    bool TargetFits() const override { return RotarySwitch() != nullptr; }
    const Target& FsmGameObject() const override { return rotarySwitchObject; }
    Tavorin::RotarySwitch* RotarySwitch() const;

    Target rotarySwitchObject;
    Condition condition{};
    // Compared with the id the switch reports for its current step. The default 0 is an ordinary
    // id here, not a mark for unset.
    int stepID = 0;
};

/// Angles in degrees.
class RotatableCheck : public TavorinCheck {
public:
    // The last two conditions use the angle fields below; the first five depend on the rotatable's
    // own limits and thresholds.
    enum class Condition {
        CentralAreaEntered = 0,
        UpperLimitReached = 1,
        LowerLimitReached = 2,
        IsAboveLowerThreshold = 3,
        IsBelowUpperThreshold = 4,
        AngleWithinRange = 5,
        AngleWithinTolerance = 6
    };
    static void Describe(Type<RotatableCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "Rotatable"; }
    bool TargetFits() const override { return Rotatable() != nullptr; }
    const Target& FsmGameObject() const override { return rotatableObject; }
    Tavorin::Rotatable* Rotatable() const;

    Target rotatableObject;
    Condition condition{};
    // The first pair belongs to AngleWithinRange, the second to AngleWithinTolerance, where the
    // accepted span runs from angle - tolerance to angle + tolerance.
    float minAngleRange = 0, maxAngleRange = 0, angle = 0, tolerance = 0;  ///< Degrees.
};

// Tests what a snap field holds. SnappableCheck puts much the same questions from the snappable's
// side; the choice depends on which object is fixed and which may vary.
class SnapFieldCheck : public TavorinCheck {
public:
    enum class Condition {
        AnySnappableInSnapfield = 0,
        NoSnappableInSnapField = 1,
        SnappableInSnapfield = 2,
        SnappableNotInSnapfield = 3,
        AnySnappablePositioned = 4,
        SnappablePositioned = 5
    };
    static void Describe(Type<SnapFieldCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "SnapField"; }
    bool TargetFits() const override { return SnapField() != nullptr; }
    const Target& FsmGameObject() const override { return snapFieldObject; }
    Tavorin::SnapField* SnapField() const;
    Tavorin::Snappable* Snappable() const;

    // The field is required. The snappable matters only for the conditions that name one,
    // SnappableInSnapfield, SnappableNotInSnapfield and SnappablePositioned.
    Target snapFieldObject, snappableObject;
    Condition condition{};

private:
    void CheckConfiguration() override;
};

// Tests where a snappable is. Its first target is the snappable, and the field is the optional
// second one, the reverse of SnapFieldCheck.
class SnappableCheck : public TavorinCheck {
public:
    // The conditions ending in SnapField or Snapfield compare with snapFieldObject; the others
    // accept any field.
    enum class Condition {
        SnappableSnapped = 0,
        SnappableNotSnapped = 1,
        SnappableSnappedToSnapField = 2,
        SnappableNotSnappedToSnapField = 3,
        SnappablePositioned = 4,
        SnappablePositionedInSnapfield = 5
    };
    static void Describe(Type<SnappableCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "Snappable"; }
    bool TargetFits() const override { return Snappable() != nullptr; }
    const Target& FsmGameObject() const override { return snappableObject; }
    Tavorin::SnapField* SnapField() const;
    Tavorin::Snappable* Snappable() const;

    Target snappableObject, snapFieldObject;
    Condition condition{};

private:
    void CheckConfiguration() override;
};

/// The input of a hand, as of this frame. The joystick conditions need a tracked hand controller.
class TOV_ControllerCheck : public TavorinCheck {
public:
    // Only the first value is written out and the rest count up from it, to JoystickReleased at
    // 34. Inserting one in the middle shifts all later numbers, and so what GetCondition returns.
    // The joystick values must stay together because a range test recognises them.
    enum class Condition {
        TouchingInteractable = 0,
        NotTouchingInteractable,
        TouchingAnyInteractable,
        NotTouchingAnyInteractable,
        TriggerDown,
        TriggerUp,
        TriggerPressed,
        TriggerValueGreaterThan,
        TriggerValueLessThan,
        GripDown,
        GripUp,
        GripPressed,
        GripValueGreaterThan,
        GripValueLessThan,
        TouchpadDown,
        TouchpadUp,
        TouchpadPressed,
        PrimaryButtonDown,
        PrimaryButtonUp,
        PrimaryButtonPressed,
        SecondaryButtonDown,
        SecondaryButtonUp,
        SecondaryButtonPressed,
        MenuButtonDown,
        MenuButtonUp,
        MenuButtonPressed,
        SpeedGreaterThan,
        SpeedLessThan,
        AngularSpeedGreaterThan,
        AngularSpeedLessThan,
        JoystickForward,
        JoystickBack,
        JoystickRight,
        JoystickLeft,
        JoystickReleased
    };
    static void Describe(Type<TOV_ControllerCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "TOV_Controller"; }
    bool TargetFits() const override { return tovController() != nullptr; }
    const Target& FsmGameObject() const override { return controllerObject; }
    Tavorin::TOV_Controller* tovController() const;

    Target controllerObject;
    Condition condition{};
    float value = 0;  ///< Of the trigger's travel, 0..1.
    // Used only by TouchingInteractable and NotTouchingInteractable; the two conditions on any
    // interactable ignore it.
    Ref<Tavorin::Interactable> interactable;

private:
    // Reports an object without a controller, and a joystick condition on a controller that has no
    // joystick to read.
    void CheckConfiguration() override;
};

// Tests whether a button is clicked or has just stopped being clicked. The second needs an earlier
// evaluation that saw the click.
class VRButtonCheck : public TavorinCheck {
public:
    enum class Condition { ButtonPressed = 0, ButtonReleased = 1 };
    static void Describe(Type<VRButtonCheck>& type);
    void Reset() override;
    bool EvaluateCondition() override;
    int GetCondition() const override { return static_cast<int>(condition); }
    std::string_view TargetKind() const override { return "VRButton"; }
    bool TargetFits() const override { return VrButton() != nullptr; }
    const Target& FsmGameObject() const override { return vrButtonObject; }
    Tavorin::VRButton* VrButton() const;

    Target vrButtonObject;
    Condition condition{};

private:
    bool isClickedLastFrame = false;  ///< Cleared only by the reset.
};

}  // namespace Fsm::Actions

// The highest condition is 34, so 40 leaves a little room; raise it before the enumeration grows
// to reach it. The specialisation stands outside Fsm::Actions because it has to be declared in a
// namespace that encloses engine, and it must be seen before any use of the bound for this type.
template <>
inline constexpr int engine::enumBound<Fsm::Actions::TOV_ControllerCheck::Condition> = 40;
