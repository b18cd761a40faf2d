#pragma once

#include "presence/rig/NetworkRig.h"

namespace XR::Shared::Rig {

/// Where other features find the local hardware rig and the local player's networked rig. It belongs below the
/// network runner's object.
class RigInfo : public Component {
public:
    static void Describe(Type<RigInfo>& type);

    static constexpr const char* SETTINGS_USERNAME = "userName";
    static constexpr const char* SETTINGS_AVATARURL = "avatarURL";

    /// Below the runner's object, or else anywhere in the scene when allowed. Warns when there is none.
    static Ref<RigInfo> FindRigInfo(const Ref<NetworkRunner>& runner, bool allowSceneSearch);

    Ref<HardwareRig> localHardwareRig;
    Ref<NetworkRig> localNetworkedRig;
    UserStartInfo localUserStartInfo;
    bool loadSavedAvatarSettings = true;

private:
    void OnCreate() override;
};

/// Tells `RigInfo` about the rig on its object: the hardware rig, or the player object's rig on its own peer.
class RigInfoRegister : public NetworkComponent {
public:
    static void Describe(Type<RigInfoRegister>& type);

    Ref<RigInfo> rigInfo;

private:
    void OnCreate() override;
    void OnSpawned() override;
    Ref<RigInfo> Find(const Ref<NetworkRunner>& runner);
};

/// The name and avatar address of a player object.
class UserInfo : public NetworkComponent {
public:
    static void Describe(Type<UserInfo>& type);

    Networked<FixedText<32>> UserName;
    Networked<FixedText<128>> AvatarURL;
    SceneEvent<> onUserNameChange, onUserAvatarChange;

private:
    void OnUserNameChanged();
    void OnAvatarURLChanged();
};

/// Writes the local start info into the `UserInfo` of the own player object when it spawns.
class LocalUserInfoLoader : public NetworkComponent {
public:
    static void Describe(Type<LocalUserInfoLoader>&) {}

private:
    void OnSpawned() override;
};

}  // namespace XR::Shared::Rig
