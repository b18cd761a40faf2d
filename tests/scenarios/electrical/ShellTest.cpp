/*
 * Exercises the parts around the electrical exercises: settings, starter and work station, chapter
 * choice and scene restart, camera flights, the menu, the zoom panel and the gauges. Each test
 * loads a small scene from JSON, steps once so that its components start, then drives them through
 * their public methods or through simulated time. Results are read back from the scene, such as
 * texts, materials, active flags and state names. State machines in these scenes serve as
 * recorders: an event sent by the component moves them to a state whose name the test can compare.
 * Preferences and the chosen chapter outlive a scene, which the restart tests rely on.
 */
#include "engine/core/storage/Preferences.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/window/OffscreenWindow.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/movement/FlightCameraController.h"
#include "interaction/snapping/Identification.h"
#include "scenarios/electrical/shell/Machines.h"
#include "scenarios/electrical/shell/SceneShell.h"
#include "scenarios/electrical/shell/Settings.h"
#include "support/electrical/Workshop.h"

namespace Electrical {
namespace {

using support::At;
using support::ObjectAt;
using testing::ElementsAre;

// The parameter names are the link to the settings: an agent's settingsOption such as
// "VoiceVolume" has to match the parameter that the mixer exposes.
constexpr std::string_view mixer = R"({ "type": "AudioMixer", "groups": [
    { "name": "Master", "parameters": ["MasterVolume"] }, { "name": "Background", "parent": "Master", "parameters": ["BackgroundVolume"] },
    { "name": "Foreground", "parent": "Master", "parameters": ["ForegroundVolume"] },
    { "name": "Voice", "parent": "Master", "parameters": ["VoiceVolume"] } ] })";

class Shell : public testing::Test {
protected:
    // The braces of the JSON are doubled because the text passes through fmt::format, which puts
    // the mixer in at the single {}. The volume test calls this a second time after its restart,
    // to see what the new manager reads back.
    void LoadSettings() {
        test.Load(fmt::format(R"({{ "name": "Settings", "Electrical.SettingsManager": {{ "mixer": {} }},
            "children": [{{ "name": "Volume", "Text3D": {{}} }}] }},
            {{ "name": "Louder", "SettingsAgent": {{ "valueChange": 50, "valueText": "/Settings/Volume" }} }},
            {{ "name": "Voice down", "SettingsAgent": {{ "settingsOption": "VoiceVolume", "valueChange": -10 }} }})",
                              mixer));
        test.Step();
    }
    SettingsManager& Settings() { return At<SettingsManager>("Settings"); }

    TestEngine test{support::RegisterWorkshop};
    std::vector<std::string> heard;
};

TEST_F(Shell, VolumesRiseInPercentAreRefusedAt160AndSurviveARestart) {
    LoadSettings();
    EXPECT_TRUE(Preferences::Has("NewSettingsSaved"));
    EXPECT_EQ(Preferences::GetFloat("flightSpeed"), 0.8f);
    EXPECT_EQ(*Settings().mixer->Decibels("MasterVolume"), 0);
    EXPECT_EQ(At<ui::Text>("Settings/Volume").GetText(), "100 %");
    At<SettingsAgent>("Louder").ChangeValue();
    EXPECT_EQ(At<ui::Text>("Settings/Volume").GetText(), "150 %");
    // The level fits 80 * log10(percent / 100): 150 % gives 80 * 0.1761 = 14.09 dB, and 100 %
    // gives 0.
    EXPECT_NEAR(*Settings().mixer->Decibels("MasterVolume"), 14.09, 0.01);
    At<SettingsAgent>("Louder").valueChange = 10;
    At<SettingsAgent>("Louder").ChangeValue();
    EXPECT_EQ(At<ui::Text>("Settings/Volume").GetText(), "150 %") << "160 is refused";
    // A step that would reach 160 is dropped whole rather than cut to fit, so the volume is still
    // 150 here and 9 more gives 159, which is accepted: 80 * log10(1.59) = 16.11 dB.
    Settings().IncreaseMasterVolume(9);
    EXPECT_NEAR(*Settings().mixer->Decibels("MasterVolume"), 16.11, 0.01);

    Preferences::SetFloat("MasterVolume", -6);  // The host's own key, in decibels.
    Preferences::Save();
    test.Restart();
    LoadSettings();
    // The manager's percentage comes back as 159 although "MasterVolume" now holds -6, so the two
    // must not share a key.
    EXPECT_EQ(Settings().masterVolume, 159);
    EXPECT_EQ(Preferences::GetFloat("MasterVolume"), -6) << "The host's volume stays apart";
}

