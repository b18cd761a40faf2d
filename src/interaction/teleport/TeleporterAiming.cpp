#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "interaction/teleport/Teleporter.h"
#include "interaction/teleport/TeleporterBoundaries.h"

namespace Tavorin {

void Teleporter::ShowArc() {
    if (!teleportEnabled || Time::Now() - lastTeleportTime < teleportCooldown) return;
    teleportActive = true;
    for (const Ref<TeleportSpot>& spot : TeleportSpot::TeleportSpots()) spot->onActivateTeleportBeam.Raise();
    const float width = arcLineWidth * playArea->LocalScale().Length();
    arcTeleportObj->SetLocalScale(playArea->LocalScale());
    lineRenderer->SetWidths(width, width);
    lineRenderer->SetEnabled(true);
    teleportHighlightInstance->SetActive(true);
}

void Teleporter::Aim() {
    if (Time::Now() - lastArcHapticPulse >= 0.3) {
        tavorin_controller->TriggerHapticPulse(500);
        lastArcHapticPulse = Time::Now();
    }
    destinationResult = nullptr;
    if (!CalculateSpot()) CalculateArc();
    PlaceDot();
    PlaceRoomShape();
    audioSource->spatialBlend = 1;
    if (!audioSource->IsPlaying()) audioSource->Play();
}

bool Teleporter::CalculateSpot() {
    if (previousDestinationSpot) std::exchange(previousDestinationSpot, nullptr)->onHoverEnd.Raise();
    const auto result = SpotTeleportHelper::FindTeleportSpot(*tavorin_controller, RaycastLayerMask);
    if (!result || !result->Destination) return false;

    TeleportSpot& spot = *result->Destination;
    SetCurrentPoint(nullptr);
    destination = spot.Position();
    destinationNormal = Vec3::up;
    destinationResult = spot.Owner();
    previousDestinationSpot = spot;
    useDestinationOrientation = spot.UseSpotOrientation();
    spot.onHoverStart.Raise();
    dotRenderer->SetEnabled(!useDestinationOrientation);
    ShowTarget(true);
    result->Draw(*lineRenderer, teleporterGood, teleporterBad, matScale, texMovementSpeed, *playArea);
    return true;
}

void Teleporter::CalculateArc() {
    std::vector<Vec3> points;
    const std::optional<RayHit> hit = TraceArc(points);
    SetCurrentPoint(hit ? hit->collider->GetComponentInParent<TeleportPoint>() : nullptr);
    if (hit) destinationNormal = hit->normal;
    destination = points.back();
    dotRenderer->SetEnabled(hit && !curPoint);
    ShowTarget(IsGoodSpot(hit) && TeleporterBoundaries::ValidateDestination(destination));
    DrawBeam(*lineRenderer, points, goodSpot ? teleporterGood : teleporterBad, matScale, texMovementSpeed, *playArea);
}

std::optional<RayHit> Teleporter::TraceArc(std::vector<Vec3>& points) const {
    const float scale = playArea->LocalScale().x;
    Vec3 velocity = Owner().Forward() * initialVelMagnitude * scale;
    if (expandArc) velocity = velocity * expansionSpeedFactor + Vec3::up * expansionSpeedSummand;
    points = {Owner().Position()};
    float travelled = 0;
    for (int i = 0; i < static_cast<int>(iterationCount) && travelled <= totalDistanceCap * scale; ++i) {
        velocity.y -= gravity * scale * timeStep;
        const Vec3 step = velocity * timeStep;
        if (auto hit = Physics::CastRay({points.back(), step.Normalized()}, step.Length() * 1.1f, RaycastLayerMask)) {
            points.push_back(hit->point);
            return hit;
        }
        points.push_back(points.back() + step);
        travelled += step.Length();
    }
    return std::nullopt;
}

bool Teleporter::IsGoodSpot(const std::optional<RayHit>& hit) const {
    constexpr float roundingAllowance = 0.01f;
    if (!hit) return false;
    if (curPoint) return true;
    if (hit->collider->Owner().Tag() != teleportTag) return false;
    if (onlyLandOnFlat && Angle(Vec3::up, hit->normal) > slopeLimit + roundingAllowance) return false;
    return HasRoomToStand(hit->point, *hit->collider);
}

// A user who lands squeezed between a table and the wall stands in both: the spot needs room for a body.
bool Teleporter::HasRoomToStand(Vec3 point, const Collider& ground) const {
    const float scale = playArea->LocalScale().x;
    const Vec3 half = standingRoom * (scale / 2);
    const Pose body{point + Vec3::up * (half.y + stepHeight * scale), playArea->Rotation()};
    return std::ranges::none_of(
        Physics::OverlapBox(body, half, Physics::DefaultLayers(), Triggers::Ignore), [&](const Ref<Collider>& other) {
            return other.Get() != &ground && other->Owner().Tag() != teleportTag && !other->Owner().IsInside(*playArea);
        });
}

void Teleporter::SetCurrentPoint(Ref<TeleportPoint> point) {
    if (curPoint) curPoint->hovered = false;
    curPoint = point;
    if (curPoint) curPoint->hovered = true;
}

void Teleporter::ShowTarget(bool good) {
    if (std::exchange(goodSpot, good) != good) tavorin_controller->TriggerHapticPulse(1000);
    roomShapeInstance->SetActive(good && !curPoint);
    dotRenderer->SetSharedMaterial(good ? dotMaterialOnGood : dotMaterialOnBad);
}

void Teleporter::PlaceDot() {
    const Vec3 facing = Quat::FromTo(playArea->Forward(), roomShapeInstance->Forward()) * playerCamera->Forward();
    teleportHighlightInstance->SetWorldPose(
        {destination + destinationNormal * liftOffGround, Quat::Look(destinationNormal, facing)});
}

void Teleporter::PlaceRoomShape() {
    if (!roomShapeInstance->ActiveSelf()) return;
    roomShapeInstance->SetWorldPose(
        {PlayAreaPositionFor(destination + destinationNormal * liftOffGround), playArea->Rotation()});
    if (!enableTeleportRotation) return;
    const Vec2 stick = tavorin_controller->GetAxis();
    if (stick.Length() > rotationDeathzoneOnTrackpad && oldTrackpadAxis != Vec2()) {
        destinationAngle = Degrees(std::atan2(stick.x, stick.y));
    }
    oldTrackpadAxis = stick;
    roomShapeInstance->RotateAround(destination, Vec3::up, destinationAngle);
}

void Teleporter::ParkRoomShape() {
    if (!roomShapeInstance) return;
    if (playArea) roomShapeInstance->SetWorldPose(playArea->WorldPose());
    roomShapeInstance->SetActive(false);
}

void Teleporter::TeleportReleased() {
    // The movement gate may have closed since the aiming began.
    if (!goodSpot || !teleportEnabled) {
        CancelAiming();
        return;
    }
    for (const Ref<TeleportSpot>& spot : TeleportSpot::TeleportSpots()) spot->onDeactivateTeleportBeam.Raise();
    StartTeleport(roomShapeInstance->Position());
}

void Teleporter::CancelAiming() {
    if (!teleportActive) return;
    for (const Ref<TeleportSpot>& spot : TeleportSpot::TeleportSpots()) spot->onDeactivateTeleportBeam.Raise();
    DisableTeleport();
}

void Teleporter::DisableTeleport() {
    teleportActive = false;
    destinationAngle = 0;
    previousDestinationSpot = nullptr;
    SetCurrentPoint(nullptr);
    audioSource->Stop();
    if (lineRenderer) lineRenderer->SetEnabled(false);
    if (teleportHighlightInstance) teleportHighlightInstance->SetActive(false);
    ParkRoomShape();
}

}  // namespace Tavorin
