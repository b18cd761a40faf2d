/*
 * Keeps the volumes, render scale and flight camera values as fields of SettingsManager, stores
 * them in Preferences and passes them to the mixer, Graphics and the camera. At start the manager
 * loads the stored values or, if none were saved, writes the defaults, and then applies them. A
 * SettingsAgent turns a button press into one call on the manager and then reads the value back as
 * text, so a value stopped at its limit is shown as it was kept. DifficultyManager works apart
 * from these two and separates the chosen mode from the mode in force.
 */
#include "scenarios/electrical/shell/Settings.h"

#include "engine/core/storage/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/ui/widgets/Dropdown.h"
#include "interaction/movement/FlightCameraController.h"

namespace Electrical {
namespace {

// Only the presence of this key is tested, not its text. SaveAllSettings writes it, so once a
// first start has stored the defaults, later starts load instead of resetting.
constexpr std::string_view savedMarker = "NewSettingsSaved";

}  // namespace

void SettingsManager::DefaultSettings::Describe(Type<DefaultSettings>& type) {
    type.Field("masterVolume", &DefaultSettings::masterVolume);
    type.Field("backgroundVolume", &DefaultSettings::backgroundVolume);
    type.Field("foregroundVolume", &DefaultSettings::foregroundVolume);
    type.Field("voiceVolume", &DefaultSettings::voiceVolume);
    type.Field("renderScale", &DefaultSettings::renderScale);
    type.Field("flightSpeed", &DefaultSettings::flightSpeed);
    type.Field("flightBreaking", &DefaultSettings::flightBreaking);
    type.Field("flightAcceleration", &DefaultSettings::flightAcceleration);
}

void SettingsManager::Describe(Type<SettingsManager>& type) {
    type.Field("flightCameraController", &SettingsManager::flightCameraController);
    type.Field("mixer", &SettingsManager::mixer).Required();
    type.Field("defaultSettings", &SettingsManager::defaultSettings);
    type.Operation("IncreaseMasterVolume", &SettingsManager::IncreaseMasterVolume);
    type.Operation("ReduceMasterVolume", &SettingsManager::ReduceMasterVolume);
    type.Operation("ResetToDefault", &SettingsManager::ResetToDefault);
    // Its rows read it at their start.
    type.Order(-1);
}

// The logarithm of zero is minus infinity, so zero and below take −80 directly. By the formula 10
// % gives the same −80 dB, and 50 % gives 80 × 0.699 − 80, about −24.1 dB.
float SettingsManager::ToMixerLevel(float percent) {
    return percent > 0 ? 80 * std::log10(percent / 10) - 80 : -80;
}

void SettingsManager::OnStart() {
    if (Preferences::Has(savedMarker)) {
        LoadSettings();
    } else {
        ResetToDefault();
    }
    // LoadSettings only fills the fields, so without this call the loaded values would reach
    // neither mixer, renderer nor camera. After ResetToDefault it merely sends the same values
    // again.
    ApplySettings();
}

void SettingsManager::LoadSettings() {
    masterVolume = Preferences::GetFloat("masterVolume");
    backgroundVolume = Preferences::GetFloat("backgroundVolume");
    foregroundVolume = Preferences::GetFloat("foregroundVolume");
    voiceVolume = Preferences::GetFloat("voiceVolume");
    renderScale = Preferences::GetFloat("renderScale");
    // Zero is not a value that ChangeRenderScaling can store, as its range starts at 0.1, so it is
    // read here as full scale.
    if (renderScale == 0) renderScale = 1;
    flightSpeed = Preferences::GetFloat("flightSpeed");
    flightBreaking = Preferences::GetFloat("flightBreaking");
    flightAcceleration = Preferences::GetFloat("flightAcceleration");
}

// Overwrites the current values and the stored ones, so the earlier settings cannot be recovered.
// The texts of the rows are not touched; each changes when its own UpdateValueText runs.
void SettingsManager::ResetToDefault() {
    const DefaultSettings& d = defaultSettings;
    masterVolume = d.masterVolume;
    backgroundVolume = d.backgroundVolume;
    foregroundVolume = d.foregroundVolume;
    voiceVolume = d.voiceVolume;
    renderScale = d.renderScale;
    flightSpeed = d.flightSpeed;
    flightBreaking = d.flightBreaking;
    flightAcceleration = d.flightAcceleration;
    SaveAllSettings();
    ApplySettings();
}

void SettingsManager::SaveAllSettings() {
    Preferences::SetString(savedMarker, "Save file generated or updated");
    // The keys must be spelled as in LoadSettings and in the calls that store a single value. A
    // key renamed in one place alone would lose that setting at the next start.
    Preferences::SetFloat("masterVolume", masterVolume);
    Preferences::SetFloat("backgroundVolume", backgroundVolume);
    Preferences::SetFloat("foregroundVolume", foregroundVolume);
    Preferences::SetFloat("voiceVolume", voiceVolume);
    Preferences::SetFloat("renderScale", renderScale);
    Preferences::SetFloat("flightSpeed", flightSpeed);
    Preferences::SetFloat("flightBreaking", flightBreaking);
    Preferences::SetFloat("flightAcceleration", flightAcceleration);
}

// Sends all four levels even if one changed, which lets Increase and Reduce share it without
// knowing the mixer's parameter names. The mixer is a required field and is used without a null
// test.
void SettingsManager::ApplyVolumes() {
    mixer->SetDecibels("MasterVolume", ToMixerLevel(masterVolume));
    mixer->SetDecibels("ForegroundVolume", ToMixerLevel(foregroundVolume));
    mixer->SetDecibels("BackgroundVolume", ToMixerLevel(backgroundVolume));
    mixer->SetDecibels("VoiceVolume", ToMixerLevel(voiceVolume));
}

void SettingsManager::ApplySettings() {
    ApplyVolumes();
    Service<Graphics>().SetRenderScale(renderScale);
    // The camera is optional: without one, the flight values are still kept and stored.
    if (flightCameraController) {
        flightCameraController->moveSpeed = flightSpeed;
        flightCameraController->smoothStop = flightBreaking;
        flightCameraController->smoothStart = flightAcceleration;
    }
}

// A step is taken whole or not at all: 140 + 10 gives 150, but 150 + 10 is not below 160, so 150
// stays. The value is stored and applied even then. `volume` refers to the manager's own field,
// and `key` must name that same setting.
void SettingsManager::Increase(float& volume, float add, std::string_view key) {
    if (volume + add < 160) volume += add;
    Preferences::SetFloat(key, volume);
    ApplyVolumes();
}

// Unlike a raise, a step that goes too far is cut to the limit: 5 − 10 ends at 0, which
// ToMixerLevel turns into −80 dB.
void SettingsManager::Reduce(float& volume, float subtract, std::string_view key) {
    volume = std::max(volume - subtract, 0.f);
    Preferences::SetFloat(key, volume);
    ApplyVolumes();
}

// The sum is clamped, so a step past a limit lands on it: 1.9 + 0.2 gives 2. The other Change
// methods work the same way with their own ranges.
void SettingsManager::ChangeRenderScaling(float difference) {
    renderScale = std::clamp(renderScale + difference, 0.1f, 2.f);
    Service<Graphics>().SetRenderScale(renderScale);
    Preferences::SetFloat("renderScale", renderScale);
}

void SettingsManager::ChangeFlightSpeed(float difference) {
    flightSpeed = std::clamp(flightSpeed + difference, 0.05f, 5.f);
    if (flightCameraController) flightCameraController->moveSpeed = flightSpeed;
    Preferences::SetFloat("flightSpeed", flightSpeed);
}

// The value stays negative, while GetFlightBreaking shows it with the sign turned. A difference of
// −0.5 takes −1 to −1.5 and the text from 1.00 to 1.50, so a row that raises the shown number
// needs a negative valueChange.
void SettingsManager::ChangeFlightBreaking(float difference) {
    flightBreaking = std::clamp(flightBreaking + difference, -10.f, -0.05f);
    if (flightCameraController) flightCameraController->smoothStop = flightBreaking;
    Preferences::SetFloat("flightBreaking", flightBreaking);
}

void SettingsManager::ChangeFlightAcceleration(float difference) {
    flightAcceleration = std::clamp(flightAcceleration + difference, 0.05f, 10.f);
    if (flightCameraController) flightCameraController->smoothStart = flightAcceleration;
    Preferences::SetFloat("flightAcceleration", flightAcceleration);
}

void SettingsAgent::Describe(Type<SettingsAgent>& type) {
    type.Field("settingsOption", &SettingsAgent::settingsOption);
    type.Field("valueChange", &SettingsAgent::valueChange);
    type.Field("valueText", &SettingsAgent::valueText);
    type.Field("settingsManager", &SettingsAgent::settingsManager);
    type.Operation("ChangeValue", &SettingsAgent::ChangeValue);
    type.Operation("UpdateValueText", &SettingsAgent::UpdateValueText);
}

// The text can be filled here because the manager's order of −1 puts its start, and so its
// loading, before that of the rows.
void SettingsAgent::OnStart() {
    FindIfUnset(settingsManager, LookIn::Scenes, Inactive::Include);
    UpdateValueText();
}

// The volume methods take an amount without a sign, so a valueChange of −10 becomes a reduction by
// 10. The other settings take the signed difference as it is. The text is refreshed last, so that
// it shows the outcome and not the requested step.
void SettingsAgent::ChangeValue() {
    if (!settingsManager) return Log::Error(this, "SettingsManager not found");
    SettingsManager& m = *settingsManager;
    const float v = valueChange;
    using O = SettingsOption;
    switch (settingsOption) {
    case O::MasterVolume: v > 0 ? m.IncreaseMasterVolume(v) : m.ReduceMasterVolume(-v); break;
    case O::BackgroundVolume: v > 0 ? m.IncreaseBackgroundVolume(v) : m.ReduceBackgroundVolume(-v); break;
    case O::ForegroundVolume: v > 0 ? m.IncreaseForegroundVolume(v) : m.ReduceForegroundVolume(-v); break;
    case O::VoiceVolume: v > 0 ? m.IncreaseVoiceVolume(v) : m.ReduceVoiceVolume(-v); break;
    case O::RenderScale: m.ChangeRenderScaling(v); break;
    case O::FlightSpeed: m.ChangeFlightSpeed(v); break;
    case O::FlightBreaking: m.ChangeFlightBreaking(v); break;
    case O::FlightAcceleration: m.ChangeFlightAcceleration(v); break;
    }
    UpdateValueText();
}

void SettingsAgent::UpdateValueText() {
    // A row without a text is allowed and returns before the manager is looked at, so it logs no
    // error here.
    if (!valueText) return;
    if (!settingsManager) return Log::Error(this, "SettingsManager not found");
    const SettingsManager& m = *settingsManager;
    using O = SettingsOption;
    switch (settingsOption) {
    case O::MasterVolume: valueText->SetText(m.GetMasterVolume()); break;
    case O::BackgroundVolume: valueText->SetText(m.GetBackgroundVolume()); break;
    case O::ForegroundVolume: valueText->SetText(m.GetForegroundVolume()); break;
    case O::VoiceVolume: valueText->SetText(m.GetVoiceVolume()); break;
    case O::RenderScale: valueText->SetText(m.GetRenderScale()); break;
    case O::FlightSpeed: valueText->SetText(m.GetFlightSpeed()); break;
    case O::FlightBreaking: valueText->SetText(m.GetFlightBreaking()); break;
    case O::FlightAcceleration: valueText->SetText(m.GetFlightAcceleration()); break;
    }
}

void DifficultyManager::Describe(Type<DifficultyManager>& type) {
    type.Field("DesktopDropdown", &DifficultyManager::DesktopDropdown);
    type.Field("VRDropDown", &DifficultyManager::VRDropDown).Required();
    type.Field("OnActiveModeChanged", &DifficultyManager::OnActiveModeChanged);
    type.Operation("SelectDifficultyMode", &DifficultyManager::SelectDifficultyMode);
    type.Operation("UpdateDifficultyMode", &DifficultyManager::UpdateDifficultyMode);
}

void DifficultyManager::OnStart() {
    // Both modes start from the stored value, or 0 if there is none. A choice stored but not yet
    // in force thus takes effect at this start, without raising the event.
    _activeMode = _selectedMode = Preferences::GetInt(key, 0);
    ShowInDropdowns(_selectedMode);
}

// Sets the dropdowns without a notification, so that showing a mode is not reported as a new
// choice by the user. Both then show the same mode, whichever was used.
void DifficultyManager::ShowInDropdowns(int mode) {
    if (DesktopDropdown) DesktopDropdown->SetValueWithoutNotify(mode);
    if (VRDropDown) VRDropDown->SetValueWithoutNotify(mode);
}

// Leaves _activeMode alone: with mode 0 in force, choosing 1 keeps IsEasyModeActive true until
// UpdateDifficultyMode runs.
void DifficultyManager::SelectDifficultyMode(int difficulty) {
    _selectedMode = difficulty;
    ShowInDropdowns(difficulty);
    Preferences::SetInt(key, difficulty);
}

void DifficultyManager::UpdateDifficultyMode() {
    Preferences::SetInt(key, _selectedMode);
    if (_activeMode == _selectedMode) return;
    // Set before the event is raised, so that listeners asking IsEasyModeActive get the new mode.
    // Choosing another mode and then going back before the update raises nothing, since the two
    // are equal again.
    _activeMode = _selectedMode;
    OnActiveModeChanged.Raise();
}

}  // namespace Electrical