TEST_F(Shell, SettingsClampTheirRangesAndReadMissingScalesAsOne) {
    LoadSettings();
    Settings().voiceVolume = 5;
    // 5 - 10 would be -5 and is raised to 0. Unlike the master volume at its top, a step past the
    // lower end is clamped, not refused.
    At<SettingsAgent>("Voice down").ChangeValue();
    EXPECT_EQ(Settings().voiceVolume, 0);
    EXPECT_EQ(*Settings().mixer->Decibels("VoiceVolume"), -80);
    Settings().flightBreaking = -0.1f;
    // -0.1 + 0.1 is 0, below the range, so the value ends at its lower limit of 0.05.
    Settings().ChangeFlightBreaking(0.1f);
    EXPECT_EQ(Settings().GetFlightBreaking(), "0.05");
    Preferences::Delete("renderScale");
    Settings().LoadSettings();
    EXPECT_EQ(Settings().renderScale, 1);
    // Half volume is 80 * log10(0.5) = -24.08 dB. Zero has no logarithm, so it maps to the floor
    // of -80.
    EXPECT_NEAR(SettingsManager::ToMixerLevel(50), -24.08, 0.01);
    EXPECT_EQ(SettingsManager::ToMixerLevel(0), -80);
}

TEST_F(Shell, TheStarDeltaStarterSwitchesOverAfterFiveSecondsAndKnowsWhenOffCameInTime) {
    // The state machine stands in for the exercise. Its global transitions turn each event name
    // sent by the starter into a state, whatever state came before, so one machine serves all the
    // rounds below.
    test.Load(R"({ "name": "Main", "SwitchDevice": {} }, { "name": "F2", "SwitchDevice": {} },
        { "name": "F3", "SwitchDevice": {} }, { "name": "Lamp", "MeshRenderer": {} },
        { "name": "Starter", "SignalLampController": { "distribution": "/Main", "f2": "/F2", "f3": "/F3",
          "onLampRndr": "/Lamp", "lampDefault": { "type": "Material", "color": "grey" },
          "onLampEmissive": { "type": "Material", "color": "green" }, "lampStateMachine": "/Exercise" } },
        { "name": "Exercise", "StateMachine": { "states": [{ "name": "Idle" }, { "name": "Delta" }, { "name": "In time" },
          { "name": "Too late" }], "globalTransitions": { "Dreieck engaged": "Delta", "Pressed off in time": "In time",
          "Pressed off too late": "Too late" } } })");
    test.Step();
    auto& starter = At<SignalLampController>("Starter");
    const auto state = [&] { return std::string(At<fsm::StateMachine>("Exercise").ActiveStateName()); };
    starter.pressedOnButton();
    test.Run(3);
    // Off comes after 3 s, before the changeover at 5 s, and counts as in time. The next round
    // waits 5.1 s, so the changeover has happened and the same button gives "Too late".
    starter.pressedOffButton();
    EXPECT_EQ(state(), "In time");
    EXPECT_NE(At<MeshRenderer>("Lamp").SharedMaterial(), starter.onLampEmissive);

    starter.pressedOnButton();
    test.Run(5.1);
    EXPECT_EQ(state(), "Delta");
    EXPECT_EQ(At<MeshRenderer>("Lamp").SharedMaterial(), starter.onLampEmissive);
    starter.pressedOffButton();
    EXPECT_EQ(state(), "Too late");
    EXPECT_EQ(At<MeshRenderer>("Lamp").SharedMaterial(), starter.lampDefault);

    starter.pressedOnButton();
    test.Run(1);
    At<ESim::SwitchDevice>("F2").SwitchAllConductors(false);
    EXPECT_EQ(state(), "In time") << "An upstream device acts like off";
    // F2 is still switched off from the step above, so the starter has no supply. Even 6 s, longer
    // than the changeover needs, leaves it disengaged.
    starter.pressedOnButton();
    test.Run(6);
    EXPECT_FALSE(starter.IsEngaged()) << "No power, no start";
}

