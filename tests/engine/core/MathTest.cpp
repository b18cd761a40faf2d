/*
 * Checks rotations, matrices, curves and random numbers against known results, round trips and
 * degenerate input.
 */
#include <gmock/gmock.h>

#include "engine/core/math/Curve.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Random.h"

namespace engine {
namespace {

TEST(Rotations, AreLeftHandedAndApplyZThenXThenY) {
    EXPECT_TRUE(Approximately(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Approximately(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down));
    // Z turns right to up, X turns up to forward and Y turns forward to right; another order would
    // end elsewhere.
    EXPECT_TRUE(Approximately(Quat::Euler(90, 90, 90) * Vec3::right, Vec3::right));
    EXPECT_LT(Distance(Quat::Euler(-30, -90, 10).EulerAngles(), {330, 270, 10}), 1e-3);
    EXPECT_FLOAT_EQ(SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90);
}

TEST(Rotations, SurviveEveryConversion) {
    Random random(7);
    for (int i = 0; i < 1000; ++i) {
        // Every tenth pitch is exactly 90 degrees, where yaw and roll turn about the same axis.
        // Many angle triples then mean one rotation, so rotations are compared, not angles.
        const float pitch = i % 10 == 0 ? 90 : random.Range(-180.f, 180.f);
        const Quat q = Quat::Euler(pitch, random.Range(0.f, 360.f), random.Range(0.f, 360.f));
        const Vec3 v = random.InsideUnitSphere();
        const Mat4 matrix = Mat4::Compose({1, 2, 3}, q, {2, 3, 4});
        Vec3 position, scale;
        Quat rotation;
        matrix.Decompose(position, rotation, scale);
        EXPECT_LT(Angle(rotation, q), 0.01);
        EXPECT_LT(Angle(Quat::Euler(q.EulerAngles()), q), 0.01);
        EXPECT_LT(Distance(Quat::FromTo(v, q * v) * v, q * v), 1e-3);
        // Compose scales first, then rotates, then moves; the inverse must undo all three.
        EXPECT_LT(Distance(matrix.Inverse().TransformPoint(Vec3{1, 2, 3} + q * (v * scale)), v), 1e-4);
    }
}

TEST(Maths, DegenerateValuesGiveUsableResults) {
    // A quaternion of zeros is no rotation, yet it has to behave like the identity.
    const Quat zeros{0, 0, 0, 0}, turn = Quat::Euler(0, 90, 0);
    EXPECT_EQ(zeros * Vec3::one, Vec3::one);
    EXPECT_EQ(zeros * turn, turn);
    EXPECT_NEAR(Angle(Slerp(zeros, turn, 0.5), turn), 45, 1e-3);
    // Too short to have a dependable direction, so the result is zero and not a unit vector.
    EXPECT_EQ((Vec3{1e-5f, 0, 0}.Normalized()), Vec3::zero);
    EXPECT_EQ(Quat::Look(Vec3::zero), Quat::identity);
    EXPECT_TRUE(Approximately(Quat::Look(Vec3::up) * Vec3::forward, Vec3::up));
    // Opposite vectors leave the axis of the turn undefined; any perpendicular one will do.
    EXPECT_TRUE(Approximately(Quat::FromTo(Vec3::up, Vec3::down) * Vec3::up, Vec3::down));
    EXPECT_EQ(Angle(Vec3::zero, -Vec3::one), 0);
}

TEST(Curves, InterpolateAndClamp) {
    const Curve line = Curve::Linear(1, 10, 3, 20);
    // 1.5 lies a quarter of the way from 1 to 3, giving 10 + 0.25 * 10 = 12.5. Times outside the
    // keys give the end values.
    EXPECT_THAT((std::vector{line.Evaluate(0), line.Evaluate(1.5), line.Evaluate(9)}),
                testing::ElementsAre(10, 12.5, 20));
    EXPECT_EQ(Gradient::Between(Color::black, Color::white).Evaluate(0.5), Color::grey);
}

TEST(Random, GivesTheSameNumbersEverywhere) {
    Random random(1234567);
    EXPECT_EQ(random.Next64(), 6457827717110365317u);
    std::set<int> drawn;
    // The upper bound is exclusive for integers, so 2 must not turn up.
    for (int i = 0; i < 200; ++i) drawn.insert(random.Range(-1, 2));
    EXPECT_THAT(drawn, testing::ElementsAre(-1, 0, 1));
}

}  // namespace
}  // namespace engine
