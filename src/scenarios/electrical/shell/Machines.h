#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Text.h"
#include "scenarios/electrical/circuit/Conductor.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine
namespace Tavorin {
class BaseGrabbable;
class HighlightController;
class KinematicPullable;
class Pressable;
class Rotatable;
class RotarySwitch;
class SnapField;
class Identification;
class IdentificationTag;
}  // namespace Tavorin

namespace Electrical {

/// A belt drive: turns its two pulleys by their diameter ratio and scrolls the belt's texture.
class BeltAnimation : public Component {
public:
    static void Describe(Type<BeltAnimation>& type);

    void Animate(bool animate);
    bool IsAnimating() const { return isAnimating; }

    Ref<Renderer> beltMeshRenderer;
    Ref<SceneObject> bigPulley, smallPulley;
    float bigDiameter = 1, smallDiameter = 0.8f;  ///< Metres.
    Vec3 axis{1, 0, 0};
    float bigPulleyRPM = 60;    ///< Turns per minute.
    float beltSpeedFactor = 1;  ///< Factor of the belt's true speed.

private:
    void OnCreate() override;
    void OnFrame() override;

    bool isAnimating = false;
    Shared<Material> belt;
};

/// A belt-driven machine that runs while its main switch is "On", its cover closed and start was pressed.
class WorkStationPower : public Component {
public:
    static void Describe(Type<WorkStationPower>& type);

    void SetPowerOnline();
    void SetPowerOffline();
    void StartButtonPressed();
    void StopButtonPressed();
    void ToggleOpenCover();
    bool IsRunning() const { return running; }
    bool IsCoverOpen() const { return isOpen; }

    SceneEvent<> StartRunning, StopRunning, PowerSwitchOn, PowerSwitchOff;
    std::vector<Ref<BeltAnimation>> beltAnimation;
    Ref<SceneObject> displayText;
    Ref<Tavorin::RotarySwitch> rotarySwitch;
    Ref<Tavorin::Pressable> pressableStartButton, pressableStopButton;
    std::vector<Ref<AudioSource>> engineAudioSource;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Run();
    void Halt();
    void ShowDisplay(bool shown);

    bool isOpen = false, powerSwitchIsOn = false, startPressed = false, running = false;
};

/// The star-delta starter of a sub-distribution board: on engages the contactors in star, a time relay switches to
/// delta after `startUpTime` and lights the lamp; off, or any upstream device switching off, drops everything.
class SignalLampController : public Component {
public:
    static void Describe(Type<SignalLampController>& type);

    void pressedOnButton();
    void pressedOffButton();
    bool hasPower() const;
    bool IsEngaged() const { return schuetzeEngaged; }

    Ref<ESim::SwitchDevice> distribution, f2, f3;
    Ref<AudioSource> subdistributionAudioSource;
    Shared<AudioClip> switchSound, timeRelaySound;
    Ref<Tavorin::Pressable> onButton, offButton;
    Ref<Renderer> onLampRndr;
    Shared<Material> lampDefault, onLampEmissive;
    Ref<fsm::StateMachine> lampStateMachine;
    float startUpTime = 5;  ///< Seconds.

private:
    void OnCreate() override;
    void OnDisable() override;
    Routine TimeRelay();
    void Send(std::string_view event);

    bool schuetzeEngaged = false;
    RoutineHandle timeRelay;
};

/// Plays the "Open" and "Close" triggers of an animation controller, one call per frame.
class OpenCloseAnimationTrigger : public Component {
public:
    static void Describe(Type<OpenCloseAnimationTrigger>& type);

    void Open();
    void Close();
    void Toggle() { mIsOpen ? Close() : Open(); }
    bool IsOpen() const { return mIsOpen; }

    Ref<Animator> mAnimator;

private:
    Routine ResetTriggers();

    bool mIsOpen = false;
    RoutineHandle resetTrigger;
};

/// Opens the first object snapped into its field 1.5 s after it arrived; once per lifetime.
class SnapfieldAnimationTrigger : public Component {
public:
    static void Describe(Type<SnapfieldAnimationTrigger>& type);

private:
    void OnStart() override;
    void OnFrame() override;
    Routine OpenLater();

    Ref<Tavorin::SnapField> snapField;
    Ref<OpenCloseAnimationTrigger> mAnimator;
};

/// Moves between its start and start + `direction` and back, in `2 / speed` seconds.
class PingPongVector : public Component {
public:
    static void Describe(Type<PingPongVector>& type);

    float speed = 1;  ///< Metres per second.
    Vec3 direction{0, 1, 0};

private:
    void OnStart() override;
    void OnFrame() override;

    Vec3 startPos;  ///< Metres, in the parent's space.
};

/// An object that rights itself after lying tipped and at rest for `flipTime`: it hops up, turns to face the
/// camera and falls back.
class AutoFlip : public Component {
public:
    static void Describe(Type<AutoFlip>& type);

    /// Turns the body upright at once.
    void FlipObject();
    bool IsUpsideDown() const { return isUpsideDown; }
    float Timer() const { return timer; }
    bool IsFlipping() const { return flipping.IsRunning(); }

    float flipTime = 1, flipThreshold = 20;  ///< Seconds, and degrees of tilt.
    bool facePlayerAfterFlip = true;
    /// Hops and turns per second, metres and seconds.
    float jumpSpeed = 6, flipSpeed = 8, jumpHeight = 0.1f, pauseTime = 0.1f;

private:
    void OnCreate() override;
    void OnPhysicsStep() override;
    Routine Flip();

