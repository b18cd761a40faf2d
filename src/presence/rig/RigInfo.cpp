/*
 * Gives the local player's two rigs and start info one meeting point, and copies that info into
 * the player object. A register beside the hardware rig fills in `localHardwareRig` on creation;
 * one beside a networked rig fills in `localNetworkedRig` at spawn, on the peer with input
 * authority. Name and avatar go from the preferences into `localUserStartInfo`, then at spawn into
 * the networked `UserInfo`, whose change handlers raise scene events.
 */
#include "presence/rig/RigInfo.h"

#include "engine/core/storage/Preferences.h"
#include "engine/scene/Search.h"

namespace XR::Shared::Rig {

void RigInfo::Describe(Type<RigInfo>& type) {
    type.Field("localHardwareRig", &RigInfo::localHardwareRig);
    type.Field("localUserStartInfo", &RigInfo::localUserStartInfo);
    type.Field("loadSavedAvatarSettings", &RigInfo::loadSavedAvatarSettings);
}

void RigInfo::OnCreate() {
    if (!loadSavedAvatarSettings) return;
    const std::string avatar = Preferences::GetString(SETTINGS_AVATARURL),
                      name = Preferences::GetString(SETTINGS_USERNAME);
    // An empty saved value leaves the component's own one in place, and name and avatar are
    // decided separately.
    if (!avatar.empty()) localUserStartInfo.avatarURL = avatar;
    if (!name.empty()) localUserStartInfo.name = name;
}

Ref<RigInfo> RigInfo::FindRigInfo(const Ref<NetworkRunner>& runner, bool allowSceneSearch) {
    Ref<RigInfo> found;
    if (runner) found = runner->GetComponentInChildren<RigInfo>(Inactive::Include);
    if (!found && allowSceneSearch) found = FindFirst<RigInfo>(Inactive::Include);
    if (!found) Log::Warning("Unable to find RigInfo: it should be stored under the runner hierarchy");
    return found;
}

void RigInfoRegister::Describe(Type<RigInfoRegister>& type) {
    type.Field("rigInfo", &RigInfoRegister::rigInfo);
}

Ref<RigInfo> RigInfoRegister::Find(const Ref<NetworkRunner>& runner) {
    // An assigned `rigInfo` wins; otherwise the search stays below the runner and does not fall
    // back to the whole scene.
    return rigInfo ? rigInfo : RigInfo::FindRigInfo(runner, false);
}

void RigInfoRegister::OnCreate() {
    const Ref<HardwareRig> hardware = GetComponent<HardwareRig>();
    if (!hardware) return;
    if (const Ref<RigInfo> info = Find(hardware->runner ? hardware->runner : FindFirst<NetworkRunner>())) {
        info->localHardwareRig = hardware;
    }
}

void RigInfoRegister::OnSpawned() {
    const Ref<NetworkRig> rig = GetComponent<NetworkRig>();
    // Without the authority check, another player's rig spawning on this peer would replace the
    // local one.
    if (!rig || !HasInputAuthority()) return;
    if (const Ref<RigInfo> info = Find(Runner())) info->localNetworkedRig = rig;
}

void UserInfo::Describe(Type<UserInfo>& type) {
    type.Field("UserName", &UserInfo::UserName).OnChange(&UserInfo::OnUserNameChanged);
    type.Field("AvatarURL", &UserInfo::AvatarURL).OnChange(&UserInfo::OnAvatarURLChanged);
    type.Field("onUserNameChange", &UserInfo::onUserNameChange);
    type.Field("onUserAvatarChange", &UserInfo::onUserAvatarChange);
}

void UserInfo::OnUserNameChanged() {
    Log::Info("[UserInfo] Username changed: {}", UserName.Get());
    onUserNameChange.Raise();
}

void UserInfo::OnAvatarURLChanged() {
    Log::Info("[UserInfo] Avatar changed: {}", AvatarURL.Get());
    onUserAvatarChange.Raise();
}

void LocalUserInfoLoader::OnSpawned() {
    if (!HasInputAuthority()) return;
    const Ref<RigInfo> info = RigInfo::FindRigInfo(Runner(), false);
    const Ref<UserInfo> user = GetComponent<UserInfo>();
    if (!info || !user) return;
    // `RigInfo::OnCreate` must have run by now, or the saved name and avatar would be missed.
    user->UserName = info->localUserStartInfo.name;
    user->AvatarURL = info->localUserStartInfo.avatarURL;
}

}  // namespace XR::Shared::Rig
