/*
 * Gaze target selection is tested at two levels: the sorting alone, on hand-made numbers, and the
 * components running in an engine. For the second, the fixture sets up one GazeInfo and one gazer,
 * and the tests add targets or further gazers, step the engine and read validTargets and
 * currentTarget. Gazers get their sorted targets through requests that GazeInfo answers in
 * batches, so results appear only after some frames.
 */
#include "SharedHands.h"
#include "presence/network/gaze/Gaze.h"

namespace XR {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(GazeSorting, KeepsTheTargetsInTheConeNearestFirstAndLeavesTheIgnoredOut) {
    // Angles are measured from +z towards +x in the horizontal plane, so at(0, 1) is {0, 0, 1} and
    // at(90, 1) would be about {1, 0, 0}.
    const auto at = [](double degrees, float distance) {
        const double radians = degrees * std::numbers::pi / 180;
        return Vec3{float(std::sin(radians) * distance), 0, float(std::cos(radians) * distance)};
    };
    // Both limits are inclusive: target 1 lies at exactly 4.5 and target 3 at 24 degrees, and they
    // stay, while 2 (4.6 away) and 4 (25 degrees) just miss. Target 5 is the nearest but ignored,
    // and 6 is behind the gazer. By distance that leaves 0 (1), 3 (2) and 1 (4.5).
    const std::vector<GazeInfo::GazeTargetInfo> targets{{0, at(0, 1)},  {1, at(0, 4.5f)}, {2, at(0, 4.6f)},
                                                        {3, at(24, 2)}, {4, at(25, 2)},   {5, at(0, 0.5f)},
                                                        {6, at(180, 1)}};
    const GazeInfo::GazerInfo gazer{.gazerPosition = {},
                                    .gazerForward = Vec3::forward,
                                    .maxAngle = 24,
                                    .maxDistanceSqr = 4.5f * 4.5f,
                                    .ignoredTargets = {5},
                                    .index = 7};
    const auto candidates = GazeInfo::SortCandidates(targets, {gazer});
    std::vector<int> kept;
    // Results are keyed by the gazer's index, here 7, and not by its place in the list.
    for (const auto& target : candidates.at(7)) kept.push_back(target.index);
    EXPECT_THAT(kept, ElementsAre(0, 3, 1));
}

/// A gazer at eye height looking along +z, and a room around it.
class Gazing : public testing::Test {
protected:
    Gazing() {
        test.Add(R"({ "name": "Gaze", "GazeInfo": {} })");
        gazer = test.Add(R"({ "name": "Gazer", "position": [0, 1.6, 0],
            "Gazer": { "gazingTransforms": ["Eye"] }, "children": [{ "name": "Eye" }] })")
                    ->GetComponent<Gazer>();
    }

    Ref<GazeTarget> AddTarget(Vec3 at, bool active = true) {
        return test
            .Add(fmt::format(R"({{ "position": [{}, {}, {}], "active": {}, "GazeTarget": {{}} }})", at.x, at.y, at.z,
                             active))
            ->GetComponent<GazeTarget>();
    }
    /// `more` follows the gazer's component.
    Ref<Gazer> AddGazer(std::string_view more = "") {
        // `more` is pasted in behind the component, so it must begin with a comma unless it is
        // empty.
        return test.Add(fmt::format(R"({{ "position": [0, 1.6, 0], "Gazer": {{}} {} }})", more))->GetComponent<Gazer>();
    }
    GazeInfo& Info() { return *FindFirst<GazeInfo>(); }

    TestEngine test{Shared::Grabbing::RegisterSharedHands};
    Ref<Gazer> gazer;
};

TEST_F(Gazing, InactiveTargetsTakeNoNumberAndOwnChildTargetsAreIgnored) {
    AddTarget({0, 1.6f, 1}, false);
    const auto withHead = AddGazer(R"(, "children": [{ "position": [0, 0, 0.5], "GazeTarget": {} }])");
    const auto valid = AddTarget({0, 1.6f, 2});
    test.Run(1);
    // Both unwanted targets, the inactive one at 1 and the gazer's own child at 0.5, are nearer
    // than the valid one at 2, so either would come first if it were let in.
    EXPECT_THAT(withHead->validTargets, ElementsAre(valid));
    EXPECT_EQ(withHead->currentTarget, valid);
}

