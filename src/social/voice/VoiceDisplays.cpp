/*
 * Shows voice state on screen: the microphone and mute icons of a player row, a sprite for a
 * playing voice, and the visibility of the mute button. The local microphone row follows the
 * shared mute switch through a subscription and colours its icon from the recorder's peak level
 * every frame. A row for another player drops that link and changes only when its owner calls
 * OnMuteChanged. The sprite reads the speaker every frame instead of listening for events.
 */
#include "social/voice/VoiceDisplays.h"

#include "engine/scene/Search.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/Speaker.h"
#include "engine/voice/VoiceConnection.h"
#include "rooms/lifecycle/SessionConnectionManager.h"

namespace Orvane::Voice {

void MicrophoneDisplay::Describe(Type<MicrophoneDisplay>& type) {
    type.Field("muteBool", &MicrophoneDisplay::muteBool);
    type.Field("muteIcon", &MicrophoneDisplay::muteIcon);
    type.Field("microphoneIcon", &MicrophoneDisplay::microphoneIcon);
    type.Field("activeText", &MicrophoneDisplay::activeText);
    type.Field("inactiveText", &MicrophoneDisplay::inactiveText);
    type.Field("idleColor", &MicrophoneDisplay::idleColor);
    type.Field("activeColor", &MicrophoneDisplay::activeColor);
    type.Field("errorColor", &MicrophoneDisplay::errorColor);
    type.Field("muteColor", &MicrophoneDisplay::muteColor);
    type.Field("activationLevel", &MicrophoneDisplay::activationLevel)
        .Tooltip("Volume level to switch to active color");
    type.Field("isLocalMic", &MicrophoneDisplay::isLocalMic);
    type.Operation("DontUpdateFromMuteBoolVar", &MicrophoneDisplay::DontUpdateFromMuteBoolVar);
}

void MicrophoneDisplay::OnStart() {
    if (isLocalMic && muteBool) muteBool->onValueChanged.Subscribe(this, &MicrophoneDisplay::OnMuteChanged);
    label = GetComponentInChildren<ui::Text>(Inactive::Include);
    if (muteIcon)
        if (const Ref<ui::Image> tinted = muteIcon->GetComponentInChildren<ui::Image>(Inactive::Include))
            tinted->SetColor(muteColor);
    // Another player's row shows that player's state, which its row sets; this device's switch must not overwrite it
    // when the row is first shown.
    if (isLocalMic) return Init();
    if (label) label->SetText(activeText);
}

void MicrophoneDisplay::Init() {
    if (label) label->SetText(activeText);
    // A missing switch counts as not muted.
    OnMuteChanged(muteBool && muteBool->Value());
}

void MicrophoneDisplay::OnMuteChanged(bool muted) {
    isMuted = muted;
    if (muteIcon) muteIcon->Owner().SetActive(muted);
    if (microphoneIcon) microphoneIcon->Owner().SetActive(!muted);
    if (label) label->SetText(muted ? inactiveText : activeText);
    // Set without notification, so that following the mute state does not trigger the toggle's own
    // change handlers.
    if (const Ref<ui::Toggle> toggle = GetComponent<ui::Toggle>()) toggle->SetIsOnWithoutNotify(muted);
}

void MicrophoneDisplay::OnFrame() {
    if (isLocalMic) UpdateDisplay();
}

void MicrophoneDisplay::UpdateDisplay() {
    if (isMuted || !SessionConnectionManager::IsConnectedToServer()) return;
    // Looked up again on each frame until one is found, then kept; meanwhile the icon has the
    // error colour.
    if (!recorder) recorder = GetLocalRecorder();
    if (!microphoneIcon) return;
    if (!recorder) return microphoneIcon->SetColor(errorColor);
    // The comparison is strict: with the default level of 0.1, a peak of exactly 0.1 still shows
    // the idle colour.
    microphoneIcon->SetColor(recorder->LevelMeter().CurrentPeakAmp() > activationLevel ? activeColor : idleColor);
}

Ref<Recorder> MicrophoneDisplay::GetLocalRecorder() const {
    const Ref<VoiceConnection> connection = FindFirst<VoiceConnection>(Inactive::Include);
    return connection ? connection->PrimaryRecorder() : nullptr;
}

// Works before and after OnStart: clearing isLocalMic keeps a later OnStart from subscribing, and
// the call below removes a subscription already made.
void MicrophoneDisplay::DontUpdateFromMuteBoolVar() {
    isLocalMic = false;
    if (muteBool) muteBool->onValueChanged.Unsubscribe(this, &MicrophoneDisplay::OnMuteChanged);
}

void OrvaneVoiceVisualizer::Describe(Type<OrvaneVoiceVisualizer>& type) {
    type.Field("sprites", &OrvaneVoiceVisualizer::sprites);
    type.Field("spriteRenderer", &OrvaneVoiceVisualizer::spriteRenderer);
    type.Field("speaker", &OrvaneVoiceVisualizer::speaker);
}

void OrvaneVoiceVisualizer::OnCreate() {
    if (!speaker) speaker = GetComponentInParent<Speaker>(Inactive::Include);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void OrvaneVoiceVisualizer::UpdateSpriteOnSpriteRenderer() {
    // Only 0 or 1, so just the first and last sprites are ever chosen here.
    MicVolume = speaker && speaker->IsPlaying() ? 1.f : 0.f;
    if (!spriteRenderer || sprites.empty()) return;
    spriteRenderer->sprite = GetSpriteByNormalizedVolume(MicVolume);
    // OnCreate hid the renderer; it is shown only once it has a sprite.
    spriteRenderer->SetEnabled(true);
}

// With four sprites the limits are 0.25, 0.5, 0.75 and 1, so a volume of 0.3 gives the second.
// Anything above 1 falls through to the last.
Shared<Texture> OrvaneVoiceVisualizer::GetSpriteByNormalizedVolume(float volume) const {
    const auto count = float(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i)
        if (volume <= float(i + 1) / count) return sprites[i];
    return sprites.empty() ? nullptr : sprites.back();
}

void MuteButtonVisibilityController::Describe(Type<MuteButtonVisibilityController>& type) {
    type.Field("visibleRoot", &MuteButtonVisibilityController::visibleRoot);
    type.Field("isVisibleAtStart", &MuteButtonVisibilityController::isVisibleAtStart);
    type.Operation("SetVisibility", &MuteButtonVisibilityController::SetVisibility);
}

// OnStart also calls this with isVisibleAtStart, which overrides any visibility set before the
// start.
void MuteButtonVisibilityController::SetVisibility(bool visible) {
    if (visibleRoot) visibleRoot->SetActive(visible);
}

}  // namespace Orvane::Voice
