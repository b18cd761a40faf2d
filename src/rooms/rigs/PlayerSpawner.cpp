#include "rooms/rigs/PlayerSpawner.h"

#include <limits>
#include <numbers>

#include "engine/core/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Search.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/players/OrvanePlayer.h"
#include "rooms/rigs/TeleportController.h"
#include "rooms/rigs/XRDesktopSwitching.h"

namespace Orvane {

void Common::PlayerSpawnLocation::Describe(Type<PlayerSpawnLocation>& type) {
    type.Field("spawnRadius", &PlayerSpawnLocation::spawnRadius);
}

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
        if (const Ref<CharacterController> character = FindFirst<CharacterController>())
            TeleportController::PlaceRig(character->Owner(), {});
        return;
    }
    Random& random = Service<Random>();
    Pose pose = startPoses[random.Range(0, int(startPoses.size()))]->GetStartPose();
    for (int draw = 1; draw < 8 && RoomToOthers(pose.position) < personalSpace; ++draw) {
        const Pose other = startPoses[random.Range(0, int(startPoses.size()))]->GetStartPose();
        if (RoomToOthers(other.position) > RoomToOthers(pose.position)) pose = other;
    }
    const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>();
    const Ref<SceneObject> rig = switching ? switching->getLocalPlayer() : localPlayer;
    if (!rig) return;
    TeleportController::PlaceRig(*rig, pose);
    lastPlayerSpawnPose = pose;
}

float PlayerSpawner::RoomToOthers(Vec3 point) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<Common::OrvanePlayer>& player : Common::OrvanePlayer::allPlayers()) {
        if (!player || player->IsLocalPlayer() || !player->headTransform) continue;
        const Vec3 head = player->headTransform->Position();
        nearest = std::min(nearest, Distance(head.WithY(0), point.WithY(0)));
    }
    return nearest;
}

void PlayerSpawner::KeepClearOfOthers() {
    const Ref<Common::OrvanePlayer> self = Common::OrvanePlayer::LocalPlayer();
    if (!self || !self->headTransform || RoomToOthers(self->headTransform->Position()) >= personalSpace) return;
    Log::Info("Another player stands where this one arrived; arriving again");
    SetPlayerToStartPosition();
}

void PlayerSpawner::OnLateFrame() {
    const auto fallen = [this](const Ref<SceneObject>& rig) {
        return rig && rig->ActiveInHierarchy() && rig->Position().y <= _respawnHeightThreshold;
    };
    if (!fallen(_vrRig) && !fallen(_desktopRig)) return;
    Log::Warning("Player fell below respawn height threshold, moving back to start position.");
    SetPlayerToStartPosition();
    // The view clears from black, so that the endless fall does not cut straight to the arrival.
    if (const Ref<Tavorin::TOV_ScreenFader> fader = Tavorin::TOV_ScreenFader::Instance()) fader->FadeIn();
}

}  // namespace Orvane