TEST_F(Shell, TheWorkStationRunsOnlyWithPowerStartAndTheCoverClosed) {
    test.Load(R"({ "name": "Switch", "RotarySwitch": {} }, { "name": "Belt", "BeltAnimation": {} },
        { "name": "Display", "active": false },
        { "name": "Station", "WorkStationPower": { "rotarySwitch": "/Switch", "beltAnimation": ["/Belt"],
          "displayText": "/Display" } })");
    test.Step();
    auto& station = At<WorkStationPower>("Station");
    station.StopRunning.Subscribe(&station, [&] { heard.push_back("stop"); });
    station.PowerSwitchOn.Subscribe(&station, [&] { heard.push_back("power"); });
    // Raising the step's event takes the place of turning the switch. Power alone reports "power"
    // and then "stop" and leaves the station at rest; it takes the start button to move the belt.
    At<Tavorin::RotarySwitch>("Switch").steps[0].onFlip.Raise();
    EXPECT_THAT(heard, ElementsAre("power", "stop"));
    EXPECT_FALSE(station.IsRunning());
    station.StartButtonPressed();
    EXPECT_TRUE(At<BeltAnimation>("Belt").IsAnimating());
    EXPECT_TRUE(ObjectAt("Display").ActiveSelf());
    station.ToggleOpenCover();
    EXPECT_FALSE(At<BeltAnimation>("Belt").IsAnimating());
    EXPECT_FALSE(ObjectAt("Display").ActiveSelf());
    // The display depends on power and cover, so it returns when the cover closes. Running also
    // needs a new start, so the belt stays still.
    station.ToggleOpenCover();
    EXPECT_TRUE(ObjectAt("Display").ActiveSelf());
    EXPECT_FALSE(station.IsRunning()) << "Closing the cover does not restart it";
}

TEST_F(Shell, AChosenChapterStartsHalfASecondAfterTheRestartAndOnlyOnce) {
    // Kept outside the lambda so that the test can unload the first scene before it loads the
    // second.
    Ref<Scene> scene;
    const auto load = [&] {
        scene =
            test.Load(R"({ "name": "Chapters", "StateMachine": { "states": [{ "name": "Menu" }, { "name": "Three" }],
            "globalTransitions": { "Start three": "Three" } },
            "ChapterSelection": { "chapterSelectionFSM": ".", "chapterLoadingEvents": ["", "", "", "Start three"] } })");
        test.Step();
    };
    load();
    // The number is an index into chapterLoadingEvents: entry 3 is "Start three". The choice is
    // held outside the scene, so it survives the unload below and is picked up by the new
    // component.
    At<ChapterSelection>("Chapters").SelectChapter(3);
    Scenes::Unload(*scene);
    test.Step();
    load();
    // 0.4 s is short of the half second and 0.6 s is past it. Once used, the choice goes back to
    // 0, so a further load would not start the chapter again.
    test.Run(0.4);
    EXPECT_EQ(At<fsm::StateMachine>("Chapters").ActiveStateName(), "Menu");
    test.Run(0.2);
    EXPECT_EQ(At<fsm::StateMachine>("Chapters").ActiveStateName(), "Three");
    EXPECT_EQ(ChapterSelection::SelectedChapter(), 0);
}

