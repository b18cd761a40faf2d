#include "rooms/rigs/PlayerSpawner.h"

#include <numbers>

#include "engine/core/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Search.h"
#include "interaction/utilities/TOV_ScreenFader.h"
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
    // Move player back to start position when fallen below this height.
    type.Field("_respawnHeightThreshold", &PlayerSpawner::_respawnHeightThreshold);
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
    const Pose pose = startPoses[Service<Random>().Range(0, int(startPoses.size()))]->GetStartPose();
    const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>();
    const Ref<SceneObject> rig = switching ? switching->getLocalPlayer() : localPlayer;
    if (!rig) return;
    TeleportController::PlaceRig(*rig, pose);
    lastPlayerSpawnPose = pose;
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
