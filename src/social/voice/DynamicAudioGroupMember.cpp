/*
 * Decides which other users the local user hears by joining and leaving voice groups. Spawned
 * members, local or remote, enter a shared list; the one with state authority takes a group
 * derived from its player number, speaks into it and, in CheckProximity, compares itself with the
 * others by head distance, zone and filter. Group changes are asynchronous: they wait until the
 * voice client has joined, and listening requests also wait until the first speak request has
 * reset the groups.
 */
#include "social/voice/DynamicAudioGroupMember.h"

#include "engine/net/NetworkTransform.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/VoiceConnection.h"
#include "presence/rig/NetworkRig.h"

namespace XR::Zone {

void DynamicAudioGroupMember::Describe(Type<DynamicAudioGroupMember>& type) {
    type.Field("GroupId", &DynamicAudioGroupMember::GroupId).OnChange(&DynamicAudioGroupMember::OngroupIdChange);
    type.Field("proximityDistance", &DynamicAudioGroupMember::proximityDistance)
        .Header("Proximity definition")
        .Tooltip(
            "This distance should match the audio source range where the level is 0 for user voices, and indicates "
            "when we start being able to listen to an user");
    type.Field("proximityLeavingDistance", &DynamicAudioGroupMember::proximityLeavingDistance)
        .Tooltip(
            "This distance should be a bit larger than proximityDistance, to determine when we stop listening without "
            "having frontier effects (goin in and out of proximity very quickly)");
    type.Field("minAudioGroup", &DynamicAudioGroupMember::minAudioGroup).Header("Audio groups usage");
    type.Field("maxAudioGroup", &DynamicAudioGroupMember::maxAudioGroup);
    type.Field("additionalGroupFilter", &DynamicAudioGroupMember::additionalGroupFilter);
    type.Operation("Mute", &DynamicAudioGroupMember::Mute);
    type.Operation("Unmute", &DynamicAudioGroupMember::Unmute);
}

void DynamicAudioGroupMember::OnCreate() {
    rig = GetComponent<NetworkRig>();
    zoneUser = GetComponent<ZoneUser>();
    // Keeps the leaving distance from lying inside the entering one: 5 and 3 become 5 and 6. Equal
    // values are left alone and give no band between the two.
    if (proximityLeavingDistance < proximityDistance) proximityLeavingDistance = proximityDistance + 1;
}

void DynamicAudioGroupMember::OnSpawned() {
    const Ref<NetworkRunner> runner = Runner();
    roomVoiceClient = runner->GetComponentInChildren<VoiceConnection>(Inactive::Include);
    recorder = runner->GetComponentInChildren<Recorder>(Inactive::Include);
    proximityDistanceSqr = proximityDistance * proximityDistance;
    proximityLeavingDistanceSqr = proximityLeavingDistance * proximityLeavingDistance;
    // Remote copies register too, since the local member measures its distance to them; only the
    // authority goes on to choose a group.
    members().emplace_back(this);
    if (!HasStateAuthority()) return;
    GroupId = uint8_t(ConvertToGroupId(int(runner->LocalPlayer().value)));
    SpeakAndListenOnlyToGroup(GroupId);
}

void DynamicAudioGroupMember::OnDestroy() {
    // Also drops dead entries, so the loop below can dereference those that remain.
    std::erase_if(members(), [this](const Ref<DynamicAudioGroupMember>& member) { return !member || member == this; });
    for (const Ref<DynamicAudioGroupMember>& local : members()) {
        if (!local->IsSpawned() || !local->HasStateAuthority()) continue;
        if (local->Listens(*this)) {
            Log::Info(local, "Stop listening to a leaving player");
            local->StopListeningToGroupId(lastGroupId);
            std::erase(local->listenedtoMembers, Ref(this));
        }
        break;
    }
}

// Wraps player numbers into the range from minAudioGroup up to but not including maxAudioGroup.
// With 10 and 20, player 23 gets 13, as does player 33. OnSpawned narrows the result to a byte, so
// it has to stay below 256.
int DynamicAudioGroupMember::ConvertToGroupId(int playerId) const {
    if (maxAudioGroup == minAudioGroup) return minAudioGroup + playerId;
    return minAudioGroup + playerId % (maxAudioGroup - minAudioGroup);
}

bool DynamicAudioGroupMember::IsVoiceReady() const {
    return recorder && recorder->recordingEnabled && roomVoiceClient &&
           roomVoiceClient->ClientState() == VoiceClientState::Joined;
}

// Polls every 0.01 seconds and gives false once the member is gone. With speaking false it also
// waits for isSpeakInitialized, because the first SpeakAndListenOnlyToGroup leaves all groups and
// would undo a listening request sent before it.
Task<bool> DynamicAudioGroupMember::WaitForVoice(Ref<DynamicAudioGroupMember> self, bool speaking) {
    while (self && !(self->IsVoiceReady() && (speaking || self->isSpeakInitialized))) co_await Seconds(0.01);
    co_return bool(self);
}

Task<> DynamicAudioGroupMember::SpeakAndListenOnlyToGroup(uint8_t group) {
    if (!HasStateAuthority()) co_return;
    const Ref<DynamicAudioGroupMember> self(this);
    if (!co_await WaitForVoice(self, true)) co_return;
    Log::Info(self, "+ SpeakAndListenOnlyToGroup {}", group);
    self->recorder->InterestGroup = group;
    // An empty list of groups to leave means all of them, whereas nullopt, used by the two methods
    // below, means no change.
    self->roomVoiceClient->OpChangeGroups(std::vector<uint8_t>{}, std::vector{group});
    self->isSpeakInitialized = true;
}

Task<> DynamicAudioGroupMember::ListentoGroupId(uint8_t group) {
    if (!HasStateAuthority()) co_return;
    const Ref<DynamicAudioGroupMember> self(this);
    if (!co_await WaitForVoice(self, false)) co_return;
    Log::Info(self, "+ ListentoGroupId {}", group);
    self->roomVoiceClient->OpChangeGroups(std::nullopt, std::vector{group});
}

Task<> DynamicAudioGroupMember::StopListeningToGroupId(uint8_t group) {
    if (!HasStateAuthority()) co_return;
    const Ref<DynamicAudioGroupMember> self(this);
    if (!co_await WaitForVoice(self, false)) co_return;
    Log::Info(self, "- StopListeningToGroupId {}", group);
    self->roomVoiceClient->OpChangeGroups(std::vector{group}, std::nullopt);
}

bool DynamicAudioGroupMember::Listens(const DynamicAudioGroupMember& member) const {
    return std::ranges::find(listenedtoMembers, Ref(&member)) != listenedtoMembers.end();
}

void DynamicAudioGroupMember::ListenToMember(DynamicAudioGroupMember& member) {
    if (Listens(member)) return;
    // Noted before the request is sent, which may have to wait; repeated proximity checks then do
    // not queue it again.
    listenedtoMembers.emplace_back(&member);
    ListentoGroupId(member.GroupId);
}

void DynamicAudioGroupMember::StopListeningToMember(DynamicAudioGroupMember& member) {
    if (!Listens(member)) return;
    std::erase(listenedtoMembers, Ref(&member));
    StopListeningToGroupId(member.GroupId);
}

void DynamicAudioGroupMember::CheckProximity() {
    if (!IsSpawned() || !HasStateAuthority()) return;
    for (const Ref<DynamicAudioGroupMember>& other : std::vector(members())) {
        if (!other || other == this || !other->rig) continue;
        // Zones count only if both members have a ZoneUser; two users with no current zone are not
        // apart.
        const bool apart = other->additionalGroupFilter != additionalGroupFilter ||
                           (zoneUser && other->zoneUser && zoneUser->currentZone != other->zoneUser->currentZone);
        const float distance = DistanceSqr(*other);
        // Between the two distances nothing changes. With 5 and 6 the squares are 25 and 36, so at
        // 5.5 (30.25) a member that was heard stays heard and one that was not stays unheard.
        // Being apart ends listening at any distance.
        if (!apart && distance < proximityDistanceSqr) {
            ListenToMember(*other);
        } else if (apart || distance >= proximityLeavingDistanceSqr) {
            StopListeningToMember(*other);
        }
    }
}

Vec3 DynamicAudioGroupMember::HeadPosition() const {
    if (!rig || !rig->headset) return Owner().Position();
    const Ref<NetworkTransform> transform = rig->headset->networkTransform;
    return transform ? transform->InterpolationTarget().Position() : rig->headset->Owner().Position();
}

// Left squared, to match the squared limits that OnSpawned computes.
float DynamicAudioGroupMember::DistanceSqr(const DynamicAudioGroupMember& member) const {
    const Vec3 offset = HeadPosition() - member.HeadPosition();
    return Dot(offset, offset);
}

}  // namespace XR::Zone