TEST_F(Shell, OnItsOwnTheRestartLoadsTheSceneFileAgainWhateverTheScenesName) {
    test.AddFile("scenes/bench.jsonc", R"({ "objects": [{ "name": "Restart", "ReloadScene": {} }] })");
    // The scene must come from a file here, since the restart loads that file again. It is then
    // found under the file's name, "bench".
    const Ref<Scene> first = Scenes::LoadNow(*LoadAsset<Template>("scenes/bench"), SceneMode::Replace);
    test.Step();
    At<ReloadScene>("Restart").reloadScene();
    test.Step(2);
    EXPECT_EQ(test.Logged("error"), 0);
    // The reference does not keep the scene alive: it reads as empty once the scene has been
    // replaced.
    EXPECT_FALSE(first) << "The old one is gone";
    ASSERT_TRUE(Scenes::Find("bench"));
    EXPECT_TRUE(ObjectAt("Restart").ActiveInHierarchy());
}

TEST_F(Shell, AViewpointFlightTakesASecondAndEndsExactlyOnThePose) {
    test.Load(R"({ "name": "Camera" }, { "name": "Door", "position": [4, 1.6, 2], "rotation": [0, 90, 0] },
        { "name": "Views", "CameraLocationController": { "camera": "/Camera", "poses": ["/Door"] } })");
    test.Step();
    auto& views = At<CameraLocationController>("Views");
    views.MoveToPose(0);
    test.Run(0.5);
    // The camera starts at x 0 and the door is at x 4, so half the time on a symmetric curve gives
    // x 2. The tolerance allows for where the frame falls.
    EXPECT_NEAR(ObjectAt("Camera").Position().x, 2, 0.15) << "Halfway with the eased curve";
    test.Run(0.55);
    // Compared without a tolerance: the flight has to finish by taking over the target position
    // itself, as a last interpolated value could be slightly off.
    EXPECT_EQ(ObjectAt("Camera").Position(), (Vec3{4, 1.6f, 2}));
    EXPECT_FALSE(views.IsFlying());
    views.MoveToPose(0);
    EXPECT_FALSE(views.IsFlying()) << "Already there";
}

TEST_F(Shell, InsideTheHostAHostObjectMovesIntoTheWorkshopsSceneAtTheFirstSearchAfterItAppears) {
    // Both rounds use the same scene and times, and differ in the flag alone. fmt writes a bool as
    // true or false, which is also valid JSON.
    for (const bool hosted : {true, false}) {
        SCOPED_TRACE(hosted ? "inside the host" : "on its own");
        test.Load(fmt::format(R"({{ "name": "Port", "OrvanePortHelper": {{ "_isOrvaneScene": {} }} }},
            {{ "name": "Mover", "MoveGameobjectToScene": {{ "_gameobjectName": "Host lamp", "_sceneName": "Bench" }} }})",
                              hosted));
        const Ref<Scene> bench = Scenes::CreateEmpty("Bench");
        test.Step();
        test.Run(3);
        const Ref<SceneObject> lamp = SceneObject::Create("Host lamp");
        // The lamp appears at 3 s, after the first search. At 3.8 s it has not moved; at 4.2 s the
        // second search has passed, and it has moved if the flag is set.
        test.Run(0.8);
        EXPECT_NE(lamp->GetScene(), bench) << "The second search comes 4 s after the start";
        test.Run(0.4);
        EXPECT_EQ(lamp->GetScene() == bench, hosted);
        // The next round creates objects with the same names, so the ones from this round must be
        // gone before lookups by name.
        for (const char* name : {"Port", "Mover", "Host lamp"}) ObjectAt(name).Destroy();
        Scenes::Unload(*bench);
        test.Step();
    }
}

