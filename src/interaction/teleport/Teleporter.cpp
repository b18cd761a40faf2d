/*
 * Turns controller input into aiming, turns and steps, and carries out the moves. Only the play
 * area is ever moved: the camera's offset from it is taken out, so that the player's head and not
 * the area's origin arrives at the goal. Each frame checks for a play area, a controller and an
 * active laser before it reads input and updates the aim. A teleport runs as a routine that puts
 * events, sound and the cooldown's start around the move.
 */
#include "interaction/teleport/Teleporter.h"

#include "engine/scene/Search.h"
#include "interaction/controllers/TOV_XR_Controller.h"

namespace Tavorin {

void Teleporter::Describe(Type<Teleporter>& type) {
    type.Requires<AudioSource>();
    type.Field("teleportEnabled", &Teleporter::teleportEnabled).Tooltip("Is teleporting enabled?");
    type.Field("snapTurnEnabled", &Teleporter::snapTurnEnabled).Tooltip("Is snap turning enabled?");
    type.Field("backStepEnabled", &Teleporter::backStepEnabled).Tooltip("Is stepping back enabled?");
    type.Field("playArea", &Teleporter::playArea);
    type.Field("playerCamera", &Teleporter::playerCamera).Required();
    type.Field("onlyLandOnFlat", &Teleporter::onlyLandOnFlat);
    type.Field("slopeLimit", &Teleporter::slopeLimit);
    type.Field("standingRoom", &Teleporter::standingRoom);
    type.Field("stepHeight", &Teleporter::stepHeight);
    type.Field("teleportTag", &Teleporter::teleportTag);
    type.Field("teleportSpotAlwaysSnap", &Teleporter::teleportSpotAlwaysSnap);
    type.Field("enableTeleportRotation", &Teleporter::enableTeleportRotation);
    type.Field("teleportCooldown", &Teleporter::teleportCooldown);
    type.Field("teleporterGood", &Teleporter::teleporterGood);
    type.Field("teleporterBad", &Teleporter::teleporterBad);
    type.Field("matScale", &Teleporter::matScale);
    type.Field("arcLineWidth", &Teleporter::arcLineWidth);
    type.Field("expansionSpeedFactor", &Teleporter::expansionSpeedFactor);
    type.Field("expansionSpeedSummand", &Teleporter::expansionSpeedSummand);
    type.Field("iterationCount", &Teleporter::iterationCount);
    type.Field("totalDistanceCap", &Teleporter::totalDistanceCap);
    type.Field("UILaser", &Teleporter::UILaser);
    type.Field("rotationDeathzoneOnTrackpad", &Teleporter::rotationDeathzoneOnTrackpad);
    type.Field("teleporterDot", &Teleporter::teleporterDot).Required();
    type.Field("dotMaterialOnGood", &Teleporter::dotMaterialOnGood);
    type.Field("dotMaterialOnBad", &Teleporter::dotMaterialOnBad);
    type.Field("teleporterRoom", &Teleporter::teleporterRoom).Required();
    type.Field("soundOnTeleport", &Teleporter::soundOnTeleport).Header("Sounds");
    type.Field("soundOnTeleportAim", &Teleporter::soundOnTeleportAim);
    type.Field("initialVelMagnitude", &Teleporter::initialVelMagnitude).Unit("m/s");
    type.Field("gravity", &Teleporter::gravity).Unit("m/s²");
    type.Field("timeStep", &Teleporter::timeStep).Unit("s");
    type.Field("texMovementSpeed", &Teleporter::texMovementSpeed);
    type.Field("RaycastLayerMask", &Teleporter::RaycastLayerMask);
    type.Field("OnTeleportStart", &Teleporter::OnTeleportStart);
    type.Field("OnTeleportEnd", &Teleporter::OnTeleportEnd);
    type.Operation("RatchetLeft", &Teleporter::RatchetLeft);
    type.Operation("RatchetRight", &Teleporter::RatchetRight);
    type.Operation("BackStep", &Teleporter::BackStep);
}

void Teleporter::OnCreate() {
    tavorin_controller = GetComponentInParent<TOV_Controller>();
    audioSource = GetComponent<AudioSource>();
    // The aiming sound is the source's own looping clip. The teleport sound is played once beside
    // it and doesn't replace it.
    audioSource->clip = soundOnTeleportAim;
    audioSource->loop = true;
}

void Teleporter::OnStart() {
    // One cooldown in the past, so at game time 0 the wait already counts as over.
    lastTeleportTime = -teleportCooldown;
    arcTeleportObj = SceneObject::Create("ArcTeleporter");
    // The arc has no parent and outlives scenes, so `OnDestroy` has to remove it; its line, dot
    // and room shape are its children.
    arcTeleportObj->KeepAcrossScenes();
    lineRenderer = SceneObject::Create("ArcLine", arcTeleportObj)->AddComponent<LineRenderer>();
    teleportHighlightInstance = Instantiate(teleporterDot, {.parent = arcTeleportObj});
    dotRenderer = teleportHighlightInstance->GetComponentInChildren<Renderer>();
    roomShapeInstance = Instantiate(teleporterRoom, {.parent = arcTeleportObj});
    FindPlayArea();
    DisableTeleport();
}

void Teleporter::OnDestroy() {
    if (arcTeleportObj) arcTeleportObj->Destroy();
}

bool Teleporter::FindPlayArea() {
    // Searches again whenever the reference is unset, so a play area that appears later is still
    // found.
    if (!playArea) playArea = FindByTag(TagData::playerOrigin);
    return static_cast<bool>(playArea);
}

void Teleporter::OnFrame() {
    if (!FindPlayArea()) {
        Log::Warning(this, "Cannot find Tracking Origin Transform (Object tagged PlayerOrigin)");
    } else if (!tavorin_controller) {
        Log::Warning(this, "Cannot find TavorinController");
    } else if (!YieldsToLaser()) {
        ReadInput();
        if (teleportActive) Aim();
    }
}

// An active laser ends the aim in any case, but it holds back the frame's input just while
// teleporting and snap turning are both enabled.
bool Teleporter::YieldsToLaser() {
    if (!UILaser || !UILaser->ActiveInHierarchy()) return false;
    CancelAiming();
    return teleportEnabled && snapTurnEnabled;
}

void Teleporter::ReadInput() {
    // The touchpad works as a toggle: one press starts the arc and the next one releases it.
    if (tavorin_controller->TouchpadDown()) teleportActive ? TeleportReleased() : ShowArc();
    const auto hand = tavorin_controller.As<TOV_XR_Controller>();
    // Other kinds of controller get the touchpad part alone. The laser is asked again because
    // handling the press may have changed its state.
    if (!hand || YieldsToLaser()) return;
    if (hand->GetJoystickForward() && !teleportActive) ShowArc();
    if (hand->GetJoystickReleased() && teleportActive) TeleportReleased();
    // Read after the arc may have been started, so a trigger already pulled more than halfway
    // counts from the aim's first frame.
    expandArc = teleportActive && hand->TriggerValue() > 0.5f;
    // While aiming, the stick's direction can choose the facing, so it must not turn the player as
    // well.
    if (snapTurnEnabled && !teleportActive) {
        if (hand->GetJoystickLeft()) RatchetLeft();
        if (hand->GetJoystickRight()) RatchetRight();
    }
    if (backStepEnabled && hand->GetJoystickBack()) BackStep();
}

void Teleporter::StartTeleport(Vec3 pos) {
    // The point is handed over by value, so the routine keeps its target even if `curPoint`
    // changes meanwhile.
    StartRoutine(TeleportRoutine(pos, curPoint));
}

Routine Teleporter::TeleportRoutine(Vec3 pos, Ref<TeleportPoint> point) {
    OnTeleportStart.Raise();
    OnMove().Raise(true);
    // A teleport point takes precedence over the spot or ground that was aimed at. The aim is
    // disabled after the move, which still needs its results.
    point ? MoveToTeleportPoint(*point) : MoveToTarget();
    lastTeleportTime = Time::Now();
    DisableTeleport();
    // Makes the sound play flat, without position or distance, since the player has just jumped.
    audioSource->spatialBlend = 0;
    audioSource->PlayOnce(soundOnTeleport);
    OnTeleportEnd.Raise(pos, Quat::identity);
    // Goes to each enabled spot. The one landed on has by then had its own event, raised in
    // `MoveToTarget`.
    for (const Ref<TeleportSpot>& spot : TeleportSpot::TeleportSpots()) spot->onTeleported.Raise();
    co_await Seconds(0.3);
    OnMove().Raise(false);
}

Vec3 Teleporter::PlayAreaPositionFor(Vec3 point) const {
    // With the play area at x 2 and the camera at x 2.5, a goal at x 10 puts the area at 9.5 and
    // so the camera at 10. The camera's height is left out, so the area's floor gets the height of
    // `point`.
    return point + (playArea->Position() - playerCamera->Position()).WithY(0);
}

void Teleporter::MoveToTarget() {
    // Moved first and turned second: once the camera stands over the destination, a turn about
    // that point changes the facing but not the place.
    playArea->SetPosition(PlayAreaPositionFor(destination + destinationNormal * liftOffGround));
    if (teleportSpotAlwaysSnap && destinationResult && useDestinationOrientation) {
        const Vec3 up = destinationResult->Up();
        // The angle from where the camera looks to where the target faces, both flattened, so the
        // player ends up looking the target's way however the head was turned. The other branch
        // adds the aimed angle to the present facing instead.
        const float turn = SignedAngle(playerCamera->Forward().WithY(0), destinationResult->Forward().WithY(0), up);
        playArea->RotateAround(destination, up, turn);
    } else {
        playArea->RotateAround(destination, Vec3::up, destinationAngle);
    }
    // Raised after the move, so listeners find the play area in its new place.
    if (previousDestinationSpot) previousDestinationSpot->onTeleportedToSpot.Raise();
    // Dropped so that a later teleport can't take its facing from this target.
    destinationResult = nullptr;
    // Brings back the marker that `MoveToTeleportPoint` hid, inactive ones included.
    for (const Ref<TeleportPoint>& point : FindAll<TeleportPoint>(Inactive::Include)) point->Show();
}

void Teleporter::MoveToTeleportPoint(TeleportPoint& point) {
    // Hidden while the player stands there, until a move to another kind of target shows the
    // points again.
    point.Hide();
    const Pose goal = point.destination->WorldPose();
    MoveToPos(goal.position.WithY(point.useDestinationHeight ? goal.position.y : 0), point.destination->Forward());
}

void Teleporter::MoveToPos(Vec3 pos, Vec3 forward) {
    // Other code can call this directly, without the check in `OnFrame`.
    if (!FindPlayArea()) throw Error("Cannot find Tracking Origin Transform (Object tagged PlayerOrigin)");
    playArea->SetPosition(PlayAreaPositionFor(pos));
    // The angle is measured from the goal to the camera and so has to be negated: a camera 60
    // degrees past the goal is turned back by 60.
    playArea->RotateAround(pos, Vec3::up, -SignedAngle(forward, playerCamera->Forward(), Vec3::up));
    playArea->RotateAround(playArea->Position(), Vec3::up, destinationAngle);
    ParkRoomShape();
}

void Teleporter::Turn(float degrees) {
    OnMove().Raise(true);
    // Turning about the camera keeps the head in place. About the area's own origin, a player away
    // from the middle would be swung sideways.
    playArea->RotateAround(playerCamera->Position(), Vec3::up, degrees);
    OnMove().Raise(false);
}

void Teleporter::BackStep() {
    OnMove().Raise(true);
    // Flattened before it is normalised, so the step is a full 0.2 m even when the player looks 60
    // degrees down; the other way round it would shrink to 0.1 m.
    playArea->SetPosition(playArea->Position() - playerCamera->Forward().WithY(0).Normalized() * 0.2f);
    OnMove().Raise(false);
}

}  // namespace Tavorin
