/*
 * Covers the step controller and the checkers that decide when a step is done. The controller
 * keeps a shared index in a variable and a local step that follows it; once the current step's
 * checkers are satisfied or gone, it raises the index by one per frame up to the last step.
 * Sequence prepares the files and the index first, and Start then loads the controller, so a
 * preset index is in place before the controller reads it. The checker tests work without a
 * controller and ask IsDone directly.
 */
#include "engine/scene/content/ContentFault.h"
#include "support/training/TrainingRoom.h"
#include "training/steps/Checkers.h"
#include "training/steps/NetworkStepControllerSync.h"

namespace Orvane::Steps {
namespace {

/// Five steps; each but the last waits for a checker object of its own, which a test switches off to finish it.
struct Sequence {
    std::vector<int> activations = std::vector<int>(5);  // Before the engine, whose end still activates steps.
    TestEngine engine{RegisterTrainingRoom};

    explicit Sequence(int presetIndex = 0) {
        engine.AddFile("index.jsonc", R"({"type": "IntVar"})");
        engine.AddFile("done.jsonc", R"({"type": "BoolVar"})");
        for (int i = 0; i < 5; ++i) engine.AddFile(fmt::format("s{}.jsonc", i), R"({"type": "Step"})");
        Index()->ChangeValue(presetIndex);
        // Subscribed before the controller exists, so activations made while it starts are counted
        // as well.
        for (int i = 0; i < 5; ++i) At(i)->OnStepActivated.Subscribe([this, i] { ++activations[i]; });
    }

    // The settings are pasted into the controller's JSON after its last entry, so a text that is
    // not empty must begin with a comma.
    Ref<NetworkStepControllerSync> Start(const std::string& settings = "") {
        std::string checkers;
        // Stops at four on purpose: s4 gets no checker and so counts as done from the start.
        for (int i = 0; i < 4; ++i) {
            checkers +=
                fmt::format(R"(, {{"name": "C{}", "BoolVarChecker": {{"step": "s{}", "variable": "done"}}}})", i, i);
        }
        engine.Load(fmt::format(R"({{"name": "Steps", "NetworkStepControllerSync": {{
            "individualSteps": ["s0", "s1", "s2", "s3", "s4"], "stepIdSyncVar": "index",
            "waitForNetworkConnection": false {}}}}}{})",
                                settings, checkers));
        engine.Step(2);
        return FindByName("Steps")->GetComponent<NetworkStepControllerSync>();
    }
    Shared<Step> At(int i) {
        // LoadAsset works on the current engine, so this one is selected before the lookup.
        engine.Use();
        return LoadAsset<Step>(fmt::format("s{}", i));
    }
    // Switching the object off takes its checker away from the step, which then has nothing left
    // to wait for. The variable "done" is never touched.
    void Finish(int i) { FindByName(fmt::format("C{}", i))->SetActive(false); }
    Shared<IntVar> Index() { return LoadAsset<IntVar>("index"); }
};

TEST(Steps, MoveOnWhenDoneOneAFrameAndStayAtTheLast) {
    Sequence room;
    const auto steps = room.Start();
    EXPECT_TRUE(room.At(0)->IsActive());
    room.engine.Step(3);
    EXPECT_EQ(steps->CurrentStepID(), 0) << "its checker is not satisfied";
    room.Finish(0);
    room.Finish(1);
    // Steps 0 and 1 are both done by now, so moving through them at once would end at 2; a single
    // frame must stop at 1.
    room.engine.Step(1);
    EXPECT_EQ(steps->CurrentStepID(), 1) << "one step a frame";
    room.engine.Step(1);
    EXPECT_EQ(steps->CurrentStepID(), 2);
    room.Finish(2);
    room.Finish(3);
    // Far more frames than the two moves need. Step 4 is done too, so a controller without an
    // upper limit would try index 5 here.
    room.engine.Step(10);
    EXPECT_EQ(steps->CurrentStepID(), 4);
    EXPECT_TRUE(room.At(4)->IsActive());
    EXPECT_FALSE(room.At(3)->IsActive());
    EXPECT_EQ(room.engine.Logged("StepID out of bounds"), 0) << "the done last step stays";

    // The valid indices are 0 to 4. A 5 from outside is logged and leaves the shared index as it
    // was.
    steps->SetStepID(5);
    EXPECT_EQ(room.engine.Logged("StepID out of bounds"), 1);
    EXPECT_EQ(room.Index()->Value(), 4);
}