TEST_F(Gazing, ARequestDuringABatchIsAnsweredByTheNextOneAfterThePause) {
    AddTarget({0, 1.6f, 1});
    const auto late = AddGazer();
    std::map<Gazer*, double> answered;
    for (int frame = 0; frame < 120; ++frame) {
        test.Step();
        // Only the first time that a gazer has targets is noted, so later sorts do not shift the
        // measured gap.
        for (Gazer* each : {gazer.Get(), late.Get()})
            if (!each->validTargets.empty() && !answered.contains(each)) answered[each] = Time::Now();
    }
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_GT(answered[late.Get()] - answered[gazer.Get()], Info().delayBetweenBatchSort);
}

TEST_F(Gazing, AGazerDestroyedWhileWaitingEndsItsRequest) {
    // With so long a pause the fixture's gazer does not ask again within the test's few seconds.
    // Any later batch could then only be due to the doomed gazer.
    gazer->delayBetweentargetSort = 100;
    AddTarget({0, 1.6f, 1});
    const auto doomed = AddGazer();
    test.Run(0.15);
    // This proves that a request is really waiting when its gazer is destroyed.
    ASSERT_EQ(Info().gazerRequestingSort.size(), 1u);
    doomed->Owner().Destroy();
    test.Run(0.5);
    const double lastBatch = Info().lastSortEnd;
    test.Run(3);
    EXPECT_TRUE(Info().gazerRequestingSort.empty());
    // An unchanged end time shows that no batch was run for the dead gazer, which an empty request
    // list alone would not tell.
    EXPECT_EQ(Info().lastSortEnd, lastBatch);
}

TEST_F(Gazing, TheSecondaryTargetIsAlwaysTheSecondEntry) {
    gazer->maxTimeOnMainTarget = gazer->maxTimeOnSecondaryTarget = 0.1f;
    std::vector<Ref<GazeTarget>> targets;
    // Targets from earlier rounds stay, so the rounds have one, two and three of them, nearest
    // first. With three, the gaze must still alternate between the first two and never reach the
    // third.
    for (const float distance : {1.f, 2.f, 3.f}) {
        targets.push_back(AddTarget({0, 1.6f, distance}));
        std::set<GazeTarget*> seen;
        for (int frame = 0; frame < 300; ++frame) {
            test.Step();
            if (gazer->currentTarget) seen.insert(gazer->currentTarget.Get());
        }
        if (targets.size() == 1) {
            EXPECT_THAT(seen, ElementsAre(targets[0].Get()));
        } else {
            EXPECT_THAT(seen, UnorderedElementsAre(targets[0].Get(), targets[1].Get())) << targets.size();
        }
    }
}

TEST_F(Gazing, EyesLookStraightAheadAtATargetCloserThanTheLeastDistance) {
    gazer->Owner().SetEulerAngles({0, 30, 0});
    const Vec3 eyes = gazer->Owner().Position();
    // The target is 1 cm away and 10 degrees to the side of the gazer's 30. It is still chosen as
    // the current target, but the eye keeps to 30 degrees; at 2 m in the same direction it turns
    // to 40.
    const auto target = AddTarget(eyes + Quat::Euler(0, 40, 0) * Vec3::forward * 0.01f);
    test.Run(2);
    EXPECT_EQ(gazer->currentTarget, target);
    EXPECT_THAT(gazer->Owner().FindChild("Eye")->Rotation(), IsNear(Quat::Euler(0, 30, 0), 0.5));

    target->Owner().SetPosition(eyes + Quat::Euler(0, 40, 0) * Vec3::forward * 2);
    test.Run(2);
    EXPECT_THAT(gazer->Owner().FindChild("Eye")->Rotation(), IsNear(Quat::Euler(0, 40, 0), 0.5));
}

}  // namespace
}  // namespace XR
