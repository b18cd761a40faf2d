/*
 * Checks the helpers that hang on a training step: objects that appear with it, the player of its
 * text and sound, and the popup text of a single step. The fixture loads one step, a text variable
 * and the info popup; the tests add a helper, activate or deactivate the step, and read the popup,
 * the variable or the audio source. This works because the helper and the test get the same step
 * object when they load the same name.
 */
#include "engine/scene/Localization.h"
#include "rooms/InfoPopup.h"
#include "support/training/TrainingRoom.h"
#include "training/steps/StepUtils.h"

namespace Orvane::Steps {
namespace {

struct Utilities : testing::Test {
    TestEngine engine{RegisterTrainingRoom};
    Shared<Steps::Step> step;

    Utilities() {
        engine.AddFile("s.jsonc",
                       R"({"type": "Step", "tutorialText": "Pick up the cube.", "tutorialTextShowDuration": 3})");
        // A step without text, for the case where sound is played but nothing is written.
        engine.AddFile("mute.jsonc", R"({"type": "Step"})");
        engine.AddFile("text.jsonc", R"({"type": "StringVar", "defaultValue": "-"})");
        engine.Add(R"({"template": "scenes/scene-0/info-popup"})");
        step = LoadAsset<Steps::Step>("s");
    }
    static std::string Message() {
        // The popup is found even while hidden. Its label may still hold an old text, so the
        // message counts as empty unless the root is really visible.
        const auto popup = FindFirst<Common::InfoPopup>(Inactive::Include);
        return popup->root->ActiveInHierarchy() ? popup->lable->GetText() : "";
    }
};

TEST_F(Utilities, AnObjectFollowsItsStepAsItsTwoSwitchesSay) {
    struct Case {
        bool afterStep, inverted, shownBefore, shownDuring, shownAfter;
    };
    // The last two cases expect the same: "inverted" has an effect only together with
    // "deactivateObjectAfterStep". With both set the object is hidden during the step and visible
    // before and after it.
    for (const Case& c : {Case{true, false, false, true, false}, Case{true, true, true, false, true},
                          Case{false, false, false, true, false}, Case{false, true, false, true, false}}) {
        SCOPED_TRACE(fmt::format("after step {}, inverted {}", c.afterStep, c.inverted));
        const auto object = engine.Add(fmt::format(R"({{"StepObjectActivator": {{"step": "s", "root": "Root",
            "deactivateObjectAfterStep": {}, "inverted": {}}}, "children": [{{"name": "Root"}}]}})",
                                                   c.afterStep, c.inverted));
        const auto root = object->FindChild("Root");
        EXPECT_EQ(root->ActiveSelf(), c.shownBefore);
        step->ActivateStep();
        EXPECT_EQ(root->ActiveSelf(), c.shownDuring);
        step->DeactivateStep();
        EXPECT_EQ(root->ActiveSelf(), c.shownAfter);
        // The four cases share one step, so the old object has to be gone before the next case
        // activates it again.
        object->Destroy();
        engine.Step();
    }
}

TEST_F(Utilities, TheTutorialShowsAndStoresTheTextAndAStepWithoutTextOnlySpeaks) {
    const auto clip = std::make_shared<AudioClip>(Samples::Tone(440, 2));
    // The sound is set on the loaded asset itself, and the player named Quiet gets it through the
    // step's name.
    LoadAsset<Steps::Step>("mute")->tutorialAudioClip = clip;
    engine.Load(R"({"name": "Speaker", "AudioSource": {}, "children": [
        {"name": "Talking", "StepTutorialPlayer": {"step": "s", "tutorialTextVar": "text"}},
        {"name": "Quiet", "StepTutorialPlayer": {"step": "mute", "tutorialTextVar": "text"}}]})");
    step->ActivateStep();
    engine.Step();
    EXPECT_EQ(Message(), "Pick up the cube.");
    EXPECT_EQ(LoadAsset<StringVar>("text")->Value(), "Pick up the cube.");
    // The file asks for three seconds; 3.2 is just past them.
    engine.Run(3.2);
    EXPECT_EQ(Message(), "") << "for the step's duration";

    // A marker that neither step contains. If the silent step wrote its empty text into the
    // variable, the marker would be lost.
    LoadAsset<StringVar>("text")->ChangeValue("kept");
    LoadAsset<Steps::Step>("mute")->ActivateStep();
    engine.Step();
    const auto speaker = FindByName("Speaker")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(speaker->clip, clip);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(LoadAsset<StringVar>("text")->Value(), "kept");
}

