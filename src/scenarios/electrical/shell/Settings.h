#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/ui/graphics/Text.h"
#include "scenarios/electrical/Prelude.h"

namespace engine::ui {
class Dropdown;
}
namespace Tavorin {
class FlightCameraController;
}

namespace Electrical {

/// The workshop's own settings: four volumes in percent (100 is 0 dB on its mixer), the render scale and three
/// values of the desktop flight camera. Each change is stored at once. Its keys ("masterVolume" ...) are its own:
/// the host keeps its volumes under other keys, in decibels.
class SettingsManager : public Component {
public:
    struct DefaultSettings {
        static void Describe(Type<DefaultSettings>& type);

        float masterVolume = 100, backgroundVolume = 100, foregroundVolume = 100, voiceVolume = 100;  ///< %.
        float renderScale = 1, flightSpeed = 0.8f, flightBreaking = -1, flightAcceleration = 3;
    };

    static void Describe(Type<SettingsManager>& type);

    /// 80 × log10(v / 10) − 80 for a positive percentage, else −80: 100 gives 0 dB, 150 about +14.09 dB.
    static float ToMixerLevel(float percent);

    // A raise that would reach 160 % or more is refused; a reduction stops at 0.
    void IncreaseMasterVolume(float add) { Increase(masterVolume, add, "masterVolume"); }
    void ReduceMasterVolume(float subtract) { Reduce(masterVolume, subtract, "masterVolume"); }
    void IncreaseBackgroundVolume(float add) { Increase(backgroundVolume, add, "backgroundVolume"); }
    void ReduceBackgroundVolume(float subtract) { Reduce(backgroundVolume, subtract, "backgroundVolume"); }
    void IncreaseForegroundVolume(float add) { Increase(foregroundVolume, add, "foregroundVolume"); }
    void ReduceForegroundVolume(float subtract) { Reduce(foregroundVolume, subtract, "foregroundVolume"); }
    void IncreaseVoiceVolume(float add) { Increase(voiceVolume, add, "voiceVolume"); }
    void ReduceVoiceVolume(float subtract) { Reduce(voiceVolume, subtract, "voiceVolume"); }
    void ChangeRenderScaling(float difference);
    void ChangeFlightSpeed(float difference);
    void ChangeFlightBreaking(float difference);
    void ChangeFlightAcceleration(float difference);

    std::string GetMasterVolume() const { return Percent(masterVolume); }
    std::string GetBackgroundVolume() const { return Percent(backgroundVolume); }
    std::string GetForegroundVolume() const { return Percent(foregroundVolume); }
    std::string GetVoiceVolume() const { return Percent(voiceVolume); }
    std::string GetRenderScale() const { return FormatFixed(renderScale, 1); }
    std::string GetFlightSpeed() const { return FormatFixed(flightSpeed, 2); }
    std::string GetFlightBreaking() const { return FormatFixed(-flightBreaking, 2); }
    std::string GetFlightAcceleration() const { return FormatFixed(flightAcceleration, 2); }

    void LoadSettings();
    void ResetToDefault();
    void ApplySettings();
    void SaveAllSettings();

    float masterVolume = 100, backgroundVolume = 100, foregroundVolume = 100, voiceVolume = 100;  ///< %.
    float renderScale = 1, flightSpeed = 0.8f, flightBreaking = -1, flightAcceleration = 3;
    Ref<Tavorin::FlightCameraController> flightCameraController;
    Shared<AudioMixer> mixer;
    DefaultSettings defaultSettings;

private:
    void OnStart() override;
    void Increase(float& volume, float add, std::string_view key);
    void Reduce(float& volume, float subtract, std::string_view key);
    void ApplyVolumes();
    static std::string Percent(float value) { return FormatFixed(value, 0) + " %"; }
};

/// One row of the settings menu: which value its button changes, by how much, and the text that shows it.
class SettingsAgent : public Component {
public:
    enum class SettingsOption : std::int32_t {
        MasterVolume,
        BackgroundVolume,
        ForegroundVolume,
        VoiceVolume,
        RenderScale,
        FlightSpeed,
        FlightBreaking,
        FlightAcceleration
    };

    static void Describe(Type<SettingsAgent>& type);

    void ChangeValue();
    void UpdateValueText();

    SettingsOption settingsOption = SettingsOption::MasterVolume;
    float valueChange = 10;  ///< Its sign gives the direction.
    Ref<ui::Text> valueText;
    Ref<SettingsManager> settingsManager;

private:
    void OnStart() override;
};

/// The difficulty of the star-delta wiring exercise: chosen in a dropdown, stored at once, in force from
/// `UpdateDifficultyMode` or the next start of the scene. `OnActiveModeChanged` tells the scene when another mode
/// comes into force at run time, so that what it shows of the earlier one can go.
class DifficultyManager : public Component {
public:
    static constexpr std::string_view key = "SternDreieckAnlauf_DifficultyMode";

    static void Describe(Type<DifficultyManager>& type);

    void SelectDifficultyMode(int difficulty);
    void UpdateDifficultyMode();
    bool IsEasyModeActive() const { return _activeMode == 0; }
    int SelectedMode() const { return _selectedMode; }

    Ref<ui::Dropdown> DesktopDropdown, VRDropDown;
    SceneEvent<> OnActiveModeChanged;

private:
    void OnStart() override;
    void ShowInDropdowns(int mode);

    int _activeMode = 0, _selectedMode = 0;
};

}  // namespace Electrical
