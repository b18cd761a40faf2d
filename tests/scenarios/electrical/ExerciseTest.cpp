/*
 * Follows a measurement from the leads to a finished exercise. Leads on two or three nodes, or a
 * plug in a socket, give the tester a reading; the quiz holds it back behind a question, and the
 * right answer puts it on the screen, where the exercise compares it with its entry and moves its
 * state machine on. The tests go through Place, Lift and Choose, which each let a step pass so
 * that tester and quiz can follow. The Checks tests skip all that and hand nodes, mode and value
 * straight to the comparison.
 */
#include "engine/fsm/StateMachine.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/circuit/MeasurementStateController.h"
#include "support/electrical/Workshop.h"

namespace ESim {
namespace {

using support::At;
using support::ObjectAt;
using testing::ElementsAre;
using testing::IsEmpty;
using SampleMode = DravoController::SampleMode;

/// The installation with measure points on some nodes, the sample-mode tester with its leads, the quiz and an
/// exercise that asks for L1 against N in `V`.
class Exercise : public testing::Test {
protected:
    DravoController& Build() {
        // The quiz makes its answer buttons from this template, so it must exist under the path
        // that VRButtonPrefab names below.
        test.AddFile("rooms/test/answer.jsonc", R"({ "template": "interaction/canvas-button" })");
        // The parts refer to each other by absolute path: tester and quiz name one another, and
        // both name the screen. The feedback object starts inactive, so finding it active later
        // shows that the exercise's entry was met.
        test.Load(support::SmallInstallation() + R"(,
            { "name": "Socket", "position": [2, 0, 0], "BoxCollider": { "size": 0.1, "trigger": true },
              "SnapField": { "layerMask": ["*"] } },
            { "name": "Screen", "CalmirexScreenController": { "mainScreen": "Main", "screens": ["S0", "S1", "S2", "S3",
                "S4", "S5"], "uMeasuredVoltText": "Volts", "uMeasuredHZText": "Hz", "rloMeasuredOhmText": "Ohms",
                "risoMeasuredOhmText": "Iso", "phaseMeasuredRotationText": "Rotation", "deltaTMeasuredText": "Time",
                "iDeltaNMeasuredText": "Current" },
              "children": [{ "name": "Main" }, { "name": "S0" }, { "name": "S1" }, { "name": "S2" }, { "name": "S3" },
                { "name": "S4" }, { "name": "S5" }, { "name": "Volts", "Text3D": {} }, { "name": "Hz", "Text3D": {} },
                { "name": "Ohms", "Text3D": {} }, { "name": "Iso", "Text3D": {} }, { "name": "Rotation", "Text3D": {} },
                { "name": "Time", "Text3D": {} }, { "name": "Current", "Text3D": {} }] },
            { "name": "Lead L", "Probe": {} }, { "name": "Lead N", "Probe": {} }, { "name": "Lead PE", "Probe": {} },
            { "name": "Plug", "position": [3, 0, 0], "Probe": { "probeType": "SchuKo" }, "Grabbable": {},
              "Snappable": {}, "BoxCollider": { "size": 0.05 }, "RigidBody": { "gravity": false } },
            { "name": "Tester", "DravoController": { "screenController": "/Screen", "probeL": "/Lead L",
                "probeN": "/Lead N", "probePE": "/Lead PE", "probeSchuKo": "/Plug", "rcd": "/RCD",
                "quizManager": "/Quiz", "currentMode": "V" } },
            { "name": "Quiz", "DravoQuizManager": { "screenController": "/Screen", "dravo": "/Tester",
                "QuizCanvas": "Board", "VRButtonPrefab": "rooms/test/answer", "counter": "Counter", "counterLabel": "Counter",
                "questionLabel": "Question", "AnswerParent": "Answers", "startScreen": "Start", "endScreen": "End",
                "endScreenText": "End", "nextQuestionButton": "Next" },
              "children": [{ "template": "ui/world-canvas", "name": "Board", "children": [
                { "name": "Start" }, { "name": "Question", "Text": {} }, { "name": "Answers", "Column": {} },
                { "name": "Counter", "Text": {} }, { "name": "End", "Text": {} },
                { "template": "interaction/canvas-button", "name": "Next" } ] }] },
            { "name": "Well done", "active": false },
            { "name": "Exercise", "StateMachine": { "states": [
                { "name": "Measuring", "transitions": { "L1 against N": "Done" } }, { "name": "Done" } ] },
              "MeasurementStateController": { "fSM": ".", "quizManager": "/Quiz", "measurementStates": [
                { "Name": "L1-N", "sampleMode": "V", "eNodeL": "/L1 A", "eNodeN": "/N A", "fsmEventName": "L1 against N",
                  "feedbackGO": "/Well done" } ] } })");
        test.Step(3);
        return At<DravoController>("Tester");
    }

