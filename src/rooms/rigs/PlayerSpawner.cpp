/*
 * Chooses where the local player arrives and moves the rig there through
 * `TeleportController::PlaceRig`. Candidate poses come from the markers' discs, then from places
 * beside the markers; `Merit` rates them by free space and by distance to the other players. The
 * chosen pose is remembered, so that the two `KeepClear` checks can later tell whether the arrival
 * still holds and run the choice again if not. A check at the end of the frame does the same for a
 * rig that has fallen too low.
 */
#include "rooms/rigs/PlayerSpawner.h"

#include <limits>
#include <numbers>

#include "engine/core/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Search.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/players/OrvanePlayer.h"
#include "rooms/rigs/TeleportController.h"
#include "rooms/rigs/XRDesktopSwitching.h"

namespace Orvane {

void Common::PlayerSpawnLocation::Describe(Type<PlayerSpawnLocation>& type) {
    type.Field("spawnRadius", &PlayerSpawnLocation::spawnRadius);
}

// With a radius of 1 m, a draw of 0.25 gives a distance of 0.5 m: the inner half of the radius
// holds a quarter of the disc's area and so gets a quarter of the arrivals.
Pose Common::PlayerSpawnLocation::GetStartPose() const {
    Random& random = Service<Random>();
    // Uniform over the disc: the square root keeps the middle from getting more than its share.
    const float distance = std::sqrt(random.Value()) * spawnRadius;
    const float angle = random.Range(0.f, 2 * std::numbers::pi_v<float>);
    const Vec3 offset{std::cos(angle) * distance, 0, std::sin(angle) * distance};
    return {Owner().Position() + offset, Owner().Rotation()};
}

void PlayerSpawner::Describe(Type<PlayerSpawner>& type) {
    type.Field("localPlayer", &PlayerSpawner::localPlayer);
    type.Field("_respawnHeightThreshold", &PlayerSpawner::_respawnHeightThreshold)
        .Tooltip("Move player back to start position when fallen below this height.");
    type.Field("personalSpace", &PlayerSpawner::personalSpace);
    type.Operation("SetPlayerToStartPosition", &PlayerSpawner::SetPlayerToStartPosition);
}

void PlayerSpawner::OnCreate() {
    if (const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>(Inactive::Include)) {
        _vrRig = switching->localPlayerVR;
        _desktopRig = switching->localPlayerDesktop;
    }
}

void PlayerSpawner::SetPlayerToStartPosition() {
    const auto startPoses = FindAll<PlayerSpawnLocation>();
    if (startPoses.empty()) {
        Log::Warning("Could not find any PlayerSpawnLocations.");
        // Without markers a character goes to the default pose, and `lastPlayerSpawnPose` keeps
        // its former value.
        if (const Ref<CharacterController> character = FindFirst<CharacterController>())
            TeleportController::PlaceRig(character->Owner(), {});
        return;
    }
    Random& random = Service<Random>();
    const auto draw = [&] { return startPoses[random.Range(0, int(startPoses.size()))]->GetStartPose(); };
    Pose pose = draw();
    auto merit = Merit(pose);
    const auto fits = [&] { return merit.first && merit.second >= personalSpace; };
    // Pairs compare by their first part first: a free pose 0.5 m from the others beats a blocked
    // one 5 m away. Distance decides only between equals, and a tie keeps the earlier pose.
    const auto consider = [&](const Pose& other) {
        if (const auto otherMerit = Merit(other); otherMerit > merit)
            std::tie(pose, merit) = std::pair(other, otherMerit);
    };
    // Counts from 1 because the first pose is drawn above, which makes twelve at most. The loop
    // ends early at a pose that fits.
    for (int drawn = 1; drawn < 12 && !fits(); ++drawn) consider(draw());
    // Reached with work to do only if no drawn pose fits. If no side place fits either, the best
    // pose seen so far is used, even a blocked one.
    for (int place = 0; place < 12 && !fits(); ++place) consider(SideStep(place));
    const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>();
    const Ref<SceneObject> rig = switching ? switching->getLocalPlayer() : localPlayer;
    if (!rig) return;
    TeleportController::PlaceRig(*rig, pose);
    lastPlayerSpawnPose = pose;
}

float PlayerSpawner::RoomToOthers(Vec3 point, Vec3 facing) {
    // Within some 35 degrees of straight ahead or behind, widened by a body's breadth.
    constexpr float sightSlope = 0.7f, bodyBreadth = 0.3f;
    const Vec3 ahead = facing.WithY(0).Normalized();
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<Common::OrvanePlayer>& player : Common::OrvanePlayer::allPlayers()) {
        // Skips destroyed players, this one, and those without a head to measure from.
        if (!player || player->IsLocalPlayer() || !player->headTransform) continue;
        const Vec3 apart = player->headTransform->Position().WithY(0) - point.WithY(0);
        const float across = (apart - ahead * Dot(apart, ahead)).Length();
        const float along = std::abs(Dot(apart, ahead));
        // Someone 1.5 m straight ahead has `across` 0 against a limit of 1.35 and counts as 0.5 m
        // away; someone 1.5 m to the side has `along` 0, is outside the limit of 0.3 and counts in
        // full. With a personal space of 1 m, a player in sight must therefore be 3 m off.
        const bool inSight = ahead != Vec3::zero && across < along * sightSlope + bodyBreadth;
        nearest = std::min(nearest, inSight ? apart.Length() / 3 : apart.Length());
    }
    return nearest;
}

