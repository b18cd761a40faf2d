#pragma once

#include "engine/audio/AudioSource.h"
#include "social/voice/ZoneUser.h"

namespace engine {
class Recorder;
class VoiceConnection;
}  // namespace engine

namespace XR::Zone {

/// Under the voice connection: puts the recorder into the user's default interest group once recording is on.
class InitialAudioInterestGroup : public Component {
public:
    static void Describe(Type<InitialAudioInterestGroup>& type);

    Ref<VoiceConnection> voiceConnection;
    Ref<Recorder> recorder;
    uint8_t initialInterestGroup = 0;
    /// Off: the default group is only spoken into, never listened to.
    bool listenToOwnGroup = true;

private:
    void OnEnable() override;
    Task<> SwitchToDefaultGroup();
};

/// Beside a `ZoneUser`: while the local user is in a zone with an interest group, speaks and listens there; lets the
/// voices of fellow members be heard, without direction inside a global zone.
class ZoneAudioInterestChanger : public Component, public IZoneUserListener {
public:
    static void Describe(Type<ZoneAudioInterestChanger>& type);

    void OnZoneChanged(Zone* previous, Zone* current) override;
    void ConfigureAudio();
    virtual void ManageAudioSources(Zone* previous, Zone* current);
    void EnteringInterestGroup(uint8_t group);
    void ExitingInterestGroup(uint8_t group);

    Ref<ZoneUser> zoneUser;
    Ref<AudioSource> audioSource;
    Ref<Recorder> recorder;
    Ref<VoiceConnection> voiceConnection;
    Ref<InitialAudioInterestGroup> initialAudioInterestGroup;
    uint8_t originalInterestGroup = 0;
    std::vector<uint8_t> mutedGroups;
    Ref<Shared::Rig::RigInfo> rigInfo;
    bool debugAudioSourceManagement = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Task<> ChangeZone(Ref<Zone> previous, Ref<Zone> current);
    bool IsMuted(uint8_t group) const { return std::ranges::find(mutedGroups, group) != mutedGroups.end(); }
    void LogRule(const Ref<NetworkComponent>& concerned, std::string_view text) const;
};

}  // namespace XR::Zone