    // Tells the lead directly that it is on the node, without moving it there. A lead may go from
    // one node to the next without a Lift in between, as the phase rotation test does.
    void Place(std::string_view lead, std::string_view node) {
        At<Probe>(lead).PlacedAtProbePoint(&At<ENode>(node));
        test.Step();
    }
    // The node is read from the lead itself, so the lead should have been placed before.
    void Lift(std::string_view lead) {
        At<Probe>(lead).RemovedFromProbePoint(At<Probe>(lead).eNode.Get());
        test.Step();
    }
    // Texts in the order of the buttons under the answer column, and empty while no question is
    // up. Several tests rely on that order.
    std::vector<std::string> Answers() {
        std::vector<std::string> texts;
        for (const auto& button : ObjectAt("Answers").GetComponentsInChildren<Tavorin::VRUIButton>()) {
            texts.push_back(button->GetComponentInChildren<ui::Text>()->GetText());
        }
        return texts;
    }
    /// The answer button that shows this text.
    void Choose(std::string_view answer) {
        // Hands the button to the quiz instead of clicking it, and returns at once, so the loop
        // does not go on over buttons that the answer may have changed.
        for (const auto& button : ObjectAt("Answers").GetComponentsInChildren<Tavorin::VRUIButton>()) {
            if (button->GetComponentInChildren<ui::Text>()->GetText() == answer) {
                quiz.CheckAnswer(*button);
                test.Step();
                return;
            }
        }
        // FAIL returns from the function it stands in, which must be void for that. It ends only
        // this helper; the test itself runs on and is marked as failed.
        FAIL() << "No answer " << answer;
    }
    std::string Shown(std::string_view text) { return At<ui::Text>(text).GetText(); }