TEST_F(Shell, AnElectricComponentNamesTheTagOfItsIdentification) {
    test.Load(R"({ "name": "Breaker", "Identification": { "ID": { "type": "IdentificationTag" } },
                   "ElectricComponent": { "isPlaced": true } },
                 { "name": "Loose part", "ElectricComponent": {} })");
    test.Step();
    const auto& breaker = At<ElectricComponent>("Breaker");
    EXPECT_EQ(breaker.Id(), At<Tavorin::Identification>("Breaker").ID);
    EXPECT_TRUE(breaker.Id() && breaker.IsPlaced());
    // Either value being set would fail this: without an Identification there is no tag, and
    // isPlaced is false unless the scene sets it.
    EXPECT_FALSE(At<ElectricComponent>("Loose part").Id() || At<ElectricComponent>("Loose part").IsPlaced());
}

TEST_F(Shell, EscapeOpensTheMenuAndHidesTheZoom) {
    test.Load(
        R"({ "name": "Menu" }, { "name": "Panel" }, { "name": "Zoom", "ZoomCamera": { "renderTextureObject": "/Panel" } },
        { "name": "Welcome" },
        { "name": "Menu control", "MenueController": { "mainMenue": "/Menu", "zoomController": "/Zoom",
          "OnOpened": [{ "target": "/Welcome", "call": "SetActive", "with": false }] } })");
    test.Step();
    At<ZoomCamera>("Zoom").SetZoomCamActive(true);
    auto& menu = At<MenueController>("Menu control");
    // Opening the menu hides the panel but leaves the zoom switched on, which is why the second
    // toggle brings the panel back without another call to the zoom.
    menu.ToggleMainMenue();
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_FALSE(ObjectAt("Panel").ActiveSelf());
    EXPECT_FALSE(ObjectAt("Welcome").ActiveSelf()) << "The menu's opening ends the welcome that names its key";
    menu.ToggleMainMenue();
    EXPECT_TRUE(ObjectAt("Panel").ActiveSelf());
    // The panel is shifted sideways by 0.1042 of the width, about 133 of 1280. From x 1152 it goes
    // left to about 1019; from the middle at 640 it goes right to about 773.
    EXPECT_EQ(ZoomCamera::PanelPosition({1152, 300}, {1280, 720}).x, 1152 - 0.1042f * 1280);
    EXPECT_EQ(ZoomCamera::PanelPosition({640, 300}, {1280, 720}).x, 640 + 0.1042f * 1280);
}

TEST_F(Shell, TheZoomPanelGoesWhereItCoversNeitherThePointNorWhatMustStayClear) {
    test.Load(R"(
        { "name": "Zoom panel", "layer": "UI", "Canvas": { "space": "Screen" },
          "children": [{ "name": "Frame", "Box": { "anchor": "Free", "width": 300, "height": 236 } }] },
        { "name": "Buttons", "layer": "UI", "Canvas": { "space": "Screen" },
          "children": [{ "name": "Return", "Box": { "anchor": "Bottom", "margin": 16, "width": 260, "height": 48 } }] },
        { "name": "Zoom", "ZoomCamera": { "renderTextureObject": "/Zoom panel", "keepClear": ["/Buttons/Return"] } })");
    test.Step();
    At<ZoomCamera>("Zoom").SetZoomCamActive(true);
    const auto rect = [](std::string_view path) {
        SceneObject& object = ObjectAt(path);
        return object.GetComponentInParent<ui::Canvas>()->ScreenRect(object).value();
    };
    // Two rectangles are apart if a gap separates them on at least one axis. Touching edges count
    // as apart.
    const auto apart = [](Rect a, Rect b) {
        return a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
    };
    // The cast to a reference throws if the engine runs with another kind of window, so the test
    // fails here rather than posting events nowhere.
    auto& window = dynamic_cast<OffscreenWindow&>(Service<Window>());
    // Each pair is a mouse position and whether the frame's centre must lie to its right. At x 500
    // and x 900, low on the screen, the frame has to go to opposite sides to stay off the button.
    for (const auto [mouse, right] : {std::pair{Vec2{300, 400}, true}, {Vec2{500, 60}, false}, {Vec2{900, 60}, true}}) {
        window.Post(MouseMoveEvent{mouse});
        test.Step(2);
        const Rect frame = rect("Zoom panel/Frame");
        EXPECT_TRUE(apart(frame, rect("Buttons/Return"))) << ToText(mouse);
        EXPECT_FALSE(frame.Contains(mouse)) << ToText(mouse);
        EXPECT_EQ(frame.Center().x > mouse.x, right) << ToText(mouse);
    }
}

