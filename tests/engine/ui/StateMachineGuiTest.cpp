/*
 * Runs a state machine whose action draws a label and a button, and follows a click through to the
 * next state. The drawn controls appear as children of the GUI object, built from the templates it
 * names. A click comes back as the return value of the button call, and the action then sends the
 * event that changes the state.
 */
#include "engine/fsm/Register.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/scene/Search.h"
#include "engine/ui/Register.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/xr/Register.h"
#include "support/scene/TestEngine.h"

namespace engine::ui {
namespace {

/// Offers a button while its state is active, and sends "Chosen" when it is clicked.
struct Choice : fsm::Action {
    void OnWake() override { AskForGui(); }
    void OnGui(fsm::Gui& gui) override {
        gui.Label("Pick one");
        // The same call puts the button on show and reports a click on it.
        if (gui.Button("Go")) SendEvent("Chosen");
    }
};

TEST(StateMachineGui, DrawsTheActiveStatesButtonsAndHidesThemOnceLeft) {
    TestEngine engine([](Registry& types) {
        for (const auto add : {RegisterRender, RegisterPhysics, RegisterInput, RegisterXr, RegisterUi, RegisterFsm})
            add(types);
        // The JSON below names this type, so it has to be registered before loading.
        types.Add<Choice>();
    });
    engine.Load(R"({ "template": "ui/screen-canvas", "children": [{ "name": "Gui", "Column": {},
                       "StateMachineGui": { "buttonTemplate": "ui/secondary-button", "textTemplate": "ui/text" } }] },
                   { "StateMachine": { "states": [{ "name": "Asking", "actions": [{ "Choice": {} }],
                                                    "transitions": { "Chosen": "Done" } }, { "name": "Done" }] } })");
    engine.Step(2);
    const auto gui = FindByName("Gui");
    ASSERT_EQ(gui->ChildCount(), 2);
    EXPECT_EQ(gui->Child(0).GetComponent<Text>()->GetText(), "Pick one");
    Button& button = *gui->Child(1).GetComponent<Button>();
    EXPECT_EQ(button.Owner().GetComponentInChildren<Text>()->GetText(), "Go");
    button.Click();
    // Click() alone does not change the state; the action learns of it during this step, and the
    // button is hidden after the next.
    engine.Step();
    EXPECT_EQ(FindFirst<fsm::StateMachine>()->ActiveStateName(), "Done");
    engine.Step();
    EXPECT_FALSE(button.Owner().ActiveSelf());
}

}  // namespace
}  // namespace engine::ui
