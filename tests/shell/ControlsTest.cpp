/*
 * Tests the buttons, toggles, scale animations and shared sound settings of the user interface in
 * a small scene with a world-space menu. The tests point, click, press keys or call a control
 * directly, let time pass with Step and Wait, and then compare states, scales, the events
 * collected by Note and Heard, and the names of the audio sources that played.
 */
#include "ShellScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/pointer/EventSystem.h"
#include "shell/controls/UiFeedback.h"

namespace Orvane {
namespace {

using testing::ElementsAre;

class Controls : public ShellScene {
protected:
    // The settings object names one audio source for world space and one for canvas space. The
    // controls sit on a world canvas, so the tests expect "World" in `played`.
    Controls() {
        test.Load(
            R"({ "name": "Feedback", "Orvane_UI_Settings": { "audioSource_worldSpace": "World", "audioSource_canvasSpace": "Screen",
                       "hoverSound": "sounds/click.wav", "pressedUpSound": "sounds/ui_up.wav" },
                       "children": [{ "name": "World", "AudioSource": {} }, { "name": "Screen", "AudioSource": {} }] },
                     { "template": "ui/world-canvas", "position": [0, 1.65, 1.25], "children": [
                       { "Column": { "spacing": 16 }, "children": [
                         { "template": "ui/primary-button", "name": "Save", "with": { "text": "Save" } },
                         { "template": "ui/switch", "name": "Sound", "with": { "text": "Sound" } } ] } ] })");
        Step();
        // Subscribed after the first Step, so sounds made while the scene starts up would not be
        // counted.
        Audio::OnPlay().Subscribe(&listener,
                                  [this](AudioSource& source, const AudioClip&) { played.push_back(source.Name()); });
    }

    Object listener;
    std::vector<std::string> played;
};

TEST_F(Controls, MenuButtonsAreTheApplicationsOwn) {
    auto& button = Get<Orvane_UI_Button>("Save");
    Note(button.onHighlightedState, "highlighted");
    Note(button.OnClick, "click");
    Hover("Save");
    Hover("Save");
    EXPECT_THAT(Heard(), ElementsAre("highlighted")) << "a state entered twice is told once";
    EXPECT_THAT(played, ElementsAre("World"));
    // The world source is a single shared object; it has been moved to the button so that the
    // sound comes from there.
    EXPECT_THAT(Get<AudioSource>("World").Owner().Position(), IsNear(button.Owner().Position(), 1e-4));

    Click(button.Owner());
    // Heard starts afresh after each reading. Releasing the mouse first returns the button to
    // hovered, which is told as "highlighted", and the click follows.
    EXPECT_THAT(Heard(), ElementsAre("highlighted", "click")) << "from pressed back to hovered";
}

TEST_F(Controls, ASubmittedButtonReturnsToItsRealState) {
    auto& button = Get<Orvane_UI_Button>("Save");
    Note(button.OnClick, "click");
    button.Select();
    Press(Key::Return);
    EXPECT_EQ(button.currentSelectionState, ui::SelectionState::Pressed);
    // A key press has no release over the button, so the pressed state has to end by itself; 0.3
    // seconds are enough for that.
    Wait(0.3);
    EXPECT_THAT(Heard(), ElementsAre("click"));
    EXPECT_EQ(button.currentSelectionState, button.State());
    // Without this line the test would also pass if both values were stuck at Pressed.
    EXPECT_NE(button.currentSelectionState, ui::SelectionState::Pressed);
}

TEST_F(Controls, AToggleSetByCodeSoundsAndTellsTheOpposite) {
    auto& toggle = Get<Orvane_UI_Toggle>("Sound");
    std::vector<bool> inverse;
    toggle.OnValueChangedInverse.Subscribe(&listener, [&](bool value) { inverse.push_back(value); });
    // The toggle starts off, so switching it on by code must report false to the inverse listeners
    // and sound once, without a pointer being involved.
    toggle.SetIsOn(true);
    EXPECT_THAT(inverse, ElementsAre(false));
    EXPECT_THAT(played, ElementsAre("World"));
}

TEST_F(Controls, ScaleAnimationsStartFromTheOppositeEnd) {
    auto& grow =
        *test.Add(
                 R"({ "Orvane_UI_ScaleAnimation": { "animationTime": 0.5, "bigScale": 1, "smallScale": 0.5, "startScaledDown": true } })")
             ->GetComponent<Orvane_UI_ScaleAnimation>();
    Step();
    EXPECT_EQ(grow.Owner().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    grow.ScaleUp();
    Wait(0.6);
    // The start scale of 0.5 applies to all three axes, but growing changes x and y only, so z
    // stays at 0.5.
    EXPECT_THAT(grow.Owner().LocalScale(), IsNear(Vec3(1, 1, 0.5f), 1e-5));
    grow.ScaleUp();
    // One step is enough to notice a restart: an animation that began again from the small end
    // would be near 0.5 here.
    Step();
    EXPECT_THAT(grow.Owner().LocalScale(), IsNear(Vec3(1, 1, 0.5f), 1e-5)) << "already big";
}

TEST_F(Controls, ATileGrowsWhilePointedAtAndShrinksBackAfterAClick) {
    test.Add(R"({ "template": "ui/world-canvas", "position": [0.35, 1.65, 1.25], "children": [
                  { "template": "shell/grow-tile", "name": "Lab", "with": { "text": "Lab" }, "Box": { "width": 200 } } ] })");
    Step();
    const SceneObject& tile = *FindByName("Lab");
    Hover("Lab");
    Wait(0.2);
    EXPECT_THAT(tile.LocalScale(), IsNear(Vec3(1.04f, 1.04f, 1), 1e-4));
    Click(*FindByName("Lab"));
    // Moves the pointer off the tile; a tile that is still pointed at would stay at 1.04.
    Hover("Save");
    Wait(0.2);
    EXPECT_THAT(tile.LocalScale(), IsNear(Vec3::one, 1e-4));
}

TEST_F(Controls, ASecondSettingsObjectRemovesItself) {
    test.Add(R"({ "name": "Second", "Orvane_UI_Settings": {} })");
    Step();
    // Inactive objects are searched too, so merely hiding the second settings object would not
    // pass.
    EXPECT_FALSE(FindByName("Second", Inactive::Include));
}

}  // namespace
}  // namespace Orvane