TEST_F(Shell, TheZoomPanelShowsItsCameraOnlyWhileOpen) {
    test.Load(
        R"({ "name": "Panel", "children": [{ "name": "Frame", "children": [{ "name": "Picture", "Image": {} }] }] },
        { "name": "Zoom", "ZoomCamera": { "renderTextureObject": "/Panel" },
          "Camera": { "target": { "width": 64, "height": 48 } } })");
    test.Step();
    auto& zoom = At<ZoomCamera>("Zoom");
    const auto& camera = At<Camera>("Zoom");
    ASSERT_TRUE(camera.target);
    // The camera draws into its 64 by 48 target, and the picture inside the panel has to show that
    // same texture. The camera is disabled while the panel is closed, which saves drawing a
    // picture that nobody sees.
    EXPECT_EQ(At<ui::Image>("Panel/Frame/Picture").sprite.texture, camera.target);
    EXPECT_FALSE(camera.Enabled()) << "A closed zoom draws nothing";
    zoom.SetZoomCamActive(true);
    EXPECT_TRUE(camera.Enabled());
    EXPECT_TRUE(ObjectAt("Panel").ActiveSelf());
}

TEST_F(Shell, TheZoomTurnsTowardsItsAnchorAndLevelsItsRoll) {
    test.Load(
        R"({ "name": "Eye", "tag": "MainCamera", "Camera": {} }, { "name": "Panel" }, { "name": "Bench tester", "position": [1, -0.5, 4] },
        { "name": "Zoom", "rotation": [0, 0, 30], "ZoomCamera": { "renderTextureObject": "/Panel", "customAnchor": "/Bench tester" } })");
    test.Step();
    At<ZoomCamera>("Zoom").SetZoomCamActive(true);
    test.Run(2);
    const SceneObject& zoom = ObjectAt("Zoom");
    // The zoom stands at the origin, so the anchor's position is also the direction to it. A dot
    // product above 0.999 means within about 2.6 degrees.
    EXPECT_GT(Dot(zoom.Forward(), Vec3{1, -0.5f, 4}.Normalized()), 0.999f);
    const float roll = zoom.Rotation().EulerAngles().z;
    // Euler angles wrap at 360, so a roll of 359.995 is really 0.005 away from level. Taking the
    // smaller of the two distances accepts both sides of zero.
    EXPECT_NEAR(std::min(roll, 360 - roll), 0, 0.01f) << "The magnified picture stays level";
}

