/*
 * Applies the stored microphone, volumes and render scale when the panel starts, and writes a
 * setting back when the player changes it. Volumes run by channel number: one index picks the
 * mixer key, the slider, the default and the change handler, so those lists must keep the same
 * order. ShowTab makes the pages exclusive, while TabButton separately tracks which tab button
 * counts as pressed. The recorder is looked up on demand, because there is nothing to switch until
 * a voice connection provides one. Sliders and toggles are filled without notification, so loading
 * does not write the preferences again.
 */
#include "shell/settings/SettingsManager.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/Microphones.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/voice/VoiceConnection.h"
#include "engine/xr/Xr.h"
#include "shell/widgets/Widgets.h"

namespace Orvane {

namespace {

Graphics& Renderer() {
    return Service<Graphics>();
}

}  // namespace

// Members that the code fills while running, such as renderScaling, volumeTooltip and
// AllMicToggleObjs, are not registered here.
void SettingsManager::Describe(Type<SettingsManager>& type) {
    type.Field("masterVolumeSlider", &SettingsManager::masterVolumeSlider);
    type.Field("voiceVolumeSlider", &SettingsManager::voiceVolumeSlider);
    type.Field("spatialVolumeSlider", &SettingsManager::spatialVolumeSlider);
    type.Field("nonspatialVolumeSlider", &SettingsManager::nonspatialVolumeSlider);
    type.Field("ambientVolumeSlider", &SettingsManager::ambientVolumeSlider);
    type.Field("sfxVolumeSlider", &SettingsManager::sfxVolumeSlider);
    type.Field("musicVolumeSlider", &SettingsManager::musicVolumeSlider);
    type.Field("uiVolumeSlider", &SettingsManager::uiVolumeSlider);
    type.Field("masterVolumeDefault", &SettingsManager::masterVolumeDefault);
    type.Field("voiceVolumeDefault", &SettingsManager::voiceVolumeDefault);
    type.Field("spatialVolumeDefault", &SettingsManager::spatialVolumeDefault);
    type.Field("nonspatialVolumeDefault", &SettingsManager::nonspatialVolumeDefault);
    type.Field("ambientVolumeDefault", &SettingsManager::ambientVolumeDefault);
    type.Field("sfxVolumeDefault", &SettingsManager::sfxVolumeDefault);
    type.Field("musicVolumeDefault", &SettingsManager::musicVolumeDefault);
    type.Field("uiVolumeDefault", &SettingsManager::uiVolumeDefault);
    type.Field("defaultVolumeButton", &SettingsManager::defaultVolumeButton);
    type.Field("scalingStep", &SettingsManager::scalingStep);
    type.Field("renderScalingText", &SettingsManager::renderScalingText);
    type.Field("renderButtonHigher", &SettingsManager::renderButtonHigher);
    type.Field("renderButtonLower", &SettingsManager::renderButtonLower);
    type.Field("MicToggleParentObj", &SettingsManager::MicToggleParentObj);
    type.Field("MicTogglePrefabObj", &SettingsManager::MicTogglePrefabObj);
    type.Field("GeneralSettingsTabObj", &SettingsManager::GeneralSettingsTabObj);
    type.Field("AudioSettingsTabObj", &SettingsManager::AudioSettingsTabObj);
    type.Field("VideoSettingsTabObj", &SettingsManager::VideoSettingsTabObj);
    type.Field("DebugTabObj", &SettingsManager::DebugTabObj);
    type.Field("HelpDesktop", &SettingsManager::HelpDesktop);
    type.Field("HelpVR", &SettingsManager::HelpVR);
    type.Field("PreviousButtonImage", &SettingsManager::PreviousButtonImage);
    type.Field("DebugText", &SettingsManager::DebugText);
    type.Field("debugLines", &SettingsManager::debugLines);
    type.Operation("GeneralSettingsButton", &SettingsManager::GeneralSettingsButton);
    type.Operation("AudioSettingsTabButton", &SettingsManager::AudioSettingsTabButton);
    type.Operation("VideoSettingsButton", &SettingsManager::VideoSettingsButton);
    type.Operation("DebugTabButton", &SettingsManager::DebugTabButton);
    type.Operation("HelpButton", &SettingsManager::HelpButton);
    type.Operation("OpenHelp", &SettingsManager::OpenHelp);
    type.Operation("OpenGeneral", &SettingsManager::OpenGeneral);
    type.Operation("TabButton", &SettingsManager::TabButton);
    type.Operation("OnDefaultVolumeButton", &SettingsManager::OnDefaultVolumeButton);
    type.Operation("OnRenderScaleButton", &SettingsManager::OnRenderScaleButton);
}

void SettingsManager::OnStart() {
    Service<Log>().OnEntry.Subscribe(this, &SettingsManager::OnLogEntry);
    StartRoutine(StartUp());
}

void SettingsManager::OnLogEntry(const LogEntry& /*entry*/) {
    // While the debug page is hidden the text is left stale, which saves rebuilding it for each
    // entry; DebugTabButton rebuilds it from the log's own list on opening.
    if (DebugTabObj && DebugTabObj->ActiveInHierarchy()) ShowLog();
}

void SettingsManager::DebugTabButton() {
    ShowTab(DebugTabObj);
    ShowLog();
}

void SettingsManager::ShowLog() {
    if (!DebugText) return;
    // The engine keeps the latest lines, also those from before this panel was first shown.
    const auto& recent = Service<Log>().Recent();
    // With 20 entries and debugLines at 14 this starts at the seventh entry. The size is compared
    // first because stepping back further than the list is long would leave its range.
    const auto first = recent.size() > std::size_t(debugLines) ? recent.end() - debugLines : recent.begin();
    std::string text;
    for (auto entry = first; entry != recent.end(); ++entry) {
        const std::string line = entry->level == LogLevel::Error ? fmt::format("<color=red>{}</color>", entry->text)
                                 : entry->level == LogLevel::Warning
                                     ? fmt::format("<color=yellow>{}</color>", entry->text)
                                     : entry->text;
        // The break goes before a line and not after it, so the text does not end in an empty row.
        text += (text.empty() ? "" : "<br>") + line;
    }
    DebugText->SetText(text);
}

Routine SettingsManager::StartUp() {
    LoadPlayerSettings();
    using Handler = void (SettingsManager::*)(float);
    // A slider reports only its position, so the channel has to be fixed by the method that is
    // subscribed. Entry n must be the handler that passes n to OnVolumeChanged.
    static constexpr std::array<Handler, 8> handlers{
        &SettingsManager::OnMasterVolumeChanged,  &SettingsManager::OnVoiceVolumeChanged,
        &SettingsManager::OnSpatialVolumeChanged, &SettingsManager::OnNonSpatialVolumeChanged,
        &SettingsManager::OnAmbientVolumeChanged, &SettingsManager::OnSfxVolumeChanged,
        &SettingsManager::OnMusicVolumeChanged,   &SettingsManager::OnUiVolumeChanged};
    for (int channel = 0; channel < 8; ++channel) {
        // The slider is kept beside its subscription id, so that OnDestroy can remove exactly this
        // subscription. A channel without a slider still has its volume loaded and applied.
        if (const auto slider = SliderOf(channel))
            sliderSubscriptions.emplace_back(slider, slider->OnValueChanged.Subscribe(this, handlers[channel]));
    }
    if (defaultVolumeButton) defaultVolumeButton->OnClick.Subscribe(this, &SettingsManager::OnDefaultVolumeButton);
    // The step is read at the press and not at subscription, so a later change of scalingStep
    // takes effect.
    if (renderButtonHigher) renderButtonHigher->OnClick.Subscribe(this, [this] { OnRenderScaleButton(scalingStep); });
    if (renderButtonLower) renderButtonLower->OnClick.Subscribe(this, [this] { OnRenderScaleButton(-scalingStep); });
    co_await NextFrame();
    HelpButton();
    // Handing the current image back to TabButton enables its button and then disables it, which
    // leaves the initial tab marked as chosen.
    TabButton(PreviousButtonImage);
}

void SettingsManager::OnDestroy() {
    for (const auto& [slider, id] : sliderSubscriptions) {
        // A slider may be gone before the panel is, hence the check.
        if (slider) slider->OnValueChanged.Unsubscribe(id);
    }
    if (defaultVolumeButton) defaultVolumeButton->OnClick.UnsubscribeAll(this);
}

// The scale belongs to the whole program, not to this panel; the stored percent is applied again at the next start.
void SettingsManager::OnQuit() {
    Renderer().SetRenderScale(1);
}

// Hiding comes first because the wanted page is itself in the list. A null tab leaves all the
// pages hidden.
void SettingsManager::ShowTab(const Ref<SceneObject>& tab) {
    for (const auto& each :
         {GeneralSettingsTabObj, AudioSettingsTabObj, VideoSettingsTabObj, DebugTabObj, HelpDesktop, HelpVR}) {
        if (each) each->SetActive(false);
    }
    if (tab) tab->SetActive(true);
}

void SettingsManager::AudioSettingsTabButton() {
    ShowTab(AudioSettingsTabObj);
    // The rows are rebuilt at each opening, so the list follows devices that were plugged in or
    // removed since, and a recorder that was missing at the start gets the stored microphone now.
    PopulateAudioSettingsTab();
}

void SettingsManager::OpenHelp() {
    Owner().SetActive(true);
    // The tab button is found by its object's name, so renaming that object in the scene breaks
    // the highlight. The help page opens even when the button is not found.
    if (const Ref<SceneObject> tab = Owner().FindDescendant("Help tab")) TabButton(tab->GetComponent<ui::Image>());
    HelpButton();
}

void SettingsManager::OpenGeneral() {
    Owner().SetActive(true);
    if (const Ref<SceneObject> tab = Owner().FindDescendant("General tab")) TabButton(tab->GetComponent<ui::Image>());
    GeneralSettingsButton();
}

void SettingsManager::HelpButton() {
    // The choice is made at each call, so the page follows whether XR is active at that moment.
    ShowTab(Xr::IsActive() ? HelpVR : HelpDesktop);
}

// Marks the chosen tab by making its button not interactable, which also keeps it from being
// pressed again. The previous button is released first; in the other order, choosing the same tab
// twice would leave it enabled.
void SettingsManager::TabButton(Ref<ui::Image> buttonImage) {
    if (PreviousButtonImage) {
        if (const auto previous = PreviousButtonImage->GetComponent<ui::Selectable>()) previous->SetInteractable(true);
        if (buttonImage) {
            if (const auto chosen = buttonImage->GetComponent<ui::Selectable>()) chosen->SetInteractable(false);
        }
    }
    PreviousButtonImage = buttonImage;
}

void SettingsManager::LoadPlayerSettings() {
    LoadMicrophoneSettings();
    LoadVolumeSettings();
    LoadVideoSettings();
}

// Takes a linear gain and passes decibels on to the mixer, the preferences and the hint. A
// position of 0.5 gives 20 * log10(0.5), about -6.0 dB; a position of 0 gives minus infinity,
// which is stored like any other level and turns back into a gain of 0 on loading.
void SettingsManager::OnVolumeChanged(int channel, float position) {
    const float level = ToDecibels(position);
    // One string serves as both the mixer's parameter name and the preference key, so renaming it
    // in one place loses the other.
    Audio::Mixer()->SetDecibels(VOLUME_KEYS[channel], level);
    Preferences::SetFloat(VOLUME_KEYS[channel], level);
    Preferences::Save();
    volumeTooltip = fmt::format("{:.1f}", level);
    ShowLevel(channel, level);
}

void SettingsManager::ShowLevel(int channel, float level) {
    const auto slider = SliderOf(channel);
    if (const auto tooltip = slider ? slider->GetComponent<Tooltip>() : nullptr)
        tooltip->ChangeTooltipText(std::isinf(level) ? "-∞ dB" : fmt::format("{:.1f} dB", level));
}

void SettingsManager::LoadVolumeSettings() {
    for (int channel = 0; channel < 8; ++channel) {
        const char* key = VOLUME_KEYS[channel];
        // The two sources differ in unit: the preference already holds decibels, while the default
        // is a gain and has to be converted. The default is applied but not stored, so a changed
        // default still reaches players who have not touched this volume.
        const float level = Preferences::Has(key) ? Preferences::GetFloat(key) : ToDecibels(DefaultOf(channel));
        Audio::Mixer()->SetDecibels(key, level);
        // A stored -20 dB puts the slider at 10^(-20 / 20) = 0.1. A notification here would run
        // OnVolumeChanged and save the value that was just read.
        if (const auto slider = SliderOf(channel)) slider->SetValueWithoutNotify(ToGain(level));
        ShowLevel(channel, level);
    }
}

void SettingsManager::OnDefaultVolumeButton() {
    for (int channel = 0; channel < 8; ++channel) {
        // Called directly and not through the slider, so a channel without one is reset too. The
        // slider is then moved silently, or the same level would be applied and saved twice.
        OnVolumeChanged(channel, DefaultOf(channel));
        if (const auto slider = SliderOf(channel)) slider->SetValueWithoutNotify(DefaultOf(channel));
    }
}

Ref<ui::Slider> SettingsManager::SliderOf(int channel) const {
    const std::array sliders{masterVolumeSlider,  voiceVolumeSlider, spatialVolumeSlider, nonspatialVolumeSlider,
                             ambientVolumeSlider, sfxVolumeSlider,   musicVolumeSlider,   uiVolumeSlider};
    // The checked access throws for a channel outside 0 to 7 instead of reading past the array.
    return sliders.at(channel);
}

float SettingsManager::DefaultOf(int channel) const {
    const std::array defaults{masterVolumeDefault,  voiceVolumeDefault, spatialVolumeDefault, nonspatialVolumeDefault,
                              ambientVolumeDefault, sfxVolumeDefault,   musicVolumeDefault,   uiVolumeDefault};
    return defaults.at(channel);
}

void SettingsManager::LoadVideoSettings() {
    const int percent = Preferences::GetInt(RENDER_DISTANCE, 100);
    Renderer().SetRenderScale(percent / 100.f);
    // Read back from the renderer, so the buttons step from the scale actually in force. The text
    // shows the stored percent.
    renderScaling = Renderer().RenderScale();
    ShowRenderScale(static_cast<float>(percent));
}

void SettingsManager::ShowRenderScale(float percent) {
    if (renderScalingText) renderScalingText->SetText(fmt::format("{}%", static_cast<int>(std::nearbyint(percent))));
}

void SettingsManager::OnRenderScaleButton(float difference) {
    // Clamping before use keeps the panel, the renderer and the preference in agreement at the
    // limits: 1.98 plus 0.05 becomes 2, shown and stored as 200.
    renderScaling = Clamp(renderScaling + difference, minRenderScale, maxRenderScale);
    Renderer().SetRenderScale(renderScaling);
    // Rounding to the even neighbour, so 0.5 steps land where they are expected.
    const int percent = static_cast<int>(std::nearbyint(renderScaling * 100));
    ShowRenderScale(static_cast<float>(percent));
    Preferences::SetInt(RENDER_DISTANCE, percent);
    Preferences::Save();
}

Ref<Recorder> SettingsManager::LocalRecorder() {
    // A recorder once found is reused. As long as there is none, each call searches again, so a
    // voice connection that appears later is picked up.
    if (localRecorder) return localRecorder;
    if (const auto connection = FindFirst<VoiceConnection>(Inactive::Include))
        localRecorder = connection->PrimaryRecorder();
    return localRecorder;
}

// The recorder hears the engine's microphones, so theirs is the list to offer.
std::vector<std::string> SettingsManager::Microphones() const {
    return engine::Microphones::Names();
}

void SettingsManager::PopulateAudioSettingsTab() {
    for (const auto& toggle : AllMicToggleObjs) {
        if (toggle) toggle->Owner().Destroy();
    }
    // Emptied before the early returns below, so that no references to destroyed rows remain when
    // there is no recorder.
    AllMicToggleObjs.clear();
    const std::string stored = Preferences::GetString(MICROPHONE_NAME);
    if (!LocalRecorder()) {
        Log::Error("No recorder found");
        return;
    }
    if (!MicTogglePrefabObj || !MicToggleParentObj) return;
    const auto group = MicToggleParentObj->GetComponent<ui::ToggleGroup>();
    for (const std::string& device : Microphones()) {
        const auto row = Instantiate(MicTogglePrefabObj, {.parent = MicToggleParentObj});
        row->SetLocalScale(Vec3::one);
        // The label is more than decoration: OnMicToggleValueChanged reads the device name back
        // from it, so it must hold the name unaltered.
        if (const auto label = row->GetComponentInChildren<ui::Text>(Inactive::Include)) label->SetText(device);
        const auto toggle = row->GetComponentInChildren<ui::Toggle>(Inactive::Include);
        if (!toggle) continue;
        toggle->SetGroup(group);
        // Set silently and before subscribing, so that building the list does not count as a
        // choice by the player.
        toggle->SetIsOnWithoutNotify(device == stored);
        toggle->OnValueChanged.Subscribe(this, [this, raw = toggle.Get()](bool) { OnMicToggleValueChanged(*raw); });
        AllMicToggleObjs.push_back(toggle);
    }
    LoadMicrophoneSettings();
}

void SettingsManager::OnMicToggleValueChanged(ui::Toggle& toggle) {
    // Within a group, choosing one toggle switches another off, and that one reports a change as
    // well. Only the one switched on carries the choice.
    if (!toggle.IsOn()) return;
    if (!LocalRecorder()) {
        Log::Warning("Could no find local player object!");
        return;
    }
    const auto label = toggle.GetComponentInChildren<ui::Text>(Inactive::Include);
    const std::string name = label ? label->GetText() : "";
    const auto devices = Microphones();
    const auto found = std::ranges::find(devices, name);
    if (found == devices.end()) return;
    Preferences::SetString(MICROPHONE_NAME, *found);
    // The index is the place in the present list, so the third device is stored as 2. Loading goes
    // by name, since places shift as devices come and go.
    Preferences::SetInt(MICROPHONE_ID, static_cast<int>(found - devices.begin()));
    Preferences::Save();
    LoadMicrophoneSettings();
}

void SettingsManager::LoadMicrophoneSettings() {
    const std::string stored = Preferences::GetString(MICROPHONE_NAME);
    if (!LocalRecorder()) return;
    const auto devices = Microphones();
    // When the stored device is absent, the recorder keeps the microphone it has and the
    // preference stays, so the choice applies again once the device is back and the settings are
    // loaded.
    if (std::ranges::find(devices, stored) != devices.end()) AssignActiveMicrophone(stored);
}

void SettingsManager::AssignActiveMicrophone(const std::string& device) {
    Log::Info("Switching microphone to: {}", device);
    // Uses the field without a check: the caller must have had a recorder from LocalRecorder
    // first, as LoadMicrophoneSettings does.
    localRecorder->SetMicrophone(device);
}

}  // namespace Orvane
