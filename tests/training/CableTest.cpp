/*
 * Checks cables drawn between two anchors: a single curve, and a long cable made of a chain of
 * curves. The tests place or pull the anchors, step the engine so that the components recompute,
 * and then read the curve, its line points or the list of segments. Anchors are children of the
 * cable, so moving the cable moves them along.
 */
#include "support/training/TrainingRoom.h"
#include "training/common/Cable.h"

namespace Orvane::Common {
namespace {

struct Cables : testing::Test {
    TestEngine engine{RegisterTrainingRoom};

    // Anchor A stays at the cable's origin and B lies "apart" along x, so with an unrotated cable
    // the argument is the distance between the ends.
    Ref<SceneObject> AddCable(float apart) {
        return engine.Add(fmt::format(R"({{"name": "Cable", "CurveCalculation": {{"anchor0": "A", "anchor1": "B"}},
            "DrawCable": {{}}, "Cable": {{}}, "children": [{{"name": "A"}}, {{"name": "B", "position": [{}, 0, 0]}}]}})",
                                      apart));
    }
};

TEST_F(Cables, TheCurveRunsFromEndToEndWithMoreSegmentsAndBendFartherApart) {
    struct Case {
        float apart;
        int segments;
        float bendiness;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{0.5f, 27, 0.15f}, Case{4, 50, 1}}) {
        SCOPED_TRACE(c.apart);
        const auto cable = AddCable(c.apart);
        cable->SetPosition({0, 0.001f, 0});  // Not at the origin, where it would not start.
        engine.Step();
        const auto curve = cable->GetComponent<CurveCalculation>();
        EXPECT_EQ(curve->Segments(), c.segments);
        EXPECT_FLOAT_EQ(curve->Bendiness(), c.bendiness);
        const auto& points = cable->GetComponent<LineRenderer>()->points;
        // Points bound the segments, so there is one more of them: 27 segments need 28 points.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(c.segments + 1));
        EXPECT_THAT(points.front(), IsNear(curve->Anchor0()->Position(), 1e-5));
        EXPECT_THAT(points.back(), IsNear(curve->Anchor1()->Position(), 1e-5));
        // Both anchors are at a height of 0.001, so a higher middle point means that the curve
        // bows upwards. At distance 0 the bend is 0 and there is nothing to see.
        if (c.apart > 0) EXPECT_GT(points[c.segments / 2].y, 0.001f) << "it leaves along the anchors' up direction";
        cable->Destroy();
    }
}

TEST_F(Cables, StillAnchorsKeepThePointsAndAnInactiveCableIsLeftAlone) {
    const auto cable = AddCable(0.5f);
    cable->SetPosition({1, 0, 0});
    engine.Step();
    const auto curve = cable->GetComponent<CurveCalculation>();
    // A copy, since a reference would change along with the curve and the comparisons would prove
    // nothing.
    const auto before = curve->Positions();
    // A shift of 0.00005 is too small to count as movement, so the points must stay exactly equal.
    cable->FindChild("B")->SetPosition(cable->FindChild("B")->Position() + Vec3{0.00005f, 0, 0});
    engine.Step();
    EXPECT_EQ(curve->Positions(), before);
    cable->FindChild("B")->SetPosition({3, 0, 0});
    cable->SetActive(false);
    // Called directly, because the anchor has moved far enough for a new curve. The inactive cable
    // must ignore even that, and catch up once it is active again.
    cable->GetComponent<Cable>()->UpdateCable();
    EXPECT_EQ(curve->Positions(), before);
    cable->SetActive(true);
    engine.Step();
    EXPECT_NE(curve->Positions(), before);
}

TEST_F(Cables, ALongCableGrowsAtAPulledEndAndResetsWhenItsEndsMeet) {
    engine.AddFile("segment.jsonc", R"({"CurveCalculation": {}})");
    const auto root = engine.Add(R"({"LongCable": {"anchor0": "A", "anchor1": "B", "segmentPrefab": "segment"},
        "children": [{"name": "A", "position": [0.3, 1, 0]}, {"name": "B", "position": [-0.3, 1, 0]}]})");
    const auto cable = root->GetComponent<LongCable>();
    engine.Step();
    ASSERT_EQ(cable->Segments().size(), 3u);
    const auto end = root->FindChild("A");
    // Stops at the first split. The limit of 40 keeps a cable that never grows from looping
    // forever; the size check below then fails.
    for (int i = 1; i <= 40 && cable->Segments().size() == 3; ++i) {
        end->SetPosition({0.3f + 0.3f * i, 1, 0});  // Faster than the joint follows.
        engine.Step();
    }
    EXPECT_EQ(cable->Segments().size(), 4u) << "split at the anchor0 end";
    // The chain runs from anchor1 to anchor0, so the segment at the pulled end is the last one and
    // the line ends there too.
    EXPECT_EQ(cable->Segments().back().curve->Anchor1(), end);
    const auto& line = root->GetComponent<LineRenderer>()->points;
    EXPECT_THAT(line.back(), IsNear(end->Position(), 1e-5));
    // Puts A 0.1 from B, which is close enough to drop the grown chain and start again with three
    // segments.
    end->SetPosition({-0.2f, 1, 0});
    engine.Step();
    EXPECT_EQ(cable->Segments().size(), 3u);
}

TEST_F(Cables, ALongCableWhoseChainCannotBeBuiltStaysStillWhenItsEndsArePulled) {
    // Its segments cannot be made, as when the bundle of their template is already unloaded.
    engine.AddFile("segment.jsonc", R"({"name": "Not a curve"})");
    const auto root = engine.Add(R"({"LongCable": {"anchor0": "A", "anchor1": "B", "segmentPrefab": "segment"},
        "children": [{"name": "A", "position": [0.3, 1, 0]}, {"name": "B", "position": [-0.3, 1, 0]}]})");
    engine.Step();
    EXPECT_THAT(engine.TakeErrors(), testing::Not(testing::IsEmpty()));
    // Both ends move 0.5 per step, from 0.6 apart to 5.6, far beyond what made the working cable
    // split.
    for (int i = 1; i <= 5; ++i) {
        root->FindChild("A")->SetPosition({0.3f + 0.5f * i, 1, 0});
        root->FindChild("B")->SetPosition({-0.3f - 0.5f * i, 1, 0});
        engine.Step();
    }
    EXPECT_THAT(root->GetComponent<LongCable>()->Segments(), testing::IsEmpty());
    // Takes whatever the pulls logged, without demanding that there was anything.
    engine.TakeErrors();
}

TEST_F(Cables, AnAnchorWithoutItsOtherEndIsRefused) {
    engine.Add(R"({"CurveCalculation": {"anchor0": "A"}, "children": [{"name": "A"}]})");
    // In a running engine the faulty cable is logged, once, and Add still returns.
    EXPECT_EQ(engine.Logged("is a cable without an end"), 1);
}

}  // namespace
}  // namespace Orvane::Common