TEST_F(Utilities, AStepWithAPassageShowsAndSpeaksItInTheInterfaceLanguage) {
    using Quendral::TTS::SpeechClip;
    engine.AddFile("de.jsonc", R"({"type": "VoiceProfile", "languageCode": "de-DE"})");
    engine.AddFile("en.jsonc", R"({"type": "VoiceProfile", "languageCode": "en-GB"})");
    engine.AddFile("cube-en.jsonc", R"({"type": "SpeechClip", "voiceProfile": "en", "text": "Take the cube."})");
    // The link runs one way, from the German clip to the English one. The step names the German
    // clip, so English is reached through the translation.
    engine.AddFile("cube-de.jsonc", R"({"type": "SpeechClip", "voiceProfile": "de", "text": "Nimm den Würfel.",
                                       "translation": "cube-en"})");
    // The passage takes precedence over tutorialText; "unused" would show up in the checks below
    // if it did not.
    engine.AddFile("spoken.jsonc", R"({"type": "Step", "tutorialText": "unused", "speech": "cube-de"})");
    const auto german = LoadAsset<SpeechClip>("cube-de"), english = LoadAsset<SpeechClip>("cube-en");
    // Two separate clips, so the later comparison of pointers tells which language was spoken.
    german->audioClip = std::make_shared<AudioClip>(Samples::Tone(440, 2));
    english->audioClip = std::make_shared<AudioClip>(Samples::Tone(660, 3));
    engine.Load(R"({"name": "Speaker", "AudioSource": {},
                    "StepTutorialPlayer": {"step": "spoken", "tutorialTextVar": "text"}})");
    const auto spoken = LoadAsset<Steps::Step>("spoken");
    const auto speaker = FindByName("Speaker")->GetComponent<engine::AudioSource>();
    for (const auto& [language, clip] : {std::pair{Language::German, german}, std::pair{Language::English, english}}) {
        // The language is chosen before the step starts, as text and sound are picked on
        // activation.
        Localization::Select(language);
        spoken->ActivateStep();
        engine.Step();
        EXPECT_EQ(Message(), clip->text);
        EXPECT_EQ(LoadAsset<StringVar>("text")->Value(), clip->text);
        EXPECT_EQ(speaker->clip, clip->audioClip);
        // Ends the step so that the next round activates it afresh in the other language.
        spoken->DeactivateStep();
    }
    // A change of language while the step is shown shows its text in the new one.
    Localization::Select(Language::German);
    spoken->ActivateStep();
    engine.Step();
    // No frame is run before the check: the new text must be in the variable as soon as the
    // language changes.
    Localization::Select(Language::English);
    EXPECT_EQ(LoadAsset<StringVar>("text")->Value(), english->text);
    // A passage without a translation is spoken as it is, whatever the language.
    EXPECT_EQ(SpeechClip::In(english, Language::German), english);
    Localization::Select(Language::English);
}

TEST_F(Utilities, AnInfoTextEnabledDuringItsStepShowsAtOnce) {
    // The step is already running when the helper arrives, so the helper cannot rely on the
    // activation event and has to look at the step's state when it is enabled. No tutorial player
    // exists here, so the message can come from the helper alone.
    step->ActivateStep();
    engine.Add(R"({"StepInfoPopupHelper": {"step": "s", "text": "Now the lamp."}})");
    engine.Step();
    EXPECT_EQ(Message(), "Now the lamp.");
}

}  // namespace
}  // namespace Orvane::Steps