    // The order of these members matters: Build loads the scene through the engine, and the quiz
    // can be looked up only once the scene is there.
    TestEngine test{support::RegisterWorkshop};
    DravoController& tester = Build();
    DravoQuizManager& quiz = At<DravoQuizManager>("Quiz");
};

TEST_F(Exercise, APredictedVoltageReachesTheScreenAndMeetsTheExercise) {
    EXPECT_TRUE(tester.IsOn());
    Place("Lead L", "L1 A");
    EXPECT_FALSE(ObjectAt("Board").ActiveSelf()) << "No question before the leads are on their points";
    EXPECT_THAT(Answers(), IsEmpty());
    Place("Lead N", "N A");
    EXPECT_TRUE(ObjectAt("Board").ActiveSelf());
    // 230 V is the real reading. 398.37 V is the voltage between two phases, 230 times the square
    // root of 3, and so a likely mistake.
    EXPECT_THAT(Answers(), ElementsAre("0 V", "24 V", "230 V", "398.37 V"));
    EXPECT_EQ(Shown("Question"), "Welchen Wert erwarten Sie für diese V Messung?");
    // While the question is open, the screen shows this text in place of the value, or it would
    // give the answer away.
    EXPECT_EQ(Shown("Volts"), "   Quiz Time!   ");
    Choose("24 V");
    EXPECT_EQ(Shown("Question"), "Falsch: Wiederholen Sie bitte die V Messung.");
    EXPECT_FALSE(ObjectAt("Well done").ActiveSelf());

    // After a wrong answer the measurement has to be repeated: lifting one lead and placing it
    // again brings a new reading and a new question.
    Lift("Lead N");
    Place("Lead N", "N A");
    Choose("230 V");
    EXPECT_EQ(Shown("Volts"), "230 V");
    EXPECT_TRUE(ObjectAt("Well done").ActiveSelf());
    EXPECT_EQ(At<fsm::StateMachine>("Exercise").ActiveStateName(), "Done");
}

TEST_F(Exercise, ALiftedLeadCountsAsNone) {
    // Collects each reported reading, so that an extra report on lifting the lead would show up as
    // a second element.
    std::vector<float> volts;
    tester.OnMeasurement.Subscribe(
        &tester, [&](const std::vector<ENode*>*, SampleMode, float value) { volts.push_back(value); });
    Place("Lead L", "L1 A");
    Place("Lead N", "N A");
    Lift("Lead L");
    EXPECT_THAT(volts, ElementsAre(230)) << "One reading, with both leads placed";
    EXPECT_EQ(tester.measuredVoltageV, 0) << "Not 230 once L is lifted";
    EXPECT_FALSE(ObjectAt("Board").ActiveSelf());
}

TEST_F(Exercise, SwitchingUpstreamMeasuresAgain) {
    Place("Lead L", "L1 B");
    Place("Lead N", "N A");
    EXPECT_EQ(tester.measuredVoltageV, 230);
    // No lead moves and no step passes: the change has to reach the tester within the call that
    // flips the switch.
    At<RCD>("RCD").flipRCDSwitch(false);
    EXPECT_EQ(tester.measuredVoltageV, 0);
}

TEST_F(Exercise, PhaseRotationFollowsTheLeadOrder) {
    tester.SetMode(SampleMode::PHASE_ROT);
    EXPECT_TRUE(ObjectAt("Lead PE").ActiveSelf());
    Place("Lead L", "L1 A");
    // In this mode the earth lead serves as the second phase lead. The order L, PE, N on L1, L2,
    // L3 gives 1, which the quiz shows as 123.
    Place("Lead PE", "L2 A");
    Place("Lead N", "L3 A");
    EXPECT_EQ(tester.measuredPhaseRotation, 1);
    EXPECT_THAT(Answers(), ElementsAre("321", "---", "123", "456"));
    Choose("123");
    EXPECT_EQ(Shown("Rotation"), "123");
    // Swapping two of three phases turns the direction round, hence -1 below.
    Place("Lead PE", "L3 A");
    Place("Lead N", "L2 A");
    EXPECT_EQ(tester.measuredPhaseRotation, -1);
    // An earth node carries no phase, so there is no rotation to find and the result is 0.
    Place("Lead N", "PE A");
    EXPECT_EQ(tester.measuredPhaseRotation, 0);
}

TEST_F(Exercise, TheRcdModesTripThroughThePlugInASocket) {
    tester.SetMode(SampleMode::DELTA_T);
    EXPECT_FALSE(ObjectAt("Lead L").ActiveSelf());
    EXPECT_TRUE(ObjectAt("Plug").ActiveSelf());
    tester.StartOnButtonPressed();
    // -1 stands for no result, here and again once the device has tripped.
    EXPECT_EQ(tester.measuredDeltaT_RCDmS, -1) << "Not plugged in";
    // Snaps the plug in without a hand. The tester then finds its circuit through the socket.
    At<Tavorin::SnapField>("Socket").ExtSnapObject(*ObjectAt("Plug").GetComponent<Tavorin::Snappable>());
    test.Step();
    tester.StartOnButtonPressed();
    EXPECT_EQ(tester.measuredDeltaT_RCDmS, 18);
    // A tripped device has its lever up.
    EXPECT_TRUE(At<Tavorin::FlipSwitch>("RCD lever").IsUp());
    tester.StartOnButtonPressed();
    EXPECT_EQ(tester.measuredDeltaT_RCDmS, -1) << "The device is off now";
}

TEST_F(Exercise, ContinuityQuestionsOfferTheValueAndDistractors) {
    tester.SetMode(SampleMode::RLO);
    Place("Lead L", "L1");
    Place("Lead N", "L1 A");
    // Continuity is started with the button once the leads are on, whereas the voltage and
    // rotation tests get their reading from placing them.
    tester.StartOnButtonPressed();
    test.Step();
    const auto answers = Answers();
    // A fatal check, because the lines below index the first and the last answer.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "0.2 Ω");
    EXPECT_EQ(answers[3], "---");
    Choose("0.2 Ω");
    // The screen puts the unit directly behind the number, while the answer button has a space
    // between them.
    EXPECT_EQ(Shown("Ohms"), "0.2Ω");
    Place("Lead N", "L2 A");
    tester.StartOnButtonPressed();
    test.Step();
    // Two phases have no conductor between them, so the sign for no reading becomes the first
    // answer in place of a number.
    EXPECT_EQ(Answers()[0], "---") << "Different phases";
}

TEST(SampleModeFormats, UnitsPrefixesAndTheSwitchedOffInsulation) {
    TestEngine test;
    // -1 is read by mode: for insulation it means a resistance above the range, for continuity no
    // reading. Times and currents change to the larger unit above a thousand, so 450 stays in
    // thousandths and 1450 becomes 1.45. Small resistances keep three decimals: 0.0071 becomes
    // 0.007.
    for (const auto [value, mode, text] : {std::tuple{-1.f, SampleMode::RISO, "> 1MΩ"},
                                           {-1.f, SampleMode::RLO, "---"},
                                           {450.f, SampleMode::DELTA_T, "450 mS"},
                                           {1450.f, SampleMode::DELTA_T, "1.45 S"},
                                           {23.7f, SampleMode::I_DELTA_N, "23.7 mA"},
                                           {2200.f, SampleMode::I_DELTA_N, "2.2 A"},
                                           {0.0071f, SampleMode::RLO, "0.007 Ω"},
                                           {1500.f, SampleMode::RISO, "1.5 kΩ"}}) {
        EXPECT_EQ(DravoController::formatMeasuredValue(value, mode), text);
    }
}

// Builds on the whole scene of Exercise, because the entries need real nodes that have a phase.
class Checks : public Exercise {
protected:
    MeasurementStateController& checks = At<MeasurementStateController>("Exercise");
    // An empty name gives a null node, which stands for a lead that is not placed. The order is
    // that of the leads, L before N.
    std::vector<ENode*> Nodes(std::initializer_list<std::string_view> names) {
        std::vector<ENode*> nodes;
        for (const auto name : names) nodes.push_back(name.empty() ? nullptr : &At<ENode>(name));
        return nodes;
    }
    // The entry and the nodes come by value, so a test can go on changing its entry between calls,
    // and the list lives as long as the call that takes its address.
    bool Met(MeasurementStateController::MeasurementState state, std::vector<ENode*> nodes, SampleMode mode,
             float value) {
        return checks.checkCondition(state, &nodes, mode, value);
    }
};

TEST_F(Checks, LeadsModeAndValueDecideAnEntry) {
    MeasurementStateController::MeasurementState entry;
    entry.eNodeL = &At<ENode>("L1 A");
    entry.eNodeN = &At<ENode>("N A");
    // A fresh entry is in voltage mode, so only its two points have to be set here.
    EXPECT_TRUE(Met(entry, Nodes({"L1 A", "N A"}), SampleMode::V, 230));
    EXPECT_FALSE(Met(entry, Nodes({"N A", "L1 A"}), SampleMode::V, 230));
    // Swapped leads are turned down before the value is looked at, so nothing about a wrong value
    // is logged.
    EXPECT_EQ(test.Logged("Wrong measured value"), 0);
    // With this flag the same two points count in either order.
    entry.InterchangeableProbePlacement = true;
    EXPECT_TRUE(Met(entry, Nodes({"N A", "L1 A"}), SampleMode::V, 230));
    EXPECT_FALSE(Met(entry, Nodes({"N A", "L1 A"}), SampleMode::RLO, 230)) << "Another mode";

    entry.eNodeL = &At<ENode>("PE A");
    EXPECT_TRUE(Met(entry, Nodes({"PE A", "N A"}), SampleMode::V, 0)) << "Neutral against earth at 0 V";
    entry.sampleMode = SampleMode::RISO;
    // For insulation, -1 is the good result, above the range. A small value such as 0.3 means a
    // poor insulation and is logged with value and mode.
    EXPECT_TRUE(Met(entry, Nodes({"PE A", "N A"}), SampleMode::RISO, -1));
    EXPECT_FALSE(Met(entry, Nodes({"PE A", "N A"}), SampleMode::RISO, 0.3f));
    EXPECT_EQ(test.Logged("Wrong measured value (0.3) for RISO"), 1);
    entry.sampleMode = SampleMode::DELTA_T;
    // The residual-current modes measure through the plug, so an empty node list is accepted even
    // though the entry still names two points.
    EXPECT_TRUE(Met(entry, {}, SampleMode::DELTA_T, 18)) << "No lead check";
}

TEST_F(Checks, AnEntryWithoutPointsIsNotMetByUnplacedLeads) {
    MeasurementStateController::MeasurementState entry;
    // Entry and leads are both null here and would match if simply compared. An entry that nobody
    // filled in must not be met by a tester that touches nothing.
    EXPECT_FALSE(Met(entry, Nodes({"", ""}), SampleMode::V, 0));
    EXPECT_EQ(test.Logged("because ProbePoints are not set"), 1);
}

TEST_F(Checks, AnEmptyListSendsTheSummaries) {
    checks.measurementStates.clear();
    // Borrows the event name of the transition in the scene, so that sending the summary shows as
    // the move to Done.
    checks.fsmEvent_AllConditionsMet = "L1 against N";
    // With no entries there is none left unmet, so the summary goes out at once. The node list may
    // be null because no entry reads it.
    checks.CheckStates(nullptr, SampleMode::V, 0);
    EXPECT_EQ(At<fsm::StateMachine>("Exercise").ActiveStateName(), "Done");
}

}  // namespace
}  // namespace ESim
