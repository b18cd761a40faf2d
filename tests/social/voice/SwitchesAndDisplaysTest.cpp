/*
 * Checks small voice components on a single test engine, with no session or network: muting, the
 * switch to global chat, the microphone display and the choice of a volume sprite. Mute state
 * travels through one shared BoolVar that the fixture owns and hands to the components, and the
 * tests change it and read the result straight away.
 */
#include "engine/audio/Microphones.h"
#include "engine/audio/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/voice/Recorder.h"
#include "social/voice/RecorderSwitches.h"
#include "social/voice/Register.h"
#include "social/voice/VoiceDisplays.h"
#include "support/scene/TestEngine.h"

namespace Orvane::Voice {
namespace {

void RegisterTypes(Registry& types) {
    RegisterRender(types);
    RegisterAudio(types);
    RegisterUi(types);
    RegisterVoice(types);
}

class SwitchesAndDisplaysTest : public testing::Test {
protected:
    TestEngine engine{RegisterTypes};
    const Shared<BoolVar> muted = std::make_shared<BoolVar>();
};

TEST_F(SwitchesAndDisplaysTest, MutingStopsTheRecorderAndGlobalVoiceMovesItsGroupAndBack) {
    const Ref<SceneObject> object = engine.Add(R"({ "Recorder": { "interestGroup": 3 }, "MuteRecorder": {},
                                                  "SwitchToGlobalZone": {} })");
    const Ref<Recorder> recorder = object->GetComponent<Recorder>();
    object->GetComponent<MuteRecorder>()->muteBool = muted;
    const Ref<SwitchToGlobalZone> global = object->GetComponent<SwitchToGlobalZone>();
    global->recorder = recorder;
    // The variable and the recorder are assigned before this first step, so that the components
    // have them when they start running.
    engine.Step();

    muted->ChangeValue(true);
    EXPECT_FALSE(recorder->TransmitEnabled);
    muted->ChangeValue(false);
    EXPECT_TRUE(recorder->TransmitEnabled);

    // Global chat is group 0. Switching back restores the 3 that the recorder was configured with,
    // so the switch has to remember the earlier group.
    global->UseGlobalChat(true);
    EXPECT_EQ(recorder->InterestGroup, 0);
    global->UseGlobalChat(false);
    EXPECT_EQ(recorder->InterestGroup, 3);
}

TEST_F(SwitchesAndDisplaysTest, TheMicrophoneDisplayFollowsTheMuteStateUntilItShowsSomebodyElse) {
    const Ref<SceneObject> display = engine.Add(R"({ "name": "Mic", "Canvas": {}, "Toggle": {},
        "MicrophoneDisplay": { "activeText": "Mic on", "inactiveText": "Muted", "muteIcon": "Mute", "microphoneIcon": "Mic icon" },
        "children": [{ "name": "Label", "Text": {} }, { "name": "Mute", "Image": {} }, { "name": "Mic icon", "Image": {} }] })");
    const Ref<MicrophoneDisplay> microphone = display->GetComponent<MicrophoneDisplay>();
    microphone->muteBool = muted;
    engine.Step();

    // One of the two icons is inactive in either state, so the lookup by name must include
    // inactive objects. The toggle is on when muted.
    const auto expectShown = [&](bool isMuted, const char* text) {
        EXPECT_EQ(FindByName("Mute", Inactive::Include)->ActiveSelf(), isMuted);
        EXPECT_EQ(FindByName("Mic icon", Inactive::Include)->ActiveSelf(), !isMuted);
        EXPECT_EQ(display->GetComponentInChildren<ui::Text>()->GetText(), text);
        EXPECT_EQ(display->GetComponent<ui::Toggle>()->IsOn(), isMuted);
    };
    expectShown(false, "Mic on");
    muted->ChangeValue(true);
    expectShown(true, "Muted");
    muted->ChangeValue(false);
    expectShown(false, "Mic on");

    // Once detached, the display keeps its last state: the variable really changes from false to
    // true here, yet "Mic on" stays.
    microphone->DontUpdateFromMuteBoolVar();
    muted->ChangeValue(true);
    expectShown(false, "Mic on");
}

TEST_F(SwitchesAndDisplaysTest, TheVoiceVisualizerPicksTheSpriteForTheVolume) {
    const Ref<OrvaneVoiceVisualizer> visualizer =
        engine.Add(R"({ "OrvaneVoiceVisualizer": {} })")->GetComponent<OrvaneVoiceVisualizer>();
    // With no sprites there is nothing to pick, and the result is null.
    EXPECT_EQ(visualizer->GetSpriteByNormalizedVolume(1), nullptr);
    for (int i = 0; i < 3; ++i) visualizer->sprites.push_back(std::make_shared<Texture>());
    const auto& sprites = visualizer->sprites;
    // The expected indices match volume times the three sprites, rounded down and held to the
    // last: 0.33 gives 0.99 and index 0, 0.34 gives 1.02 and index 1, while 1 and 2 would run past
    // the end and give index 2. Each sprite is a separate object, so comparing pointers tells them
    // apart.
    for (const auto& [volume, index] : {std::pair{0.f, 0}, {0.33f, 0}, {0.34f, 1}, {0.9f, 2}, {1.f, 2}, {2.f, 2}})
        EXPECT_EQ(visualizer->GetSpriteByNormalizedVolume(volume), sprites[size_t(index)]) << volume;
}

}  // namespace
}  // namespace Orvane::Voice
