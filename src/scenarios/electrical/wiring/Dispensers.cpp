/*
 * Hands out the bench's material: wire from a spool, ferrules from a box and ready-cut cables from
 * a machine. A cut begins at a point in the world: the nearest line segment within reach is found,
 * the dispenser above that line in the hierarchy frees its current wire there, and a fresh wire is
 * spawned at the same point. The spool's drawn line is then updated before the sphere colliders,
 * which are placed from the line's points. Ferrules and cables are handed over by routines that
 * span frames, so state is kept between waits, and a finished cable counts as lying in the machine
 * until its wire reports a new grab state.
 */
#include "scenarios/electrical/wiring/Dispensers.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/scene/content/Template.h"
#include "interaction/controllers/TOV_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "scenarios/electrical/wiring/CableCollider.h"
#include "training/common/Cable.h"

namespace Electrical {

void WireDispenseController::Describe(Type<WireDispenseController>& type) {
    type.Field("wirePrefab", &WireDispenseController::wirePrefab).Required();
    type.Field("spawnPoint", &WireDispenseController::spawnPoint).Required();
    type.Field("drawWire", &WireDispenseController::drawWire);
    type.Field("ownWireAnchor", &WireDispenseController::ownWireAnchor);
    type.Field("OnWireCut", &WireDispenseController::OnWireCut);
    type.Property("isWireInteractable", &WireDispenseController::IsWireInteractable,
                  &WireDispenseController::SetIsWireInteractable);
}

void WireDispenseController::OnCreate() {
    if (drawWire) {
        curve = drawWire->GetComponent<Orvane::Common::CurveCalculation>();
        cableCollider = drawWire->GetComponent<Orvane::Demo::CableCollider>();
    }
    // Comes after the lookups above, because SpawnWire ties the drawn line to the new wire through
    // the curve found there and skips that step while it is null.
    SpawnWire();
}

// Replaces currentWire without touching the wire held before, which by then lives on by itself.
// With no wirePrefab, nothing changes.
void WireDispenseController::SpawnWire(std::optional<Vec3> newSpawnPoint) {
    if (!wirePrefab) return;
    const Pose pose = newSpawnPoint ? Pose{*newSpawnPoint, Quat()}
                      : spawnPoint  ? spawnPoint->WorldPose()
                                    : Owner().WorldPose();
    const Ref<SceneObject> made = Instantiate(wirePrefab, {.pose = pose});
    made->SetActive(true);
    currentWire = made->GetComponent<WireController>();
    if (curve && currentWire) curve->SetAnchors(ownWireAnchor, currentWire->OneEndLRAnchor());
    // The new wire's grabbables know nothing of an earlier SetIsWireInteractable call, so the
    // stored flag is applied to them again.
    SetIsWireInteractable(isWireInteractable);
}

// The flag is stored before the null check, so a value set while there is no wire takes effect at
// the next spawn. Inactive parts are included because a wire on the spool keeps its second end and
// its body switched off until it is cut.
void WireDispenseController::SetIsWireInteractable(bool value) {
    isWireInteractable = value;
    if (!currentWire) return;
    for (const auto& grab : currentWire->GetComponentsInChildren<Tavorin::Grabbable>(Inactive::Include)) {
        grab->SetIsInteractable(value);
    }
}

void WireDispenseController::CutWire(Vec3 cutPoint) {
    if (!isWireInteractable || !currentWire) return;
    // Raised while currentWire is still the wire being cut; once SpawnWire has run, CurrentWire()
    // names its successor.
    OnWireCut.Raise();
    currentWire->CutFromDispenser(cutPoint);
    SpawnWire(cutPoint);
    // The line now ends at the new wire, so it is redrawn before the colliders below are
    // refreshed.
    if (const auto line = drawWire ? drawWire->GetComponent<Orvane::Common::Cable>() : nullptr) line->UpdateCable();
    if (cableCollider) cableCollider->UpdateCollider();
    // At once: spheres left on the old line would lie in the freed wire and throw it off the bench.
    if (const auto spheres = drawWire ? drawWire->GetComponent<DispenserCableColliders>() : nullptr) {
        spheres->UpdateColliders();
    }
}

void CutWireInitiator::Describe(Type<CutWireInitiator>& type) {
    type.Field("lineGOs", &CutWireInitiator::lineGOs);
    type.Field("effectiveCutRadius", &CutWireInitiator::effectiveCutRadius);
    type.Operation("CheckForAWireToCut", &CutWireInitiator::CheckForAWireToCut);
}

// Projects the point by t = |v| * cos(angle), measured from l0. For l0 (0,0,0), l1 (2,0,0) and a
// cut at (1,1,0), |v| is about 1.414 and the angle 45 degrees, so t is 1, the foot is (1,0,0) and
// the result is true. A cut at (3,1,0) gives t = 3, beyond the length 2, and returns false, yet
// intersectionPoint is still written, so use it only after true.
bool CutWireInitiator::IsClosestPointOnLine(Vec3 l0, Vec3 l1, Vec3 cutPoint, Vec3& intersectionPoint) {
    const Vec3 d = l1 - l0, v = cutPoint - l0;
    const float dLength = d.Length(), vLength = v.Length();
    float angle = 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. If either
    // vector is almost zero the division is skipped and the angle stays 0.
    if (dLength * vLength >= 1e-15f) angle = std::acos(std::clamp(Dot(d, v) / (dLength * vLength), -1.f, 1.f));
    const float t = vLength * std::cos(angle);
    const Vec3 direction = dLength > 1e-5f ? d / dLength : Vec3();
    intersectionPoint = l0 + direction * t;
    if (t < 0 || t > dLength) return false;
    Log::Info("Intersection distance: {}\nLine segment magnitude: {}", t, dLength);
    return true;
}

std::optional<std::pair<Ref<SceneObject>, Vec3>> CutWireInitiator::NearestCut(
    const std::vector<Ref<SceneObject>>& lines, Vec3 point, float radius) {
    std::optional<std::pair<Ref<SceneObject>, Vec3>> best;
    // Shrinks with each hit, so a later segment has to be at least as near. With a radius of 0.01,
    // feet at 0.008 and then 0.005 leave the second one, and a further foot at 0.007 is ignored.
    float reach = radius;
    for (const Ref<SceneObject>& object : lines) {
        const auto line = object ? object->GetComponent<LineRenderer>() : nullptr;
        if (!line) continue;
        const auto& points = line->points;
        // Written as i + 1 < size because size() - 1 would wrap around for a line without points.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // The cut point is in the world, so points kept in the line's own space are converted
            // before measuring.
            const Vec3 a = line->worldSpace ? points[i] : object->TransformPoint(points[i]);
            const Vec3 b = line->worldSpace ? points[i + 1] : object->TransformPoint(points[i + 1]);
            Vec3 foot;
            if (!IsClosestPointOnLine(a, b, point, foot)) continue;
            const float distance = Distance(foot, point);
            if (distance <= reach) {
                reach = distance;
                best = std::pair{object, foot};
            }
        }
    }
    return best;
}