TEST(Steps, TheStartStepAppliesOnlyWhileTheSharedIndexIsZero) {
    struct Case {
        std::string settings;
        int preset, expectedActivations, refusals;
    };
    // The start step 2 is used at index 0 and ignored at index 3. Where it applies, step 2 is
    // activated twice if backward jumps are allowed; if not, one of the two becomes a logged
    // refusal.
    for (const Case& c : {Case{R"(, "startStepID": 2)", 0, 2, 0},
                          Case{R"(, "startStepID": 2, "allowBackwardsJumping": false)", 0, 1, 1},
                          Case{R"(, "startStepID": 2)", 3, 0, 0}}) {
        SCOPED_TRACE(c.settings + " at " + std::to_string(c.preset));
        Sequence room(c.preset);
        const auto steps = room.Start(c.settings);
        // A preset other than zero wins over the start step.
        const int current = c.preset ? c.preset : 2;
        EXPECT_EQ(steps->LocalStepID(), current);
        EXPECT_EQ(room.activations[2], c.expectedActivations);
        if (c.preset) EXPECT_EQ(room.activations[3], 1);
        EXPECT_EQ(room.engine.Logged("backwardsJumping not allowed"), c.refusals);
    }
}

TEST(Steps, RefusedBackwardJumpsKeepTheStepAndTheAdvanceWalksUpToTheNextFreeIndex) {
    Sequence room(4);
    const auto steps = room.Start(R"(, "allowBackwardsJumping": false)");
    room.Finish(0);
    // Shared and local index part here: the variable takes the 1, while the controller refuses to
    // go back and stays at step 4.
    steps->SetStepID(1);
    EXPECT_TRUE(room.At(4)->IsActive());
    EXPECT_EQ(steps->CurrentStepID(), 1) << "the shared value keeps the refused index";
    room.engine.Step(1);
    EXPECT_EQ(steps->CurrentStepID(), 2) << "step 4 has no checker, so it is done";
    // The shared index climbs on by one per frame, 2, 3, 4, until it meets the local step again.
    // Step 4 was never left, so its activation count stays at one.
    room.engine.Step(5);
    EXPECT_EQ(steps->CurrentStepID(), 4);
    EXPECT_EQ(steps->LocalStepID(), 4);
    EXPECT_EQ(room.activations[4], 1);
}

TEST(Steps, DisablingTheControllerGoesBackToTheFirstStepAndClearsTheText) {
    Sequence room(3);
    room.engine.AddFile("text.jsonc", R"({"type": "StringVar", "defaultValue": "-"})");
    const auto steps = room.Start(R"(, "localTextVar": "text")");
    // A text other than the default, so that the return to "-" can be seen.
    LoadAsset<StringVar>("text")->ChangeValue("Step 3");
    steps->SetEnabled(false);
    EXPECT_FALSE(room.At(3)->IsActive());
    EXPECT_TRUE(room.At(0)->IsActive());
    EXPECT_EQ(LoadAsset<StringVar>("text")->Value(), "-");
}

