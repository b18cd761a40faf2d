#pragma once

#include "scenarios/electrical/Prelude.h"

namespace Tavorin {
class Rotatable;
}

namespace Electrical {

/// The screw of a terminal: turns between fully tight (0 degrees) and fully loose (`maxRotation`), slides from its
/// tight to its loose position as it turns, and reports when it passes into the tight or the loose half.
///
/// A positive turn loosens. After a change of half raised its event, further changes raise none until the next
/// automatic turn starts (the event latch): tools that turn by hand alone see only the first one.
class ScrewBehaviour : public Component {
public:
    static void Describe(Type<ScrewBehaviour>& type);

    static constexpr float SCREWINGTIME = 0.3f;  ///< Seconds of an automatic turn.

    /// Degrees; positive loosens. Clamped to the end stops; nothing while turning is switched off.
    void RotateScrew(float rotationAngle);
    /// Turns to the opposite end over `SCREWINGTIME`, unless a turn runs already.
    void AutoRotateScrew();
    /// Switches turning on or off and keeps `AllActiveScrews` in step.
    void SetScrewInteractability(bool enable);
    /// Switches turning off on every registered screw.
    void turnOffScrewInteractibility();

    /// 0 free, 1 at the tight end, 2 at the loose end.
    int IsRotationBlocked() const { return isRotationBlocked; }
    bool IsTightlyScrewed() const { return isTightlyScrewed; }
    bool IsScrewEnabled() const { return isScrewEnabled; }
    /// Neither touches the registry nor raises an event.
    void SetIsScrewEnabled(bool value) { isScrewEnabled = value; }
    bool ScrewIsCurrentlyRotating() const { return rotateRoutine.IsRunning(); }
    float TotalRotation() const { return totalRotation; }

    /// The enabled screws of this engine, which tools may turn; in the order they were enabled.
    static std::vector<Ref<ScrewBehaviour>>& AllActiveScrews() { return allActiveScrews(); }

    bool startScrewAsLoose = true;
    Ref<SceneObject> screw;  ///< The part that turns; by default this object.
    Vec3 loosePosOffset;     ///< From the tight to the loose position, in the screw's parent space.
    Vec3 loosePos, tightPos;
    float maxRotation = 720;  ///< Degrees.
    SceneEvent<> OnScrewIsActiveChanged, OnTightlyScrewed, OnLooselyScrewed;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    Routine AutoRotateScrewRoutine();

    static inline const Static<std::vector<Ref<ScrewBehaviour>>> allActiveScrews;

    int isRotationBlocked = 0;
    float totalRotation = 0;  ///< Degrees.
    bool isTightlyScrewed = true;
    bool isScrewEnabled = true;
    bool screwedEventHasBeenInvoked = false;
    RoutineHandle rotateRoutine;
};

/// Spins its object about `rotationAxis` in step with a turned knob.
class AutoScrewOnRotate : public Component {
public:
    static void Describe(Type<AutoScrewOnRotate>& type);

    Ref<Tavorin::Rotatable> rotatable;
    float rotationFactor = 1;  ///< Degrees of spin per degree of knob turn.
    Vec3 rotationAxis;         ///< In this object's own space.

private:
    void OnStart() override;
    void OnFrame() override;

    float lastAngle = 0;  ///< Degrees.
};

}  // namespace Electrical