void CutWireInitiator::CheckForAWireToCut() {
    CutNearest(Owner().Position());
}

bool CutWireInitiator::CutNearest(Vec3 point) {
    const auto cut = NearestCut(lineGOs, point, effectiveCutRadius);
    if (!cut) return false;
    // The line may sit anywhere below its dispenser, even under an inactive one; a line with no
    // dispenser above it ends the attempt.
    const auto dispenser = cut->first->GetComponentInParent<WireDispenseController>(Inactive::Include);
    if (!dispenser) return false;
    dispenser->CutWire(cut->second);
    return true;
}

void DispenserCableColliders::Describe(Type<DispenserCableColliders>& type) {
    type.Field("maxColliders", &DispenserCableColliders::maxColliders);
    type.Field("updateInterval", &DispenserCableColliders::updateInterval);
}

void DispenserCableColliders::OnFrame() {
    elapsedTime += Time::Delta();
    // The frame that looks up the line does nothing else, but its time still counts towards the
    // interval.
    if (!lineRenderer) {
        lineRenderer = GetComponent<LineRenderer>();
        return;
    }
    if (elapsedTime < updateInterval) return;
    UpdateColliders();
    elapsedTime = 0;
}

void DispenserCableColliders::UpdateColliders() {
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    if (!lineRenderer || maxColliders <= 0) return;
    const auto& points = lineRenderer->points;
    const int count = static_cast<int>(points.size());
    // Spreads the spheres evenly when there are more points than colliders allowed. With 250
    // points and a limit of 100 the step is 2.5 and n is 100; with 30 points the step stays 1 and
    // every point gets a sphere. With no points n is 0, all spheres are removed and the placing
    // loop, whose clamp needs count - 1 to be at least 0, does not run.
    const double step = std::max(1.0, static_cast<double>(count) / maxColliders);
    const int n = std::min(maxColliders, static_cast<int>(std::ceil(count / step)));
    // Empty references go first, so that the size compared with n counts usable spheres and the
    // removal loop below can dereference the last one.
    std::erase_if(sphereColliders, [](const auto& collider) { return !collider; });
    while (static_cast<int>(sphereColliders.size()) < n) {
        const auto child = SceneObject::Create(fmt::format("SphereCollider_{}", sphereColliders.size()), &Owner());
        child->SetLocalPose({});
        sphereColliders.push_back(child->AddComponent<SphereCollider>());
    }
    while (static_cast<int>(sphereColliders.size()) > n) {
        sphereColliders.back()->Owner().Destroy();
        sphereColliders.pop_back();
    }
    for (int i = 0; i < n; ++i) {
        const int index = std::clamp(static_cast<int>(std::nearbyint(step * i)), 0, count - 1);
        // The line's width is a diameter: 0.004 gives a radius of 0.002.
        sphereColliders[i]->SetRadius(lineRenderer->width * 0.5f);
        // A collider's centre lies in its own object's space, which is this one's; a line may keep its points in the
        // world's.
        sphereColliders[i]->SetCenter(lineRenderer->worldSpace ? Owner().InverseTransformPoint(points[index])
                                                               : points[index]);
    }
}

