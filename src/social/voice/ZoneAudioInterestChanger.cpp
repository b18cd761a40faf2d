/*
 * Moves the local user's recorder and voice subscriptions between interest groups as zones are
 * entered and left, and sets up the audio sources through which members are heard.
 * InitialAudioInterestGroup chooses the starting group once recording is on.
 * ZoneAudioInterestChanger hears of zone changes from its ZoneUser: it adjusts audio sources for
 * whichever rig it belongs to, then changes groups only for a rig that the local user controls.
 * Entering a group saves the recorder's former group in originalInterestGroup and exiting goes
 * back to it, so an exit must run before the next entry.
 */
#include "social/voice/ZoneAudioInterestChanger.h"

#include "engine/scene/Search.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/VoiceConnection.h"

namespace XR::Zone {
namespace {

// Seconds that ChangeZone waits for the voice client to join; after that it goes on with the group
// change anyway.
constexpr double JoinWaitLimit = 10;

}  // namespace

void InitialAudioInterestGroup::Describe(Type<InitialAudioInterestGroup>& type) {
    type.Field("voiceConnection", &InitialAudioInterestGroup::voiceConnection);
    type.Field("recorder", &InitialAudioInterestGroup::recorder);
    type.Field("initialInterestGroup", &InitialAudioInterestGroup::initialInterestGroup);
    type.Field("listenToOwnGroup", &InitialAudioInterestGroup::listenToOwnGroup);
}

void InitialAudioInterestGroup::OnEnable() {
    if (!voiceConnection) voiceConnection = GetComponentInParent<VoiceConnection>(Inactive::Include);
    if (!recorder && voiceConnection) recorder = voiceConnection->PrimaryRecorder();
    // Not awaited: the task goes on by itself after OnEnable returns, and a new one starts each
    // time the component is enabled.
    SwitchToDefaultGroup();
}

Task<> InitialAudioInterestGroup::SwitchToDefaultGroup() {
    const Ref<InitialAudioInterestGroup> self(this);
    while (self && self->recorder && !self->recorder->recordingEnabled) co_await Seconds(0.01);
    // The wait for recording has no time limit; it also ends when this component or the recorder
    // is destroyed, and then there is nothing left to switch.
    if (!self || !self->recorder) co_return;
    Log::Info(self, "[InitialAudioInterestGroup] Switch Recorder to default interest group: {}",
              self->initialInterestGroup);
    if (self->listenToOwnGroup && self->voiceConnection)
        self->voiceConnection->OpChangeGroups(std::vector<uint8_t>{}, std::vector{self->initialInterestGroup});
    self->recorder->InterestGroup = self->initialInterestGroup;
}

void ZoneAudioInterestChanger::Describe(Type<ZoneAudioInterestChanger>& type) {
    type.Field("audioSource", &ZoneAudioInterestChanger::audioSource);
    type.Field("recorder", &ZoneAudioInterestChanger::recorder);
    type.Field("voiceConnection", &ZoneAudioInterestChanger::voiceConnection);
    type.Field("initialAudioInterestGroup", &ZoneAudioInterestChanger::initialAudioInterestGroup);
    type.Field("mutedGroups", &ZoneAudioInterestChanger::mutedGroups);
    type.Field("debugAudioSourceManagement", &ZoneAudioInterestChanger::debugAudioSourceManagement);
}

void ZoneAudioInterestChanger::OnCreate() {
    zoneUser = GetComponent<ZoneUser>();
    // Paired with the removal in OnDestroy. Without a ZoneUser on the same object, no zone change
    // reaches this component.
    if (zoneUser) zoneUser->RegisterListener(*this);
    if (!audioSource) audioSource = GetComponentInChildren<AudioSource>(Inactive::Include);
}

void ZoneAudioInterestChanger::OnDestroy() {
    if (zoneUser) zoneUser->UnregisterListener(*this);
}

void ZoneAudioInterestChanger::OnZoneChanged(Zone* previous, Zone* current) {
    ChangeZone(previous, current);
}

// The zones are taken as Ref by value, so the suspended task keeps its own references and can test
// after the wait whether each zone still exists.
Task<> ZoneAudioInterestChanger::ChangeZone(Ref<Zone> previous, Ref<Zone> current) {
    const Ref<ZoneAudioInterestChanger> self(this);
    // Comes before the test for input authority, because the copies of other users' rigs need
    // their audio sources set on this peer too.
    ManageAudioSources(previous.Get(), current.Get());
    const Ref<NetworkRig> rig = zoneUser ? zoneUser->rig : nullptr;
    // The recorder carries the local user's voice, so only the rig under this peer's input
    // authority may change its group.
    if (!rig || zoneUser->nonUserRig || !rig->IsSpawned() || !rig->NetObject()->HasInputAuthority()) co_return;
    if (!recorder) ConfigureAudio();
    const double start = Time::Now();
    while (self && self->voiceConnection && self->voiceConnection->ClientState() != VoiceClientState::Joined &&
           Time::Now() - start < JoinWaitLimit) {
        co_await Seconds(0.1);
        if (self && self->voiceConnection)
            Log::Info(self, "[ZoneAudioInterestChanger] Waiting for audio connection ({}) before changing  ...",
                      ToString(self->voiceConnection->ClientState()));
    }
    if (!self || !self->recorder) co_return;
    // Exit before entry. With a default group of 1, going from a zone in group 5 to one in group 7
    // first restores 1, which the entry then saves before switching to 7. The other way round, 5
    // would be saved and the default lost. InterestGroup is asked, not the networked field, since
    // the previous zone may already have gone.
    if (previous && previous->hasAudioInterestGroup) self->ExitingInterestGroup(previous->InterestGroup());
    if (current && current->hasAudioInterestGroup) self->EnteringInterestGroup(current->InterestGroup());
}

void ZoneAudioInterestChanger::ConfigureAudio() {
    if (!voiceConnection) voiceConnection = FindFirst<VoiceConnection>(Inactive::Include);
    if (!voiceConnection) return;
    if (!recorder) recorder = voiceConnection->PrimaryRecorder();
    if (!initialAudioInterestGroup)
        initialAudioInterestGroup =
            voiceConnection->GetComponentInChildren<InitialAudioInterestGroup>(Inactive::Include);
    // The default group joins the muted ones, which both group changes consult before naming a
    // group to add.
    if (initialAudioInterestGroup && !initialAudioInterestGroup->listenToOwnGroup)
        mutedGroups.push_back(initialAudioInterestGroup->initialInterestGroup);
}

void ZoneAudioInterestChanger::EnteringInterestGroup(uint8_t group) {
    // Already speaking there: returning early keeps originalInterestGroup from being overwritten
    // with the zone's own group.
    if (group == recorder->InterestGroup) return;
    originalInterestGroup = recorder->InterestGroup;
    // From group 1 into a zone in group 5, 1 is saved and the recorder moves to 5. A recorder in
    // group 0 stays there, though the change of groups below is still requested.
    if (recorder->InterestGroup != 0)
        recorder->InterestGroup = group;
    else
        Log::Info(this, "[InterestGroup] Recorder is in Broadcast Group - not changing interest group!");
    if (voiceConnection) {
        const auto added = IsMuted(group) ? std::vector<uint8_t>{} : std::vector{group};
        voiceConnection->OpChangeGroups(std::vector{originalInterestGroup}, added);
    }
    Log::Info(this, "[InterestGroup] Enter {} => {}", originalInterestGroup, recorder->InterestGroup);
}

void ZoneAudioInterestChanger::ExitingInterestGroup(uint8_t group) {
    if (voiceConnection) {
        const auto added = IsMuted(originalInterestGroup) ? std::vector<uint8_t>{} : std::vector{originalInterestGroup};
        voiceConnection->OpChangeGroups(std::vector{group}, added);
    }
    Log::Info(this, "[InterestGroup] Exit {} => {}", recorder->InterestGroup, originalInterestGroup);
    // Only a recorder still in the zone's group goes back. One that stayed in group 0, or was
    // moved elsewhere meanwhile, is left alone.
    if (recorder->InterestGroup == group) recorder->InterestGroup = originalInterestGroup;
}

void ZoneAudioInterestChanger::LogRule(const Ref<NetworkComponent>& concerned, std::string_view text) const {
    if (!debugAudioSourceManagement) return;
    const PlayerId holder = concerned && concerned->IsSpawned() ? concerned->NetObject()->StateAuthority() : PlayerId();
    // The format opens a bracket with the state authority's id, and the texts passed in begin with
    // the one that closes it.
    Log::Info(this, "[{}{}", holder.ToString(), text);
}

void ZoneAudioInterestChanger::ManageAudioSources(Zone* previous, Zone* current) {
    const Ref<NetworkRig> rig = zoneUser ? zoneUser->rig : nullptr;
    // Looked up once and kept. The search needs a runner, so it waits until the rig is spawned.
    if (!rigInfo && rig && rig->IsSpawned()) rigInfo = Shared::Rig::RigInfo::FindRigInfo(rig->Runner(), false);
    const Ref<NetworkRig> localRig = rigInfo ? rigInfo->localNetworkedRig : nullptr;
    // The list already holds a newcomer when its ZoneUser is told, so this also matches the local
    // rig on its own entry.
    if (current && localRig && current->RigsInzone.Contains(localRig->NetId()) && audioSource) {
        audioSource->SetEnabled(true);
        LogRule(rig, "] 2 - if a ZoneUser enters a zone where we are, we activate its audioSource");
    }
    // The reverse of the case above: members who were there first get no zone change of their own
    // when the local user arrives, so their sources are switched on from here.
    if (current && localRig && rig == localRig) {
        for (const NetworkComponentId id : current->RigsInzone.Get()) {
            const Ref<NetworkComponent> member = rig->Runner()->Find(id);
            const Ref<ZoneAudioInterestChanger> changer =
                member ? member->GetComponentInChildren<ZoneAudioInterestChanger>(Inactive::Include) : nullptr;
            if (!changer || !changer->audioSource) continue;
            changer->audioSource->SetEnabled(true);
            LogRule(member,
                    "] 3 - if the local Zoneuser enters a Zone, every ZoneUser in this zone must see its "
                    "audioSource activated");
        }
    }
    // Global means an audio zone in group 0. A blend of 0 takes the direction out of the sound, so
    // members are heard alike wherever they stand.
    if (current && current->IsGlobalAudioGroup() && audioSource) {
        audioSource->SetEnabled(true);
        audioSource->spatialBlend = 0;
        LogRule(rig,
                "] 5 - if the ZoneUser enters a global audio group, we enable the audio source and change sounds "
                "to broadcast");
    }
    // Going from one global zone straight to another keeps the blend at 0. Otherwise only the
    // blend returns to 1; whether the source is enabled is not touched.
    if (previous && previous->IsGlobalAudioGroup() && !(current && current->IsGlobalAudioGroup()) && audioSource) {
        audioSource->spatialBlend = 1;
        LogRule(rig, "] 6 - If exiting a global audio group, we enable the audio source");
    }
}

}  // namespace XR::Zone
