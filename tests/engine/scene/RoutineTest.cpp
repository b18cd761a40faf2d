/*
 * Checks when the coroutines of a component run, wait, stop and fail, by stepping a small engine
 * frame by frame. The routines write to a string before and after each wait, and to a journal
 * shared by the probes, so the order of the entries shows when each part ran. A routine is bound
 * to the component that starts it, while a task yields a value and goes on without its owner.
 */
#include "Probe.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Worker : Probe {
    template <class Wait>
    Routine NoteAround(Wait wait, std::string name) {
        trace += name + "(";
        co_await wait;
        trace += ")" + name;
        journal().push_back(name);
    }
    // Awaits one routine directly and the other through the handle of StartRoutine; both hold
    // Outer back until they end. The trace grows from "a(" to "a()ab(" and then to "a()ab()b!".
    Routine Outer() {
        co_await NoteAround(NextFrame(), "a");
        co_await StartRoutine(NoteAround(NextFrame(), "b"));
        trace += "!";
    }
    Routine StopSelf() {
        // The code up to the next co_await still runs after the stop. The awaited routine does not
        // even begin, or the trace would read "onnever(".
        StopAllRoutines();
        trace += "on";
        co_await NoteAround(NextFrame(), "never");
    }
    Task<int> Count(double seconds) {
        if (seconds > 0) co_await RealSeconds(seconds);
        if (number < 0) throw Error("negative");
        // The sign tells a test whether the owner was gone when the wait ended: with number 4,
        // Twice gives 8 before and -8 after.
        co_return IsDestroyed() ? -number : number;
    }
    Task<int> Twice(double seconds) { co_return 2 * co_await Count(seconds); }
    Routine Report() { trace += std::to_string(co_await Twice(0.1)); }

    std::string trace;
};

struct Routines : testing::Test {
    TestEngine engine;
    Ref<Worker> worker = SceneObject::Create("w")->AddComponent<Worker>();
};

TEST_F(Routines, RunToTheirFirstWaitAtOnceAndNest) {
    worker->StartRoutine(worker->Outer());
    EXPECT_EQ(worker->trace, "a(");
    engine.Step();
    EXPECT_EQ(worker->trace, "a()ab(");
    engine.Step();
    EXPECT_EQ(worker->trace, "a()ab()b!");
}

TEST_F(Routines, EachWaitResumesAtItsPlaceInTheFrame) {
    Time::SetPhysicsStep(TestEngine::frameTime);
    worker->during["frame"] = [&] {
        if (Time::Frame() > 1) return;
        worker->StartRoutine(worker->NoteAround(Seconds(0), "zero"));
        worker->StartRoutine(worker->NoteAround(NextPhysicsStep(), "physics"));
        worker->StartRoutine(worker->NoteAround(EndOfFrame(), "end"));
    };
    Probe::TakeJournal();
    engine.Step(2);
    EXPECT_THAT(Probe::journal(),
                ElementsAre("start w", "frame w", "late w", "end", "physics", "frame w", "zero", "late w"));
}

TEST_F(Routines, OnlyScaledWaitsFollowTheTimeScale) {
    Time::SetScale(0.5);
    const auto scaled = worker->StartRoutine(worker->NoteAround(Seconds(1), "")),
               real = worker->StartRoutine(worker->NoteAround(RealSeconds(1), ""));
    // At half speed 1.1 real seconds are 0.55 scaled ones, and 2.1 are 1.05.
    engine.Run(1.1);
    EXPECT_TRUE(scaled.IsRunning() && !real.IsRunning());
    engine.Run(1);
    EXPECT_FALSE(scaled.IsRunning());
}

TEST_F(Routines, SurviveDisablingButNotDeactivation) {
    worker->SetEnabled(false);
    const auto routine = worker->StartRoutine(Until([] { return false; }));
    // Due at 0.5, 1.5 and 2.5 seconds, so the count is 3 after three seconds: repeated calls go on
    // while the object is inactive, until CancelCalls.
    worker->CallRepeating(0.5, 1, [&] { worker->Add(1); });
    engine.Step();
    EXPECT_TRUE(routine.IsRunning());
    worker->Owner().SetActive(false);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(worker->StartRoutine(worker->Outer()));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("inactive")));
    engine.Run(3);
    worker->CancelCalls();
    engine.Run(3);
    EXPECT_EQ(worker->number, 3);
}

TEST_F(Routines, OneThatStopsItselfRunsOnToItsNextWait) {
    worker->StartRoutine(worker->StopSelf());
    engine.Step(2);
    EXPECT_EQ(worker->trace, "on");
}

TEST_F(Routines, OneHostedElsewhereOutlivesItsOwnObject) {
    const auto host = SceneObject::Create("host")->AddComponent<Probe>();
    host->StartRoutine(worker->NoteAround(Seconds(1), "guest"));
    worker->Owner().Destroy();
    engine.Run(1.1);
    EXPECT_THAT(Probe::journal(), testing::Contains("guest"));
}

TEST_F(Routines, TasksFinishAtOnceIfTheyCanAndOutliveTheirOwner) {
    worker->number = 4;
    EXPECT_EQ(worker->Twice(0).Result(), 8);
    worker->StartRoutine(worker->Report());
    const Task<int> slow = worker->Twice(1), endless = worker->Twice(1000);
    engine.Run(0.2);
    EXPECT_EQ(worker->trace, "8");
    worker->Owner().Destroy();
    engine.Run(1);
    EXPECT_FALSE(worker);
    EXPECT_EQ(slow.Result(), -8);
}

TEST_F(Routines, AFailedTaskTellsItsAwaiterOrElseTheLogOnce) {
    worker->number = -1;
    EXPECT_THROW(worker->Twice(0).Result(), Error);
    // Nobody awaits this task, so its error goes to the log. The next one reaches Report and is
    // logged once from there, not once for each task it passes.
    worker->Twice(0.1);
    worker->StartRoutine(worker->Report());
    engine.Run(0.2);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("negative"), HasSubstr("negative")));
}

TEST_F(Routines, AJobsResultArrivesInALaterFrame) {
    const auto job = RunJob([] { return 42; });
    EXPECT_FALSE(job.IsDone());
    engine.Step();
    EXPECT_EQ(job.Result(), 42);
}

}  // namespace
}  // namespace engine
