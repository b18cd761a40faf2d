/*
 * Turns screws by hand and by their automatic routine, and checks the rotation total, the position
 * that follows from it, the events and the shared list of active screws. The total runs from 0 at
 * the tight end to 720 at the loose end, and half of that divides tight from loose. Enabling a
 * screw puts it on the list, which is static and so shared by the screws of a scene. A last test
 * covers a spindle that follows a knob.
 */
#include "interaction/handles/Rotatable.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "support/electrical/Workshop.h"

namespace Electrical {
namespace {

using support::At;
using testing::ElementsAre;
using testing::IsEmpty;

class Screws : public testing::Test {
protected:
    ScrewBehaviour& Build() {
        test.Load(R"({ "name": "Screw", "position": [0, 1, 0], "ScrewBehaviour": { "loosePosOffset": [0, 0.004, 0] } },
            { "name": "Tight", "ScrewBehaviour": { "startScrewAsLoose": false } })");
        // The handlers are added after this step, so nothing raised during start-up gets into the
        // record.
        test.Step();
        auto& built = At<ScrewBehaviour>("Screw");
        built.OnTightlyScrewed.Subscribe(&built, [this] { heard.push_back("tight"); });
        built.OnLooselyScrewed.Subscribe(&built, [this] { heard.push_back("loose"); });
        built.OnScrewIsActiveChanged.Subscribe(&built, [this] { heard.push_back("active"); });
        return built;
    }
    // Hands over the record and empties it, so each check sees just the events since the previous
    // call.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    TestEngine test{support::RegisterWorkshop};
    // Must stay above the screw: Build() runs while that reference is initialised, and its
    // handlers write into this vector.
    std::vector<std::string> heard;
    ScrewBehaviour& screw = Build();
};

TEST_F(Screws, ASceneBeginsWithEveryScrewAtItsStartEndAndNoneReachable) {
    EXPECT_THAT(ScrewBehaviour::AllActiveScrews(), IsEmpty());
    EXPECT_FALSE(screw.Enabled());
    EXPECT_EQ(screw.TotalRotation(), 720);
    // The blocked state is 2 at the loose end, 1 at the tight end and 0 anywhere between.
    EXPECT_EQ(screw.IsRotationBlocked(), 2);
    EXPECT_FALSE(screw.IsTightlyScrewed());
    EXPECT_THAT(screw.Owner().LocalPosition(), IsNear(Vec3{0, 1.004f, 0}, 1e-6));
    EXPECT_EQ(At<ScrewBehaviour>("Tight").TotalRotation(), 0);
    EXPECT_EQ(At<ScrewBehaviour>("Tight").IsRotationBlocked(), 1);
}

TEST_F(Screws, TurningByHandRaisesOnlyTheFirstChangeOfHalfUntilAnAutomaticTurnStarts) {
    screw.SetEnabled(true);
    EXPECT_THAT(ScrewBehaviour::AllActiveScrews(), ElementsAre(&screw));
    screw.RotateScrew(-360);
    EXPECT_EQ(screw.TotalRotation(), 360);
    EXPECT_TRUE(screw.IsTightlyScrewed()) << "Exactly half counts as tight";
    // The offset shrinks with the rotation: 360 of 720 leaves half of 0.004, so the height is 1 +
    // 0.002.
    EXPECT_THAT(screw.Owner().LocalPosition(), IsNear(Vec3{0, 1.002f, 0}, 1e-6));
    EXPECT_THAT(Angle(screw.Owner().LocalRotation(), Quat::AngleAxis(-360, Vec3::forward)), testing::Lt(0.01f));
    EXPECT_THAT(Heard(), ElementsAre("tight"));

    // Turning past an end stops at the end: 360 - 1000 gives 0, not -640.
    screw.RotateScrew(-1000);
    EXPECT_EQ(screw.TotalRotation(), 0);
    EXPECT_EQ(screw.IsRotationBlocked(), 1);
    // 500 is beyond the half at 360, so the screw counts as loose again, but the earlier "tight"
    // has used up the one event that turning by hand may raise.
    screw.RotateScrew(500);
    EXPECT_FALSE(screw.IsTightlyScrewed());
    EXPECT_EQ(screw.IsRotationBlocked(), 0);
    EXPECT_THAT(Heard(), IsEmpty()) << "The latch holds back the loosening";

    // From 500, in the loose half, the automatic turn goes to the tight end. Its start frees the
    // latch, so "tight" is heard once more.
    screw.AutoRotateScrew();
    EXPECT_TRUE(screw.ScrewIsCurrentlyRotating());
    test.Run(0.4);
    EXPECT_FALSE(screw.ScrewIsCurrentlyRotating());
    EXPECT_EQ(screw.TotalRotation(), 0);
    EXPECT_THAT(Heard(), ElementsAre("tight"));
}

TEST_F(Screws, AnAutomaticTurnRunsItsThreeTenthsOnceEvenOnADisabledComponent) {
    screw.SetEnabled(true);
    screw.RotateScrew(-620);  // 100 degrees out: the tight half.
    // Drops the "tight" raised by the hand turn, so that the check at the end sees the automatic
    // turn alone.
    Heard();
    screw.SetEnabled(false);
    screw.AutoRotateScrew();
    screw.AutoRotateScrew();  // Ignored while the first runs.
    test.Run(0.2);
    EXPECT_TRUE(screw.ScrewIsCurrentlyRotating());
    // After 0.2 s of 0.3 s the turn is still short of the loose end. The next 0.15 s carries it
    // past its end time.
    EXPECT_LT(screw.TotalRotation(), 720);
    test.Run(0.15);
    EXPECT_FALSE(screw.ScrewIsCurrentlyRotating());
    EXPECT_EQ(screw.TotalRotation(), 720);
    EXPECT_EQ(screw.IsRotationBlocked(), 2);
    EXPECT_THAT(Heard(), ElementsAre("loose"));
    EXPECT_EQ(test.Logged("AUTO ROTATE SCREW ROUTINE: Screw"), 1);
}

TEST_F(Screws, SwitchingTurningOffKeepsTheRegistryInStepAndFreezesThePose) {
    screw.SetScrewInteractability(true);
    EXPECT_THAT(Heard(), IsEmpty()) << "Already on";
    screw.SetEnabled(true);
    At<ScrewBehaviour>("Tight").SetEnabled(true);
    EXPECT_EQ(ScrewBehaviour::AllActiveScrews().size(), 2);

    screw.turnOffScrewInteractibility();
    EXPECT_THAT(ScrewBehaviour::AllActiveScrews(), IsEmpty());
    EXPECT_THAT(Heard(), ElementsAre("active"));
    EXPECT_EQ(test.Logged("All Screw Interactibility turned off."), 1);
    // With interactability off the turn is ignored. Otherwise -720 would bring the total down to
    // 0.
    screw.RotateScrew(-720);
    EXPECT_EQ(screw.TotalRotation(), 720);

    screw.SetEnabled(false);
    screw.SetEnabled(true);  // Registers, but cannot drive itself anywhere.
    EXPECT_THAT(ScrewBehaviour::AllActiveScrews(), ElementsAre(&screw));
    EXPECT_EQ(screw.TotalRotation(), 720);
}

TEST_F(Screws, AScrewOnAKnobSpinsByTheKnobsTurnTimesItsFactor) {
    test.Load(R"({ "name": "Knob", "Rotatable": {} },
        { "name": "Spindle", "AutoScrewOnRotate": { "rotatable": "/Knob", "rotationFactor": 2, "rotationAxis": [0, 1, 0] } })");
    test.Step();
    At<Tavorin::Rotatable>("Knob").SetTotalturnangle(30);
    test.Step();
    // The knob's 30 degrees times the factor 2 give 60 degrees about the spindle's y axis.
    EXPECT_NEAR(Angle(At<AutoScrewOnRotate>("Spindle").Owner().LocalRotation(), Quat::AngleAxis(60, Vec3::up)), 0,
                0.01);
}

}  // namespace
}  // namespace Electrical