void FerruleDispenser::Describe(Type<FerruleDispenser>& type) {
    type.Field("ferrule", &FerruleDispenser::ferrule).Required();
    type.Field("OnFerrulePlaced", &FerruleDispenser::OnFerrulePlaced);
}

void FerruleDispenser::OnEnable() {
    baseGrabbable = GetComponent<Tavorin::BaseGrabbable>();
    if (baseGrabbable) baseGrabbable->OnGrabbed.Subscribe(this, &FerruleDispenser::OnGrab);
}

void FerruleDispenser::OnDisable() {
    if (baseGrabbable) baseGrabbable->OnGrabbed.UnsubscribeAll(this);
}

void FerruleDispenser::OnGrab(Tavorin::TOV_Controller& controller, Tavorin::Interactable&) {
    if (!ferrule) return;
    const Ref<SceneObject> made = Instantiate(ferrule, {.pose = Owner().WorldPose()});
    made->SetActive(true);
    if (const auto mouth = made->GetComponentInChildren<ChangeWireEnd>()) {
        // Relays the new ferrule's own event, so listeners can stay on the box and need not know
        // the individual ferrules.
        mouth->OnWireEndChanged.Subscribe(this, &FerruleDispenser::Placed);
    }
    StopAllRoutines();
    // The box's pose is taken now, before the hand can carry it away during the wait.
    StartRoutine(HandOver(&controller, made, Owner().WorldPose()));
}

Routine FerruleDispenser::HandOver(Ref<Tavorin::TOV_Controller> controller, Ref<SceneObject> made, Pose boxPose) {
    // The hand lets go of the box once its grab is over, within the same frame; the box goes back where it stood.
    co_await EndOfFrame();
    // The controller may be gone after the wait, as may the ferrule, which is checked further
    // down.
    if (!controller) co_return;
    // Releases only if the hand still holds this box, so that something else picked up in the
    // meantime is not dropped.
    if (controller->grabbedBaseGrabbable.Get() == baseGrabbable.Get()) controller->Release();
    Owner().SetWorldPose(boxPose);
    if (!made) co_return;
    if (const auto own = made->GetComponent<Tavorin::Grabbable>()) {
        controller->Grab(*own);
        co_return;
    }
    const auto inner = made->GetComponentInChildren<Tavorin::Grabbable>();
    if (!inner) co_return;
    // When the Grabbable sits on a child, the dynamic attach point is off for the grab itself and
    // is switched on again at the end of the next frame, provided the ferrule still exists.
    inner->useDynamicAttachPoint = false;
    controller->Grab(*inner);
    co_await EndOfFrame();
    if (inner) inner->useDynamicAttachPoint = true;
}

void FinishedCableDispenser::Describe(Type<FinishedCableDispenser>& type) {
    type.Field("blackCablePrefab", &FinishedCableDispenser::blackCablePrefab);
    type.Field("darkBlueCablePrefab", &FinishedCableDispenser::darkBlueCablePrefab);
    type.Field("lightBlueCablePrefab", &FinishedCableDispenser::lightBlueCablePrefab);
    type.Field("yellowGreenCablePrefab", &FinishedCableDispenser::yellowGreenCablePrefab);
    type.Field("spawnPose", &FinishedCableDispenser::spawnPose);
    type.Field("audioSource", &FinishedCableDispenser::audioSource);
    type.Field("smoke", &FinishedCableDispenser::smoke);
    type.Field("magic1", &FinishedCableDispenser::magic1);
    type.Field("machine", &FinishedCableDispenser::machine);
    type.Field("success", &FinishedCableDispenser::success);
    type.Field("dispenseTime", &FinishedCableDispenser::dispenseTime);
    type.Field("preperationTime", &FinishedCableDispenser::preperationTime);
    type.Field("workingTime", &FinishedCableDispenser::workingTime);
    type.Field("cableLength", &FinishedCableDispenser::cableLength);
    type.Operation("DispenseBlackCable", &FinishedCableDispenser::DispenseBlackCable);
    type.Operation("DispenseDarkBlueCable", &FinishedCableDispenser::DispenseDarkBlueCable);
    type.Operation("DispenseLightBlueCable", &FinishedCableDispenser::DispenseLightBlueCable);
    type.Operation("DispenseYellowGreenCable", &FinishedCableDispenser::DispenseYellowGreenCable);
    type.Operation("ClearDispenser", &FinishedCableDispenser::ClearDispenser);
}