    bool isUpsideDown = false;
    float timer = 0;  ///< Seconds.
    Quat targetRotation;
    RoutineHandle flipping;
    Ref<RigidBody> rb;
    Ref<Tavorin::BaseGrabbable> grabbable;
};

/// Raises its event every `invokeThreshold` increments.
class EventCounter : public Component {
public:
    static void Describe(Type<EventCounter>& type);

    void Increment();
    void Decrement() { count = std::max(count - 1, 0); }
    void Reset() { count = 0; }
    int Count() const { return count; }

    int invokeThreshold = 2;
    SceneEvent<> threasholdReached;

private:
    int count = 0;
};

/// Turns to face its target, optionally about one axis only.
class FaceObject : public Component {
public:
    enum class MovableAxis : std::int32_t { FREE, X, Y, Z };

    static void Describe(Type<FaceObject>& type);

    Ref<SceneObject> target;
    Vec3 targetOffsetRotation;  ///< Degrees.
    MovableAxis movableAxis = MovableAxis::FREE;

private:
    void OnFrame() override { Face(); }
    void OnLateFrame() override { Face(); }
    void OnDisable() override { Face(); }
    void Face();
};

/// Marks or unmarks several highlight controllers together.
class MarkManyObjects : public Component {
public:
    static void Describe(Type<MarkManyObjects>& type);

    void MarkAll();
    void UnmarkAll();

    std::vector<Ref<Tavorin::HighlightController>> highlightControllers;
};

/// A dial gauge: the turned angle of its spindle between the limits, as a share of `factor`, with two decimals.
class MerovicIndicator : public Component {
public:
    static void Describe(Type<MerovicIndicator>& type);

    Ref<Tavorin::Rotatable> rotatable;
    Ref<ui::Text> textMesh;
    float factor = 100;  ///< Reading at the full turn.

private:
    void OnFrame() override;
};

/// Chain sag: the handle's travel scaled to `maxDistance` millimetres at full travel.
class KettendurchhangDisplay : public Component {
public:
    static void Describe(Type<KettendurchhangDisplay>& type);

    Ref<Tavorin::KinematicPullable> pullable;
    Ref<ui::Text> textMesh;
    float maxDistance = 12;  ///< Millimetres.
    float scaleFactor = 1;   ///< Millimetres of reading per metre of travel.

private:
    void OnEnable() override;
    void OnFrame() override;
};

/// Tells a training step whether the bearing block was pulled fully out and let go.
class Kettenantriebe_StehlagerDisplacement : public Component {
public:
    static void Describe(Type<Kettenantriebe_StehlagerDisplacement>& type);

    bool CheckIfPulledAndReleased() const;

    Ref<Tavorin::KinematicPullable> stehlagerPullable;

private:
    void OnStart() override;
};

/// A belt-tension tester: the plunger drives the scale part, and a drag ring stays at the highest point reached.
class BeltTensionMeasurementTool : public Component {
public:
    static void Describe(Type<BeltTensionMeasurementTool>& type);

    float SmallRingHighPoint() const { return smallRingHighPoint; }

    Ref<Tavorin::KinematicPullable> pressObject, upperPressable, smallORing;
    float tension = 1, movementFactor = 5;

private:
    void OnEnable() override;
    void OnFrame() override;

    float lastDistance = 0, smallRingHighPoint = 0;  ///< Metres.
};

/// A handle's travel, or a tension tester's high point, as text with one decimal.
class WriteDistanceToText : public Component {
public:
    static void Describe(Type<WriteDistanceToText>& type);

    Ref<Tavorin::KinematicPullable> pullable;
    Ref<BeltTensionMeasurementTool> tension;
    Ref<ui::Text> textMesh;
    std::string unit = " cm";
    float factor = 100;  ///< Of the reading per metre, 100 for centimetres.

private:
    void OnFrame() override;
};

/// A spirit level's bubble that turns green inside the target band.
class LibelleBubbleColor : public Component {
public:
    static void Describe(Type<LibelleBubbleColor>& type);

    void SetBubbleColor(float angle);

    Ref<Renderer> meshRenderer;
    Shared<Material> greenBubbleMaterial, defaultMaterial;
    float targetAngle = 15, tolerance = 1.5f;  ///< Degrees.
};

/// Arrows that show which way an angle must still be corrected.
class HaarlinealArrows : public Component {
public:
    static void Describe(Type<HaarlinealArrows>& type);

    void UpdateArrowState(float angle);
    void EnableArrows() { Show(true, true); }
    void DisableArrows() { Show(false, false); }

    Ref<SceneObject> arrow1, arrow2;
    float targetAngle = 15, tolerance = 1.5f;  ///< Degrees.

private:
    void Show(bool first, bool second);
};

/// Slides the bubble of a level vial by the vial's tilt.
class SpiritLevel : public Component {
public:
    static void Describe(Type<SpiritLevel>& type);

    Ref<SceneObject> bubble, lowerLimit, upperLimit;
    Curve curve = Curve::Linear(0, 0, 1, 1);

private:
    void OnFrame() override;
};

/// Marks a part of the installation (a switching device on its rail, a socket); `Id` is the tag of the
/// `Identification` on the same object, null without one.
class ElectricComponent : public Component {
public:
    static void Describe(Type<ElectricComponent>& type);

    Shared<Tavorin::IdentificationTag> Id() const;
    bool IsPlaced() const { return isPlaced; }

    bool isPlaced = false;

private:
    void OnCreate() override;

    Ref<Tavorin::Identification> id;
};

/// Marks a sub-distribution board.
class SubDistributionBoardController : public Component {
public:
    static void Describe(Type<SubDistributionBoardController>&) {}
};

}  // namespace Electrical