TEST(Checkers, FloatConditionsIncludeTheirBoundsAndRestartTheDelayWhenBroken) {
    using Checker::ConditionHolds;
    using enum Checker::ConditionTypes;
    // The last two arguments are the bounds. A value exactly on one of them, 0 or 1, counts as
    // between and as outside at the same time.
    for (const float value : {0.f, 1.f}) {
        EXPECT_TRUE(ConditionHolds(InBetween, value, 0.f, 0.f, 1.f));
        EXPECT_TRUE(ConditionHolds(OutsideOf, value, 0.f, 0.f, 1.f));
    }
    EXPECT_FALSE(ConditionHolds(OutsideOf, 0.5f, 0.f, 0.f, 1.f));
    // A number that matches no condition type must come out as not satisfied.
    EXPECT_FALSE(ConditionHolds(static_cast<Checker::ConditionTypes>(9), 0.f, 0.f, 0.f, 1.f));

    TestEngine engine{RegisterTrainingRoom};
    engine.AddFile("level.jsonc", R"({"type": "FloatVar"})");
    const auto checker =
        engine.Add(R"({"FloatVarChecker": {"variable": "level", "requiredValue": 1, "checkDelay": 0.5}})")
            ->GetComponent<Checker::FloatVarChecker>();
    const auto level = LoadAsset<FloatVar>("level");
    level->ChangeValue(1);
    EXPECT_FALSE(checker->IsDone());
    engine.Run(0.4);
    level->ChangeValue(0.9f);
    // Asked while the value is wrong, so the checker has the chance to notice the break before the
    // value is restored.
    EXPECT_FALSE(checker->IsDone());
    level->ChangeValue(1);
    EXPECT_FALSE(checker->IsDone());
    // The value has now been right for 0.4 + 0.4 s in total, but for just 0.4 s since the break,
    // short of the 0.5 s delay. The next 0.2 s make it 0.6.
    engine.Run(0.4);
    EXPECT_FALSE(checker->IsDone()) << "the break restarted the delay";
    engine.Run(0.2);
    EXPECT_TRUE(checker->IsDone());
}

TEST(Checkers, WaitingForTheSpokenTextTakesTheClipsLengthOrTheFallback) {
    TestEngine engine{RegisterTrainingRoom};
    engine.AddFile("mute.jsonc", R"({"type": "Step"})");
    const auto spoken = std::make_shared<Step>();
    // 48000 * 25 / 2 = 600000 samples, which is 12.5 s at 48000 samples a second.
    spoken->tutorialAudioClip = std::make_shared<AudioClip>(Samples{.values = std::vector<float>(48000 * 25 / 2)});
    const auto mute = LoadAsset<Step>("mute");
    const auto waitForClip = engine.Add(R"({"WaitForAudioChecker": {}})")->GetComponent<Checker::WaitForAudioChecker>();
    const auto waitForFallback =
        engine.Add(R"({"WaitForAudioChecker": {"step": "mute"}})")->GetComponent<Checker::WaitForAudioChecker>();
    // The step was built in memory and has no file to name in the JSON. The checker is switched
    // off while it is assigned, so that enabling it again connects it to this step.
    waitForClip->SetEnabled(false);
    waitForClip->step = spoken;
    waitForClip->SetEnabled(true);
    spoken->ActivateStep();
    mute->ActivateStep();
    // The fallback for a step without a clip ends between 6.9 and 7.1 s. The clip's own 12.5 s lie
    // between 7.1 and 7.1 + 5.5 = 12.6.
    engine.Run(6.9);
    EXPECT_FALSE(waitForFallback->IsDone());
    engine.Run(0.2);
    EXPECT_TRUE(waitForFallback->IsDone());
    EXPECT_FALSE(waitForClip->IsDone());
    engine.Run(5.5);
    EXPECT_TRUE(waitForClip->IsDone());
}

TEST(Checkers, AMissingVariableIsRefusedByTheCheckAndSkippedInTheRoom) {
    TestEngine engine{RegisterTrainingRoom};
    engine.AddFile("s.jsonc", R"({"type": "Step"})");
    const auto checker = engine.Add(R"({"BoolVarChecker": {"step": "s"}})")->GetComponent<Checker::BoolVarChecker>();
    EXPECT_EQ(engine.Logged("watches no variable"), 1);
    // The faulty checker does not hold its step back: with nothing to watch it is left out, and
    // the step is done.
    EXPECT_TRUE(LoadAsset<Step>("s")->IsDone());
    ContentFaults::refuse() = true;
    EXPECT_THROW(engine.Add(R"({"name": "Again", "BoolVarChecker": {"step": "s"}})"), std::exception);
    // The switch is not part of the engine and would stay on for the tests that follow.
    ContentFaults::refuse() = false;
}

}  // namespace
}  // namespace Orvane::Steps
