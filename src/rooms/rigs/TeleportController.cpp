/*
 * Puts a rig on a given pose, by the means that suit how the rig is built. Requests from content
 * arrive through the `TeleportHelper` event and go to the current rig of `XRDesktopSwitching`;
 * other code calls `PlaceRig` directly.
 */
#include "rooms/rigs/TeleportController.h"

#include "engine/input/firstperson/FirstPersonController.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Search.h"
#include "interaction/teleport/Teleporter.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "sdk/bridge/HostEvents.h"

namespace Orvane {

void TeleportController::OnStart() {
    Quendral::Orvane::TeleportHelper::OnTeleportPlayerTo().Subscribe(
        this, [](Ref<SceneObject> target) { TeleportPlayerTo(target); });
}

void TeleportController::TeleportPlayerTo(Ref<SceneObject> target) {
    if (!target) return;
    const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>();
    if (!switching) return;
    PlaceRig(*switching->getLocalPlayer(), target->WorldPose());
}

void TeleportController::PlaceRig(SceneObject& rig, const Pose& pose) {
    // The teleporter is used only on an active rig; an inactive one is placed by the steps below.
    if (const Ref<Tavorin::Teleporter> teleporter = rig.GetComponentInChildren<Tavorin::Teleporter>(Inactive::Include);
        teleporter && rig.ActiveInHierarchy()) {
        teleporter->MoveToPos(pose.position, pose.rotation * Vec3::forward);
        return;
    }
    // A capsule 1.8 m high with its centre at 0 is raised by 0.9 m, so that its foot meets the
    // floor.
    const Ref<CharacterController> character = rig.GetComponent<CharacterController>();
    if (!character) {
        rig.SetWorldPose(pose);
        return;
    }
    // The character's pivot is the middle of its capsule; poses stand on the floor.
    const Vec3 lift = Vec3::up * (character->Height() / 2 - character->Center().y);
    const bool wasEnabled = character->Enabled();
    character->SetEnabled(false);
    // Only the turn about the vertical is kept, so a tilted pose leaves the character upright.
    rig.SetWorldPose({pose.position + lift, Quat::Euler({0, pose.rotation.EulerAngles().y, 0})});
    character->SetEnabled(wasEnabled);
    if (const Ref<FirstPersonController> look = rig.GetComponent<FirstPersonController>()) look->InitMouseLook();
}

}  // namespace Orvane
