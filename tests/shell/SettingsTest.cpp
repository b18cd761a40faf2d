/*
 * Exercises the settings panel together with the services it writes to: preferences, the audio
 * mixer, the graphics render scale and the hotkeys. Each test loads the panel with Open() and then
 * moves sliders, presses tabs or calls its handlers. The outcome is checked both in the panel's
 * own labels and in the service behind them, so a value that is displayed but not applied, or
 * applied but not stored, is noticed. Tests that need devices or log lines beforehand set them up
 * before Open().
 */
#include "ShellScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Microphones.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Hint.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "shell/input/HotkeyManager.h"
#include "shell/settings/SettingsManager.h"

namespace Orvane {
namespace {

using testing::ElementsAre;

class Settings : public ShellScene {
protected:
    void Open() {
        test.Load(R"({ "template": "shell/settings-panel", "name": "Settings", "position": [0, 1.65, 1.25] })");
        Step(2);
    }
    SettingsManager& Panel() { return *FindFirst<SettingsManager>(Inactive::Include); }
    std::string RenderLabel() { return Panel().renderScalingText->GetText(); }
};

TEST_F(Settings, TheRenderScaleStaysWithinItsLimits) {
    Open();
    EXPECT_EQ(RenderLabel(), "100%");
    // Both loops take more steps than the range needs, so the value has to stop at its limits of 2
    // and 0.5. The preference holds the scale as a whole percentage: 2 is stored as 200 and 0.5 as
    // 50.
    for (int step = 0; step < 30; ++step) Panel().OnRenderScaleButton(Panel().scalingStep);
    EXPECT_EQ(Service<Graphics>().RenderScale(), 2);
    EXPECT_EQ(Preferences::GetInt("RenderDistance"), 200);
    for (int step = 0; step < 40; ++step) Panel().OnRenderScaleButton(-Panel().scalingStep);
    EXPECT_EQ(RenderLabel(), "50%");
    EXPECT_EQ(Preferences::GetInt("RenderDistance"), 50);
}

TEST_F(Settings, VolumesAndRenderScaleSurviveARestart) {
    Open();
    Panel().masterVolumeSlider->SetValue(0.5f);
    Panel().OnRenderScaleButton(0.25f);
    // A slider value is a linear gain, while the preference and the mixer hold decibels: 20 *
    // log10(0.5) = -6.0206.
    EXPECT_NEAR(Preferences::GetFloat("MasterVolume"), -6.0206f, 1e-3);
    EXPECT_NEAR(*Audio::Mixer()->Decibels("MasterVolume"), -6.0206f, 1e-3);

    test.Restart();
    Step();
    // The restart drops the panel, so this is a new one whose slider and label have to be filled
    // from the stored preferences. The scale was 1 + 0.25, hence 125%.
    Open();
    EXPECT_NEAR(Panel().masterVolumeSlider->Value(), 0.5f, 1e-5);
    EXPECT_NEAR(*Audio::Mixer()->Decibels("MasterVolume"), -6.0206f, 1e-3);
    EXPECT_EQ(RenderLabel(), "125%");
    EXPECT_EQ(Service<Graphics>().RenderScale(), 1.25f);
}

TEST_F(Settings, EachSliderHalvesTheSoundOfItsOwnGroupOnly) {
    Open();
    // Each row names a slider, a mixer group it must halve and a group it must leave at full gain.
    // The master row has an empty `untouched`, which skips the second check.
    const struct {
        Ref<ui::Slider> SettingsManager::* slider;
        const char *group, *untouched;
    } channels[] = {
        {&SettingsManager::masterVolumeSlider, "UX", ""},
        {&SettingsManager::voiceVolumeSlider, "Voice", "SFX"},
        {&SettingsManager::spatialVolumeSlider, "Ambient", "Music"},
        {&SettingsManager::nonspatialVolumeSlider, "Music", "SFX"},
        {&SettingsManager::ambientVolumeSlider, "Ambient", "SFX"},
        {&SettingsManager::sfxVolumeSlider, "SFX", "Ambient"},
        {&SettingsManager::musicVolumeSlider, "Music", "UX"},
        {&SettingsManager::uiVolumeSlider, "UX", "Music"},
    };
    for (const auto& channel : channels) {
        // Gains multiply along the mixer, so each row starts from the defaults. Without this the
        // master's 0.5 from the first row would still weigh on UX in the last one and give 0.5 *
        // 0.5 = 0.25.
        Panel().OnDefaultVolumeButton();
        (Panel().*channel.slider)->SetValue(0.5f);
        EXPECT_NEAR(Audio::Mixer()->Gain(channel.group), 0.5f, 1e-4) << channel.group;
        if (*channel.untouched) EXPECT_NEAR(Audio::Mixer()->Gain(channel.untouched), 1, 1e-4) << channel.untouched;
        EXPECT_EQ((Panel().*channel.slider)->GetComponent<ui::Hint>()->text.text, "-6.0 dB")
            << "its hint names the level";
    }
}

TEST_F(Settings, ATabShowsItsPageAndMarksItself) {
    Open();
    Click(*FindByName("Audio tab"));
    EXPECT_THAT(test.TakeErrors(), ElementsAre("No recorder found")) << "this scene has no voice client";
    EXPECT_TRUE(Get<ui::Button>("Help tab").Interactable());
    Click(*FindByName("Video tab"));
    EXPECT_TRUE(FindByName("Video", Inactive::Include)->ActiveSelf());
    EXPECT_FALSE(FindByName("Help desktop", Inactive::Include)->ActiveSelf());
    // The open page's tab is marked by making its button non-interactable, while the other tabs
    // stay clickable.
    EXPECT_FALSE(Get<ui::Button>("Video tab").Interactable());
    EXPECT_TRUE(Get<ui::Button>("Help tab").Interactable());
}

TEST_F(Settings, EscapeClosesThePanelAndLeavesTheMenuKeyAlone) {
    Open();
    auto& hotkeys = *HotkeyManager::Instance();
    // The panel holds the menu hotkey off while it is open, so the Escape that closes it does not
    // also act as the menu key. Closing gives the hotkey back.
    EXPECT_FALSE(hotkeys.enableMenuHotkey);
    Press(Key::Escape);
    EXPECT_FALSE(FindByName("Settings", Inactive::Include)->ActiveSelf());
    EXPECT_TRUE(hotkeys.enableMenuHotkey);
}

TEST_F(Settings, TheDebugPageShowsTheLatestLog) {
    Log::Info("Before the panel");
    Open();
    Panel().DebugTabButton();
    EXPECT_THAT(Panel().DebugText->GetText(), testing::HasSubstr("Before the panel")) << "kept by the engine's log";
    Log::Warning("Slow frame");
    for (int line = 0; line < Panel().debugLines; ++line) Log::Info("Line {}", line);
    const std::string shown = Panel().DebugText->GetText();
    EXPECT_THAT(shown, testing::HasSubstr(fmt::format("Line {}", Panel().debugLines - 1)));
    EXPECT_THAT(shown, testing::HasSubstr("Line 0<br>"));
    EXPECT_THAT(shown, testing::Not(testing::HasSubstr("Slow frame"))) << "only the latest lines";
    Log::Warning("Slow frame");
    EXPECT_THAT(Panel().DebugText->GetText(), testing::HasSubstr("<color=yellow>Slow frame</color>"));
}

TEST_F(Settings, ResetPutsEveryVolumeBackToItsDefault) {
    Open();
    // Every slider is moved off its default first, otherwise the reset would have nothing to
    // prove.
    for (const auto& slider : FindAll<ui::Slider>()) slider->SetValue(0.1f);
    Panel().OnDefaultVolumeButton();
    // The fallback of -1 makes a missing key fail instead of passing for a stored 0. The default
    // is 0 dB, which is a gain of 1 and so a slider value of 1.
    for (const char* key : SettingsManager::VOLUME_KEYS) EXPECT_EQ(Preferences::GetFloat(key, -1), 0) << key;
    EXPECT_EQ(Panel().uiVolumeSlider->Value(), 1);
}

TEST_F(Settings, TheMicrophoneListShowsEachDeviceOnceAndRemembersTheChoice) {
    Microphones::Simulate("Headset", Samples::Tone(440, 1));
    Microphones::Simulate("Desk microphone", Samples::Tone(220, 1));
    test.Add(R"({ "name": "Voice", "VoiceConnection": {}, "children": [{ "name": "Recorder", "Recorder": {} }] })");
    Open();
    // The tab is opened twice on purpose: the list is filled on opening, and a second visit must
    // not add every device again.
    Panel().AudioSettingsTabButton();
    Panel().AudioSettingsTabButton();
    Step();
    EXPECT_EQ(Panel().AllMicToggleObjs.size(), Microphones::Names().size());
    Click("Desk microphone");
    EXPECT_EQ(Preferences::GetString("MicrophoneName"), "Desk microphone");
    // The choice has to reach the live recorder as well as the preference, so it counts without a
    // restart.
    EXPECT_EQ(FindFirst<Recorder>()->microphone, "Desk microphone");
}

}  // namespace
}  // namespace Orvane
