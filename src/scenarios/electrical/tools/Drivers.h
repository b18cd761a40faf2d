#pragma once

#include "scenarios/electrical/tools/DesktopTools.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine
namespace Tavorin {
class BaseGrabbable;
}

namespace Electrical {

class ScrewBehaviour;

/// The enabled screw whose own position lies nearest to `point`, if nearer than `reach` metres.
Ref<ScrewBehaviour> NearestScrew(Vec3 point, float reach = 0.01f);

/// The screw whose collider on the layer "Screw" lies under the mouse, within `reach` metres of the hit, if any.
Ref<ScrewBehaviour> ScrewUnderMouse(float reach);

/// A hand screwdriver: held, it turns the screw at its tip by the angle that the holding controller's thumbstick
/// sweeps, counter-clockwise loosening. While it is held that controller cannot teleport. At the desk, a click on a
/// screw turns it to its other end, as a hand would in a few turns.
class Screwdriver : public Component, public ITool {
public:
    static void Describe(Type<Screwdriver>& type);

    void UseTool() override;
    void FullyCloseTool() override {}

    /// The teleporter of the controller that holds it, or held it last.
    void ToggleTeleportOnGrab(bool isON);

    Ref<SceneObject> driverPoint;
    float minScrewDistance = 0.01f;  ///< Metres, exclusive.
    /// Each held frame, with the signed degrees turned.
    Event<float> OnScrewdriverRotation;

    const Ref<ScrewBehaviour>& CurrentScrew() const { return currentScrew; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Ref<Tavorin::BaseGrabbable> baseGrabbable;
    Ref<Tavorin::TOV_Controller> holdingController;
    Vec2 lastthumbstickAxis;
    Ref<ScrewBehaviour> currentScrew;
};

/// An electric screwdriver: brought to a screw, or clicked onto one at the desk, it runs the screw's automatic turn
/// to the other end, then pauses.
class ElectricDrillController : public Component, public ITool {
public:
    static void Describe(Type<ElectricDrillController>& type);

    /// Drives the screw under the mouse, found by a ray on the layer "Screw".
    void UseTool() override;
    void FullyCloseTool() override {}
    void ActivateDrill(bool clockwiseRotation);
    void DeactivateDrill();

    Ref<SceneObject> driverPoint;
    Ref<Animator> animator;
    Ref<AudioSource> aSource;
    Shared<AudioClip> clip;
    float minScrewDistance = 0.01f;               ///< Metres, exclusive.
    float cooldownTime = 0.2f, drillTime = 0.2f;  ///< Seconds.

    bool IsDrilling() const { return drillingRoutine.IsRunning(); }

private:
    void OnStart() override;
    void OnFrame() override;
    void ScrewCheck();
    Routine Drill(Ref<ScrewBehaviour> screw);

    Ref<Tavorin::BaseGrabbable> baseGrabbable;
    RoutineHandle drillingRoutine;
    float cooldown = 0;  ///< Seconds.
};

}  // namespace Electrical
