#pragma once

#include "social/voice/ZoneUser.h"

namespace engine {
class Recorder;
class VoiceConnection;
}  // namespace engine

namespace XR::Zone {

/// Lets each user hear only those near them, without zones: every user speaks into a group of their own, from their
/// player id, and listens to the groups of the users whose heads are within `proximityDistance`, until they are
/// `proximityLeavingDistance` away. It competes with zones for the recorder, so a room uses one or the other.
class DynamicAudioGroupMember : public NetworkComponent {
public:
    static void Describe(Type<DynamicAudioGroupMember>& type);

    /// Every spawned member of this peer, in order of spawning.
    static inline const Static<std::vector<Ref<DynamicAudioGroupMember>>> members;

    bool IsVoiceReady() const;
    Task<> SpeakAndListenOnlyToGroup(uint8_t group);
    Task<> ListentoGroupId(uint8_t group);
    Task<> StopListeningToGroupId(uint8_t group);
    void ListenToMember(DynamicAudioGroupMember& member);
    void StopListeningToMember(DynamicAudioGroupMember& member);
    void CheckProximity();
    float DistanceSqr(const DynamicAudioGroupMember& member) const;
    int ConvertToGroupId(int playerId) const;
    void Mute() {}
    void Unmute() {}

    Networked<uint8_t> GroupId;
    /// Metres: "This distance should match the audio source range where the level is 0 for user voices, and indicates
    /// when we start being able to listen to an user".
    float proximityDistance = 15;  ///< Metres.
    /// Metres: "This distance should be a bit larger than proximityDistance, to determine when we stop listening
    /// without having frontier effects (goin in and out of proximity very quickly)".
    float proximityLeavingDistance = 16;  ///< Metres.
    int minAudioGroup = 5, maxAudioGroup = 255;
    int additionalGroupFilter = 0;  ///< Members with different values never hear each other.

    std::vector<Ref<DynamicAudioGroupMember>> listenedtoMembers;
    uint8_t lastGroupId = 0;
    bool isSpeakInitialized = false;
    Ref<NetworkRig> rig;
    Ref<ZoneUser> zoneUser;
    Ref<Recorder> recorder;
    Ref<VoiceConnection> roomVoiceClient;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDestroy() override;
    void OnFrame() override { CheckProximity(); }
    void OngroupIdChange() { lastGroupId = GroupId; }
    Vec3 HeadPosition() const;
    bool Listens(const DynamicAudioGroupMember& member) const;
    /// Until the voice is ready and, unless `speaking`, the own group is set up. False if this member is gone.
    static Task<bool> WaitForVoice(Ref<DynamicAudioGroupMember> self, bool speaking);

    float proximityDistanceSqr = 0, proximityLeavingDistanceSqr = 0;  ///< Square metres.
};

}  // namespace XR::Zone