void FinishedCableDispenser::DispenseCable(const Shared<Template>& prefab) {
    if (dispenseRoutine.IsRunning() || !prefab) return;
    dispenseRoutine = StartRoutine(Dispense(prefab));
}

namespace {
// Covers the first three children, which Dispense takes to be the two ends and the body. Fewer
// children, or children without a rigid body, are tolerated.
void SetPartsKinematic(SceneObject& cable, bool kinematic) {
    for (int i = 0; i < std::min(3, cable.ChildCount()); ++i) {
        if (const auto body = cable.Child(i).GetComponent<RigidBody>()) body->SetKinematic(kinematic);
    }
}
}  // namespace

void FinishedCableDispenser::PlayUnlessEmitting(const Ref<ParticleEmitter>& effect) {
    if (effect && !effect->IsEmitting()) effect->Play();
}

void FinishedCableDispenser::StopEmitting(const Ref<ParticleEmitter>& effect) {
    if (effect) effect->Stop();
}

// Runs in stages: warm-up, work, slide. With the defaults these take 0.5, 0.7 and 2 seconds, and
// the previous cable is let go only after the first two.
Routine FinishedCableDispenser::Dispense(Shared<Template> prefab) {
    PlayUnlessEmitting(magic1);
    if (audioSource && machine) audioSource->PlayOnce(machine);
    co_await Seconds(preperationTime);
    PlayUnlessEmitting(smoke);
    co_await Seconds(workingTime);
    if (lastCable) {
        Log::Info(this, "Cable still in dispenser, drop it");
        SetPartsKinematic(lastCable->Owner(), false);
        // Without this, a later grab of the dropped cable would call ClearDispenser and make the
        // machine forget its new one.
        lastCable->OnGrabStateChanged.UnsubscribeAll(this);
        lastCable = nullptr;
    }
    const Pose pose = (spawnPose ? spawnPose : Ref<SceneObject>(&Owner()))->WorldPose();
    const Ref<SceneObject> cable = Instantiate(prefab, {.pose = pose});
    if (cable->ChildCount() < 3) throw Error("{} is no wire: it needs two ends and a body", cable->Name());
    // The parts are kinematic during the slide, so that gravity does not work against the
    // positions set below in each frame.
    SetPartsKinematic(*cable, true);
    SceneObject &one = cable->Child(0), &other = cable->Child(1);
    const Vec3 s1 = one.Position(), s2 = other.Position();
    // The leading end stops cableLength below its start along the world's vertical, and 1 cm to
    // the side.
    const Vec3 e = s1 + Vec3{-0.01f, -cableLength, 0};
    cable->SetActive(true);
    // u grows from 0 towards 1. With dispenseTime 2 and 0.5 seconds left it is 0.75, so a
    // cableLength of 0.13 has the end 0.0975 m down. A dispenseTime of 0 skips the loop and with
    // it the division.
    for (float timer = dispenseTime; timer > 0; timer -= Time::Delta()) {
        const float u = std::clamp(1 - timer / dispenseTime, 0.f, 1.f);
        one.SetPosition(s1 + (e - s1) * u);
        if (timer < 1) other.SetPosition(s2 + (s1 - s2) * u);
        co_await NextFrame();
    }
    if (audioSource && success) audioSource->PlayOnce(success);
    // The body was not moved during the slide, so it is brought to the leading end now.
    cable->Child(2).SetPosition(one.Position());
    lastCable = cable->GetComponent<WireController>();
    // Subscribed only after the slide, because WireController raises the same event from its
    // OnStart, which would count here as the cable being taken.
    if (lastCable) lastCable->OnGrabStateChanged.Subscribe(this, &FinishedCableDispenser::ClearDispenser);
    StopEmitting(smoke);
    StopEmitting(magic1);
}

// Forgets the cable but leaves the object alone. With lastCable null, the next Dispense has
// nothing to push off.
void FinishedCableDispenser::ClearDispenser() {
    Log::Info(this, "ClearDispenser (cable taken)");
    if (lastCable) lastCable->OnGrabStateChanged.UnsubscribeAll(this);
    lastCable = nullptr;
}

}  // namespace Electrical
