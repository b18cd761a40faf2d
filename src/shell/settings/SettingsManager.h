#pragma once

#include "engine/voice/Recorder.h"
#include "shell/Collaborators.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Orvane {

/// The settings panel: microphone, eight volumes and the render scale, stored in the preferences and applied when
/// the panel starts, so they hold in every scene that has it.
///
/// Volumes are stored in dB; the sliders and the defaults are linear gains, 1 being full level.
class SettingsManager : public Component {
public:
    static void Describe(Type<SettingsManager>& type);

    static constexpr const char* MICROPHONE_NAME = "MicrophoneName";
    static constexpr const char* MICROPHONE_ID = "MicrophoneId";
    static constexpr const char* RENDER_DISTANCE = "RenderDistance";
    static constexpr std::array<const char*, 8> VOLUME_KEYS{"MasterVolume",     "VoiceVolume",   "SpatialVolume",
                                                            "NonSpatialVolume", "AmbientVolume", "SFXVolume",
                                                            "MusicVolume",      "UXVolume"};
    static constexpr float minRenderScale = 0.5f, maxRenderScale = 2.f;  ///< Factors.

    static float ToDecibels(float gain) { return 20 * std::log10(gain); }
    static float ToGain(float decibels) { return std::pow(10.f, decibels / 20); }

    void GeneralSettingsButton() { ShowTab(GeneralSettingsTabObj); }
    void AudioSettingsTabButton();
    void VideoSettingsButton() { ShowTab(VideoSettingsTabObj); }
    void DebugTabButton();
    /// Shows the panel at its help page, or at its general page, from elsewhere, such as the start room's menu.
    void OpenHelp();
    void OpenGeneral();
    void HelpButton();
    void TabButton(Ref<ui::Image> buttonImage);

    void OnMasterVolumeChanged(float position) { OnVolumeChanged(0, position); }
    void OnVoiceVolumeChanged(float position) { OnVolumeChanged(1, position); }
    void OnSpatialVolumeChanged(float position) { OnVolumeChanged(2, position); }
    void OnNonSpatialVolumeChanged(float position) { OnVolumeChanged(3, position); }
    void OnAmbientVolumeChanged(float position) { OnVolumeChanged(4, position); }
    void OnSfxVolumeChanged(float position) { OnVolumeChanged(5, position); }
    void OnMusicVolumeChanged(float position) { OnVolumeChanged(6, position); }
    void OnUiVolumeChanged(float position) { OnVolumeChanged(7, position); }
    void OnDefaultVolumeButton();
    void OnRenderScaleButton(float difference);
    void LoadPlayerSettings();
    void PopulateAudioSettingsTab();
    void OnMicToggleValueChanged(ui::Toggle& toggle);

    Ref<ui::Slider> masterVolumeSlider, voiceVolumeSlider, spatialVolumeSlider, nonspatialVolumeSlider;
    Ref<ui::Slider> ambientVolumeSlider, sfxVolumeSlider, musicVolumeSlider, uiVolumeSlider;
    /// Factors, 0..1.
    float masterVolumeDefault = 1, voiceVolumeDefault = 1, spatialVolumeDefault = 1, nonspatialVolumeDefault = 1;
    /// Factors, 0..1.
    float ambientVolumeDefault = 1, sfxVolumeDefault = 1, musicVolumeDefault = 1, uiVolumeDefault = 1;
    std::string volumeTooltip;
    Ref<ui::Button> defaultVolumeButton;

    float renderScaling = 1;    ///< Factor of the window's pixels that are drawn.
    float scalingStep = 0.05f;  ///< Of the render scale, per press.
    Ref<ui::Text> renderScalingText;
    Ref<ui::Button> renderButtonHigher, renderButtonLower;

    Ref<SceneObject> MicToggleParentObj;
    Shared<Template> MicTogglePrefabObj;
    std::vector<Ref<ui::Toggle>> AllMicToggleObjs;

    Ref<SceneObject> GeneralSettingsTabObj, AudioSettingsTabObj, VideoSettingsTabObj, DebugTabObj;
    Ref<SceneObject> HelpDesktop, HelpVR;
    Ref<ui::Image> PreviousButtonImage;
    Ref<ui::Text> DebugText;  ///< The latest log lines: errors in red, warnings in yellow.
    int debugLines = 14;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnQuit() override;
    Routine StartUp();

    void ShowTab(const Ref<SceneObject>& tab);
    void LoadMicrophoneSettings();
    void LoadVolumeSettings();
    void LoadVideoSettings();
    void ShowRenderScale(float percent);
    /// For the channel at `channel` in the order of `VOLUME_KEYS`.
    void OnVolumeChanged(int channel, float position);
    /// In the hint of the channel's slider, when it has a `Tooltip`.
    void ShowLevel(int channel, float level);
    Ref<ui::Slider> SliderOf(int channel) const;
    float DefaultOf(int channel) const;
    void AssignActiveMicrophone(const std::string& device);
    std::vector<std::string> Microphones() const;
    Ref<Recorder> LocalRecorder();

    void OnLogEntry(const LogEntry& entry);
    void ShowLog();

    Ref<Recorder> localRecorder;
    std::vector<std::pair<Ref<ui::Slider>, SubscriptionId>> sliderSubscriptions;
};

}  // namespace Orvane
