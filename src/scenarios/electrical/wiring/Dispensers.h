#pragma once

#include "scenarios/electrical/wiring/Wire.h"

namespace engine {
class AudioClip;
class AudioSource;
class LineRenderer;
class ParticleEmitter;
class SphereCollider;
class Template;
}  // namespace engine

namespace Orvane::Common {
class CurveCalculation;
}

namespace Tavorin {
class BaseGrabbable;
class Interactable;
class TOV_Controller;
}  // namespace Tavorin

namespace Electrical {

/// A spool: the free end of its current wire hangs out of it on a drawn line, and a cut turns that wire into a free
/// one, while the next wire's end waits at the cut.
class WireDispenseController : public Component {
public:
    static void Describe(Type<WireDispenseController>& type);

    /// At `newSpawnPoint` with no turn, else at `spawnPoint`.
    void SpawnWire(std::optional<Vec3> newSpawnPoint = {});
    /// In the world; nothing while the wire is not interactable.
    void CutWire(Vec3 cutPoint);
    bool IsWireInteractable() const { return isWireInteractable; }
    void SetIsWireInteractable(bool value);
    const Ref<WireController>& CurrentWire() const { return currentWire; }

    Shared<Template> wirePrefab;
    Ref<SceneObject> spawnPoint, drawWire, ownWireAnchor;
    SceneEvent<> OnWireCut;

private:
    void OnCreate() override;

    Ref<WireController> currentWire;
    Ref<Orvane::Common::CurveCalculation> curve;
    Ref<Orvane::Demo::CableCollider> cableCollider;
    bool isWireInteractable = true;
};

/// Where a cut is made: the nearest line within reach of this point is cut there.
class CutWireInitiator : public Component {
public:
    static void Describe(Type<CutWireInitiator>& type);

    /// At this object's position.
    void CheckForAWireToCut();
    /// Cuts the nearest line within reach of `point`, in the world, at its foot there; whether one was cut.
    bool CutNearest(Vec3 point);
    /// The foot of `cutPoint` on the segment; whether it lies on the segment.
    static bool IsClosestPointOnLine(Vec3 l0, Vec3 l1, Vec3 cutPoint, Vec3& intersectionPoint);
    /// The nearest foot point within `radius` over the lines' segments, later ones winning ties.
    static std::optional<std::pair<Ref<SceneObject>, Vec3>> NearestCut(const std::vector<Ref<SceneObject>>& lines,
                                                                       Vec3 point, float radius);

    std::vector<Ref<SceneObject>> lineGOs;
    float effectiveCutRadius = 0.01f;  ///< Metres.
};

/// Sphere colliders along a line that changes, refreshed every `updateInterval`.
class DispenserCableColliders : public Component {
public:
    static void Describe(Type<DispenserCableColliders>& type);

    void UpdateColliders();
    const std::vector<Ref<SphereCollider>>& Colliders() const { return sphereColliders; }

    int maxColliders = 100;
    float updateInterval = 0.1f;  ///< Seconds.

private:
    void OnFrame() override;

    Ref<LineRenderer> lineRenderer;
    std::vector<Ref<SphereCollider>> sphereColliders;
    float elapsedTime = 0;  ///< Seconds.
};

/// A box of ferrules: grabbing it puts a new ferrule into the hand instead, at the end of that frame, and the box
/// stays where it is.
class FerruleDispenser : public Component {
public:
    static void Describe(Type<FerruleDispenser>& type);

    void OnGrab(Tavorin::TOV_Controller& controller, Tavorin::Interactable& interactable);

    Shared<Template> ferrule;
    /// Raised when a ferrule from this box goes onto a wire's end.
    ChangeWireEnd::WireEndEvent OnFerrulePlaced;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Placed(WireEndController::WireEndState state) { OnFerrulePlaced.Raise(state); }
    Routine HandOver(Ref<Tavorin::TOV_Controller> controller, Ref<SceneObject> made, Pose boxPose);

    Ref<Tavorin::BaseGrabbable> baseGrabbable;
};

/// The ready-cut cables of the bench, one template per colour. A dispensed cable slides out of the machine and lies
/// there until it is touched or the next one pushes it off.
class FinishedCableDispenser : public Component {
public:
    static void Describe(Type<FinishedCableDispenser>& type);

    void DispenseBlackCable() { DispenseCable(blackCablePrefab); }
    void DispenseDarkBlueCable() { DispenseCable(darkBlueCablePrefab); }
    void DispenseLightBlueCable() { DispenseCable(lightBlueCablePrefab); }
    void DispenseYellowGreenCable() { DispenseCable(yellowGreenCablePrefab); }
    /// Ignored while one is being dispensed.
    void DispenseCable(const Shared<Template>& prefab);
    void ClearDispenser();

    const Ref<WireController>& LastCable() const { return lastCable; }
    bool IsDispensing() const { return dispenseRoutine.IsRunning(); }

    Shared<Template> blackCablePrefab, darkBlueCablePrefab, lightBlueCablePrefab, yellowGreenCablePrefab;
    Ref<SceneObject> spawnPose;  ///< Where cables appear; by default this object.
    Ref<AudioSource> audioSource;
    Ref<ParticleEmitter> smoke, magic1;  ///< The machine's smoke while it works, and its sparkle from the start.
    Shared<AudioClip> machine, success;
    float dispenseTime = 2, preperationTime = 0.5f, workingTime = 0.7f;  ///< Seconds.
    float cableLength = 0.13f;                                           ///< Metres.

private:
    Routine Dispense(Shared<Template> prefab);
    static void PlayUnlessEmitting(const Ref<ParticleEmitter>& effect);
    static void StopEmitting(const Ref<ParticleEmitter>& effect);

    RoutineHandle dispenseRoutine;
    Ref<WireController> lastCable;
};

}  // namespace Electrical