TEST_F(Shell, GaugesReadTheirHandles) {
    test.Load(R"({ "name": "Spindle", "Rotatable": { "useLimits": true, "upperLimit": 360 } },
        { "name": "Dial", "Text3D": {}, "MerovicIndicator": { "rotatable": "/Spindle", "textMesh": "." } },
        { "name": "Chain", "KinematicPullable": { "maxDistance": 0.04 } },
        { "name": "Sag", "Text3D": {}, "KettendurchhangDisplay": { "pullable": "/Chain", "textMesh": "." } },
        { "name": "Plunger", "KinematicPullable": { "maxDistance": 1 } },
        { "name": "Scale", "KinematicPullable": { "maxDistance": 1 } },
        { "name": "Ring", "KinematicPullable": { "maxDistance": 1 } },
        { "name": "Tester", "BeltTensionMeasurementTool": { "pressObject": "/Plunger", "upperPressable": "/Scale",
          "smallORing": "/Ring" } },
        { "name": "Reading", "Text3D": {}, "WriteDistanceToText": { "tension": "/Tester", "textMesh": "." } },
        { "name": "Bubble", "MeshRenderer": {}, "LibelleBubbleColor": { "meshRenderer": ".",
          "greenBubbleMaterial": { "type": "Material", "color": "green" }, "defaultMaterial": { "type": "Material" } } },
        { "name": "Up", "active": false }, { "name": "Down", "active": false },
        { "name": "Arrows", "HaarlinealArrows": { "arrow1": "/Up", "arrow2": "/Down" } })");
    test.Step();
    At<Tavorin::Rotatable>("Spindle").SetTotalturnangle(90);
    At<Tavorin::KinematicPullable>("Chain").SetDistance(0.04f);
    // The plunger goes in to 0.4 and back to 0 with a frame after each move, so that the tool can
    // see every distance on the way. The 10.0 cm read below has to remain after the plunger is
    // back.
    for (const float plunger : {0.2f, 0.4f, 0.2f, 0.f}) {
        At<Tavorin::KinematicPullable>("Plunger").SetDistance(plunger);
        test.Step();
    }
    // A quarter turn, 90 of 360 degrees, reads as 25.00, so a full turn is 100 units on the dial.
    EXPECT_EQ(At<ui::Text>("Dial").GetText(), "25.00");
    EXPECT_EQ(At<ui::Text>("Sag").GetText(), "12.0 mm");
    EXPECT_EQ(At<ui::Text>("Reading").GetText(), "10.0 cm");

    auto& bubble = At<LibelleBubbleColor>("Bubble");
    // 15 degrees is the target, and 1.5 degrees to either side is already outside the green range.
    // The arrows use the same three angles: the first shows below the target, the second above it,
    // and neither at 15.
    for (const auto [angle, green] : {std::pair{13.5f, false}, {15.f, true}, {16.5f, false}}) {
        bubble.SetBubbleColor(angle);
        EXPECT_EQ(At<MeshRenderer>("Bubble").SharedMaterial() == bubble.greenBubbleMaterial, green) << angle;
    }
    auto& arrows = At<HaarlinealArrows>("Arrows");
    arrows.UpdateArrowState(13.5f);
    EXPECT_TRUE(ObjectAt("Up").ActiveSelf());
    arrows.UpdateArrowState(15);
    EXPECT_FALSE(ObjectAt("Up").ActiveSelf() || ObjectAt("Down").ActiveSelf());
    arrows.UpdateArrowState(16.5f);
    EXPECT_TRUE(ObjectAt("Down").ActiveSelf());
}

TEST_F(Shell, CountersAndTriggersActOncePerStep) {
    test.Load(R"({ "name": "Counter", "EventCounter": {} }, { "name": "Lid", "OpenCloseAnimationTrigger": {} })");
    test.Step();
    auto& counter = At<EventCounter>("Counter");
    counter.threasholdReached.Subscribe(&counter, [&] { heard.push_back("reached"); });
    counter.Increment();
    counter.Decrement();
    counter.Increment();
    EXPECT_TRUE(heard.empty());
    // The count runs 1, 0, 1, 2, and reaching 2 raises the event and sets it back to 0. A
    // decrement at 0 changes nothing, so the count cannot go negative.
    counter.Increment();
    EXPECT_THAT(heard, ElementsAre("reached"));
    EXPECT_EQ(counter.Count(), 0);
    counter.Decrement();
    EXPECT_EQ(counter.Count(), 0);

    auto& lid = At<OpenCloseAnimationTrigger>("Lid");
    lid.Open();
    // Open() has already used this frame, so Close() is ignored and not kept for later. After the
    // steps below it has to be called again.
    lid.Close();
    EXPECT_TRUE(lid.IsOpen()) << "One call per frame";
    test.Step(2);
    lid.Close();
    EXPECT_FALSE(lid.IsOpen());
}

}  // namespace
}  // namespace Electrical
