/*
 * Runs networked state machines on the peers of one TestHost and, where several take part, checks
 * that their copies agree. A test changes something on one peer, through an event, a button or a
 * handle, lets the host run, and then compares the state names, in one case also on a peer that
 * enters late. The first fixture loads a room template with several stations; the second builds a
 * small machine in JSON to try a meeting point under either action name. FindByName works on the
 * current peer, so Use() comes before it.
 */
#include "app/Types.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/Localization.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "support/sync/TestHost.h"
#include "sync/fsm/OrvaneNetworkFsm.h"

namespace Orvane {
namespace {

/// The shared state-machine room.
struct StateMachineRoom : testing::Test {
    // On() picks the given peer's own copy of the station, so one station can be compared peer by
    // peer.
    static std::string State(TestPeer& peer, std::string_view station) {
        return std::string(On<fsm::StateMachine>(peer, station)->ActiveStateName());
    }
    /// A short press of a button, as its peer's pointer makes it.
    void Press(TestPeer& peer, std::string_view button) {
        On<Tavorin::Pressable>(peer, button)->SetIsButtonPressed(true);
        // The host must run between the two edges, or the press would be over before the peers had
        // a step to notice it.
        host.Run(0.3);
        On<Tavorin::Pressable>(peer, button)->SetIsButtonPressed(false);
    }

    TestHost host{R"({ "template": "rooms/state-machines/state-machines" })", 1, RegisterAllTypes};
};

TEST_F(StateMachineRoom, ThePlugAndTheSwitchCountOnlyTogetherAndALateJoinerFindsTheState) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<OrvaneNetworkIdentity>(ann, "Checks/Top/Plug")->RequestAuthority();
    // Gives the request time to be granted before Ann moves the plug.
    host.Run(0.5);
    ann.Use();
    FindByName("Checks/Top/Socket/Field")
        ->GetComponent<Tavorin::SnapField>()
        ->ExtSnapObject(*FindByName("Checks/Top/Plug")->GetComponent<Tavorin::Snappable>());
    host.Run(1.5);
    // The plug is only half of the condition, so neither copy may have moved on.
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(State(*peer, "Checks"), "Waiting");

    On<OrvaneNetworkIdentity>(bob, "Checks/Top/Switch")->RequestAuthority();
    host.Run(0.5);
    On<Tavorin::FlipSwitch>(bob, "Checks/Top/Switch")->FlipUp();
    host.Run(1.5);
    // Carl enters after the change and so saw neither the plug nor the switch being moved; he can
    // only take over the state as it stands.
    TestPeer& carl = host.Enter();
    host.Run(1.5);
    for (TestPeer* peer : {&ann, &bob, &carl}) {
        EXPECT_EQ(State(*peer, "Checks"), "Plugged in and up");
        peer->Use();
        EXPECT_EQ(FindByName("Checks")->FindDescendant("State")->GetComponent<ui::Text>()->GetText(),
                  "Plugged in and up");
    }
}

TEST_F(StateMachineRoom, TwoUsersPassTheMeetingPointTogether) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    Press(ann, "Together/Top/Left button/Cap");
    host.Run(1);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(State(*peer, "Together"), "Waiting for both");
    Press(bob, "Together/Top/Right button/Cap");
    host.Run(1);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_EQ(State(*peer, "Together"), "Passed together");
        // A shared variable: the master keeps its own value when it reads it back from the network. (The other check's
        // result stays unwritten: the one that fired asked it, and asking writes nothing.)
        EXPECT_TRUE(On<fsm::StateMachine>(*peer, "Together")->variables.Value<bool>("left"));
    }
    // Nobody touches the station now: the machine goes back to waiting by itself within these 5 s.
    host.Run(5);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(State(*peer, "Together"), "Waiting for both");
}

