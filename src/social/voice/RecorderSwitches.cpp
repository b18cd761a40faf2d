/*
 * Drives a voice recorder from two shared switches: one turns transmission off while the user is
 * muted, the other moves the recorder to a global interest group and back. Both react to value
 * changes; the mute state is also applied at start and after each room load.
 */
#include "social/voice/RecorderSwitches.h"

#include "common/RoomEvents.h"
#include "engine/voice/Recorder.h"

namespace Orvane::Voice {

void MuteRecorder::Describe(Type<MuteRecorder>& type) {
    type.Field("muteBool", &MuteRecorder::muteBool);
}

void MuteRecorder::OnStart() {
    recorder = GetComponent<Recorder>();
    RoomEvents::OnRoomLoaded().Subscribe(this, &MuteRecorder::StartRecorder);
    if (muteBool) muteBool->onValueChanged.Subscribe(this, &MuteRecorder::MuteBool_onValueChanged);
    Apply();
}

void MuteRecorder::MuteBool_onValueChanged(bool) {
    Apply();
}

void MuteRecorder::StartRecorder(const std::string&) {
    Apply();
}

void MuteRecorder::Apply() {
    // Without a recorder or a switch, transmission stays as it was.
    if (recorder && muteBool) recorder->TransmitEnabled = !muteBool->Value();
}

void SwitchToGlobalZone::Describe(Type<SwitchToGlobalZone>& type) {
    type.Field("recorder", &SwitchToGlobalZone::recorder);
    type.Field("useGlobalChat", &SwitchToGlobalZone::useGlobalChat);
    type.Field("globalInterestGroup", &SwitchToGlobalZone::globalInterestGroup);
    type.Field("originalInterestGroup", &SwitchToGlobalZone::originalInterestGroup);
}

void SwitchToGlobalZone::OnStart() {
    if (useGlobalChat) useGlobalChat->onValueChanged.Subscribe(this, &SwitchToGlobalZone::UseGlobalChat);
}

Task<> SwitchToGlobalZone::UseGlobalChat(bool value) {
    const Ref<SwitchToGlobalZone> self(this);
    // Waits once for a second if recording is not enabled yet, then goes on either way; both
    // references are tested again because they may be gone by then.
    if (recorder && !recorder->recordingEnabled) co_await Seconds(1);
    if (!self || !self->recorder) co_return;
    if (value) {
        Log::Info(self, "[SwitchToGlobalZone] Switch Recorder to global interest group: {}", self->globalInterestGroup);
        // Saved before it is overwritten: a recorder in group 7 goes to the global group and later
        // returns to 7.
        self->originalInterestGroup = self->recorder->InterestGroup;
        self->recorder->InterestGroup = self->globalInterestGroup;
    } else {
        Log::Info(self, "[SwitchToGlobalZone] Switch Recorder to original interest group: {}",
                  self->originalInterestGroup);
        self->recorder->InterestGroup = self->originalInterestGroup;
    }
}

}  // namespace Orvane::Voice