std::pair<bool, float> PlayerSpawner::Merit(const Pose& pose) const {
    return {HasRoomToStand(pose.position), RoomToOthers(pose.position, pose.rotation * Vec3::forward)};
}

// Needs at least one marker in the scene, which `SetPlayerToStartPosition` has made sure of. With
// a personal space of 1 m, places 0 and 1 lie 1.2 m to the right and left, 2 and 3 lie 2.4 m out,
// and place 11 lies 7.2 m to the left.
Pose PlayerSpawner::SideStep(int place) const {
    const auto markers = FindAll<PlayerSpawnLocation>();
    const Common::PlayerSpawnLocation& marker = *markers[Service<Random>().Range(0, int(markers.size()))];
    // 0, 1, 2, 3 ... to the right, left, right, left, each a little more than a personal space further out.
    const float side = (place / 2 + 1) * (personalSpace + 0.2f) * (place % 2 ? -1.f : 1.f);
    const Vec3 across = (marker.Owner().Rotation() * Vec3::right).WithY(0).Normalized() * (side < 0 ? -1.f : 1.f);
    const Pose beside{marker.Owner().Position() + across * std::abs(side), marker.Owner().Rotation()};
    // Not through a wall, onto whatever lies behind it: at waist height the way there is open but for players.
    const Ray way{marker.Owner().Position() + Vec3::up, across};
    // The ray goes 0.25 m past the place, half a body's width, so that a wall just behind it
    // counts too. If walled, the marker's own spot is offered instead.
    const auto hits = Physics::CastRayAll(way, std::abs(side) + 0.25f, Physics::DefaultLayers(), Triggers::Ignore);
    const bool walled =
        std::ranges::any_of(hits, [&](const RayHit& hit) { return !IsOwnOrPlayer(hit.collider->Owner()); });
    return walled ? Pose{marker.Owner().Position(), marker.Owner().Rotation()} : beside;
}

bool PlayerSpawner::HasRoomToStand(Vec3 point) const {
    constexpr Vec3 body{0.25f, 0.8f, 0.25f};  // Half of it, in metres, from a step above the floor.
    constexpr float step = 0.1f;
    // The box is centred 0.9 m above the point and reaches from 0.1 to 1.7 m, which keeps a level
    // floor out of it. With no overlaps, `all_of` is true and there is room.
    const auto blocking =
        Physics::OverlapBox({point + Vec3::up * (body.y + step)}, body, Physics::DefaultLayers(), Triggers::Ignore);
    return std::ranges::all_of(blocking,
                               [&](const Ref<Collider>& collider) { return IsOwnOrPlayer(collider->Owner()); });
}

bool PlayerSpawner::IsOwnOrPlayer(const SceneObject& object) const {
    for (const Ref<SceneObject>& rig : {_vrRig, _desktopRig, localPlayer})
        if (rig && object.IsInside(*rig)) return true;
    return static_cast<bool>(object.GetComponentInParent<Common::OrvanePlayer>());
}

void PlayerSpawner::KeepClearOfObjects() {
    const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>();
    const Ref<SceneObject> rig = switching ? switching->getLocalPlayer() : localPlayer;
    // Height is left out, and a rig 0.3 m or more from the arrival counts as moved on, so a player
    // who has walked away is not pulled back.
    const bool stillThere = rig && Distance(rig->Position().WithY(0), lastPlayerSpawnPose.position.WithY(0)) < 0.3f;
    if (!stillThere || HasRoomToStand(lastPlayerSpawnPose.position)) return;
    Log::Info("Something placed stands where this player arrived; arriving again");
    SetPlayerToStartPosition();
}

void PlayerSpawner::KeepClearOfOthers() {
    const Ref<Common::OrvanePlayer> self = Common::OrvanePlayer::LocalPlayer();
    // Without a local player or its head there is nothing to measure, and only the objects are
    // checked. When alone, the distance is infinite and passes as well.
    if (!self || !self->headTransform ||
        RoomToOthers(self->headTransform->Position(), self->headTransform->Forward()) >= personalSpace) {
        KeepClearOfObjects();  // The session's objects have come with the others.
        return;
    }
    Log::Info("Another player stands where this one arrived; arriving again");
    SetPlayerToStartPosition();
}

void PlayerSpawner::OnLateFrame() {
    const auto fallen = [this](const Ref<SceneObject>& rig) {
        // An inactive rig is passed over, so the one not in use cannot trigger an arrival by lying
        // low.
        return rig && rig->ActiveInHierarchy() && rig->Position().y <= _respawnHeightThreshold;
    };
    if (!fallen(_vrRig) && !fallen(_desktopRig)) return;
    Log::Warning("Player fell below respawn height threshold, moving back to start position.");
    SetPlayerToStartPosition();
    // The view clears from black, so that the endless fall does not cut straight to the arrival.
    if (const Ref<Tavorin::TOV_ScreenFader> fader = Tavorin::TOV_ScreenFader::Instance()) fader->FadeIn();
}

}  // namespace Orvane