TEST_F(StateMachineRoom, TheHandlesAreCheckedInTurnAndPutBack) {
    TestPeer& ann = host.Enter();
    On<Tavorin::KinematicPullable>(ann, "Handles/Top/Cabinet/Drawer")->SetDistance(1);
    host.Run(1);
    EXPECT_EQ(State(ann, "Handles"), "Turn the knob to High");
    On<Tavorin::RotarySwitch>(ann, "Handles/Top/Selector/Knob")->SetToStep(2);
    host.Run(0.5);
    EXPECT_EQ(State(ann, "Handles"), "Put back");
    EXPECT_FLOAT_EQ(On<fsm::StateMachine>(ann, "Handles")->variables.Value<float>("turned"), 60);
    // "Put back" is left without further input: in these 2.5 s the machine returns to its first
    // state, with the drawer at 0 and the knob at step 1.
    host.Run(2.5);
    EXPECT_EQ(State(ann, "Handles"), "Pull the drawer out");
    EXPECT_FLOAT_EQ(On<Tavorin::KinematicPullable>(ann, "Handles/Top/Cabinet/Drawer")->distance(), 0);
    EXPECT_EQ(On<Tavorin::RotarySwitch>(ann, "Handles/Top/Selector/Knob")->CurrentStepId(), 1);
}

TEST_F(StateMachineRoom, TheInstructionsSpeakAndShowTheWordsInTheInterfaceLanguage) {
    TestPeer& ann = host.Enter();
    const auto caption = [&] {
        ann.Use();
        return FindByName("Triggers")->FindDescendant("Caption")->GetComponent<ui::Text>()->GetText();
    };
    for (const auto& [language, words] : {std::pair{Language::English, "Welcome to the state machines."},
                                          std::pair{Language::German, "Willkommen bei der Ablaufsteuerung."}}) {
        ann.Use();
        Localization::Select(language);
        Press(ann, "Triggers/Top/Instructions button/Cap");
        EXPECT_EQ(State(ann, "Triggers"), "Speaking");
        EXPECT_THAT(caption(), testing::StartsWith(words));
        // The speech must have ended before the next round, whose press is expected to start it
        // anew from "Listening".
        host.Run(15);
        EXPECT_EQ(State(ann, "Triggers"), "Listening");
    }
    ann.Use();
    Localization::Select(Language::English);
}

/// A shared machine whose meeting point is written under one of the action's two names.
struct MeetingPoint : testing::TestWithParam<std::string_view> {
    // In the format string doubled braces stand for single ones and the lone pair takes the
    // parameter, so with "SyncState" the action of "Point" becomes { "SyncState": {} }.
    TestHost host{fmt::format(R"({{ "name": "Gate", "OrvaneNetworkFsm": {{}}, "StateMachine": {{ "states": [
        {{ "name": "Start", "transitions": {{ "Go": "Point" }} }},
        {{ "name": "Point", "actions": [{{ "{}": {{}} }}], "transitions": {{ "Finished": "Past" }} }},
        {{ "name": "Past" }}] }} }})",
                              GetParam()),
                  1, RegisterAllTypes};
};

TEST_P(MeetingPoint, APeerWaitingThereGoesOnOnceItBecomesTheMaster) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    // Only Bob reaches the point; the master has not published it, so he waits.
    On<fsm::StateMachine>(bob, "Gate")->SendEvent("Go");
    // Two seconds are given to show that he stays at "Point" and does not slip through to "Past".
    host.Run(2);
    EXPECT_EQ(On<fsm::StateMachine>(bob, "Gate")->ActiveStateName(), "Point");
    ann.Runner().Shutdown();
    host.Run(1);
    // His next event finds no master, so his peer takes the authority over the machine.
    On<OrvaneNetworkFsm>(bob, "Gate")->SendEventToMaster("Knock");
    ASSERT_TRUE(host.RunUntil([&] { return On<fsm::StateMachine>(bob, "Gate")->ActiveStateName() == "Past"; }));
}

TEST_P(MeetingPoint, TheMasterPassesTheSamePointTwiceInARow) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    for (int round = 0; round < 2; ++round) {
        // Back to the start without passing another point: the published index stays that of "Point".
        On<fsm::StateMachine>(ann, "Gate")->SetState("Start");
        On<fsm::StateMachine>(ann, "Gate")->SendEvent("Go");
        ASSERT_TRUE(host.RunUntil([&] { return On<fsm::StateMachine>(ann, "Gate")->ActiveStateName() == "Past"; }))
            << "round " << round;
    }
    host.Run(1);
    // Bob follows, though he was sent no event himself.
    EXPECT_EQ(On<fsm::StateMachine>(bob, "Gate")->ActiveStateName(), "Past");
}

// Two names times two tests give four cases.
INSTANTIATE_TEST_SUITE_P(BothNames, MeetingPoint, testing::Values("SyncState", "SyncFsmStateAction"));

}  // namespace
}  // namespace Orvane
