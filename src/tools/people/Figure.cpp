/*
 * Describes a clothed body as functions of a point that are negative inside a solid, zero on its
 * surface and roughly a distance in metres outside. Trunk reads smoothed cross-sections by height
 * and Arm strings tapered limbs from shoulder to wrist. Garment offsets both of them and Trousers
 * builds its seat from Trunk, so the cloth keeps following the body when a section changes.
 * ArmAndHand carries the point into the hand's own space before it asks HandSolid.
 */
#include "tools/people/Figure.h"

namespace tools {
namespace {

/// Reads a smooth curve through values that lie `spacing` apart from `start`.
template <size_t Count>
Vec3 Spline(const std::array<Vec3, Count>& values, float start, float spacing, float at) {
    // Beyond either end the nearest value holds: with 8 values from 0.8 spaced 0.08, a height of
    // 1.5 gives 8.75, which is clamped to 7, the last one.
    const float place = std::clamp((at - start) / spacing, 0.f, float(Count - 1));
    const int i = int(place);
    const float t = place - float(i);
    const auto value = [&](int index) { return values[size_t(std::clamp(index, 0, int(Count) - 1))]; };
    const Vec3 a = value(i - 1), b = value(i), c = value(i + 1), d = value(i + 2);
    // A Catmull-Rom segment from b to c. At t = 0 it is exactly b, while a and d only set the
    // slopes, so neighbouring segments meet without a crease.
    return b + ((c - a) + (a * 2.f - b * 5.f + c * 4.f - d + ((b - c) * 3.f + d - a) * t) * t) * (t / 2);
}

/// An upright column whose section is (half width, half depth, centre z), between an ellipse and a box.
float Column(Vec3 section, float x, float z, float boxiness) {
    const float u = x / section.x, v = (z - section.z) / section.y;
    const float round = std::sqrt(u * u + v * v), boxy = std::sqrt(std::sqrt(u * u * u * u + v * v * v * v));
    // Both measures are 1 on the surface. Scaling by the smaller half axis turns the ratio into an
    // approximate length.
    return (LerpUnclamped(round, boxy, boxiness) - 1) * std::min(section.x, section.y);
}

}  // namespace

float Figure::Trunk(Vec3 p) const {
    // Sections at heights from 0.8 to 1.36 m, 0.08 m apart; both tables have to keep that spacing.
    static const std::array<Vec3, 8> broad{{{0.158f, 0.100f, -0.004f},
                                            {0.162f, 0.108f, -0.006f},
                                            {0.154f, 0.104f, 0.f},
                                            {0.147f, 0.101f, 0.004f},
                                            {0.150f, 0.104f, 0.005f},
                                            {0.159f, 0.110f, 0.005f},
                                            {0.163f, 0.102f, 0.f},
                                            {0.150f, 0.074f, -0.012f}}};
    static const std::array<Vec3, 8> slender{{{0.166f, 0.102f, -0.008f},
                                              {0.169f, 0.112f, -0.012f},
                                              {0.151f, 0.100f, -0.004f},
                                              {0.125f, 0.085f, 0.004f},
                                              {0.126f, 0.088f, 0.004f},
                                              {0.137f, 0.096f, 0.003f},
                                              {0.142f, 0.089f, -0.003f},
                                              {0.132f, 0.066f, -0.012f}}};
    float trunk = Column(Spline(feminine ? slender : broad, 0.8f, 0.08f, p.y), p.x, p.z, 0.35f);
    if (feminine) trunk = Join(trunk, Limb(p, {0, 1.205f, 0.06f}, {0.052f, 1.205f, 0.058f}, 0.048f, 0.05f), 0.05f);
    // The cut slopes down towards the shoulder: 1.396 m high in the middle, 1.366 m at x = 0.15.
    // The factor 0.94 is about one over the length of (0.2, 1, 0.28), which makes the value a
    // distance again.
    return Trim(trunk, (p.y - 1.396f + 0.2f * p.x + 0.28f * p.z) * 0.94f, 0.04f);
}

float Figure::Arm(Vec3 p) const {
    const float size = feminine ? 0.88f : 1;
    const Vec3 elbow = shoulder + along * Skeleton::upperArm, muscle = elbow + along * 0.05f;
    return std::min({Limb(p, shoulder, elbow, 0.048f * size, 0.036f * size),
                     Limb(p, elbow, muscle, 0.036f * size, 0.036f * size),
                     Limb(p, muscle, wrist - along * 0.015f, 0.036f * size, 0.023f)});
}

float Figure::ArmAndHand(Vec3 p) const {
    // The first 7 cm below the shoulder are cut away, and the rest runs on into the hand.
    return Join(Trim(Arm(p), 0.07f - DownArm(p), 0.01f), HandSolid(toHand * (p - wrist)), 0.006f);
}

float Figure::Garment(Vec3 p, float ease, float sleeve, float hem) const {
    // Cloth is kept above `hem`, a height, and as far down the arm as `sleeve`, a length from the
    // shoulder.
    const float body = Trim(Trunk(p) - ease, hem - p.y, 0.012f);
    const float arm = Trim(Arm(p) - 0.003f - ease * 0.75f, DownArm(p) - sleeve, 0.01f);
    return Join(body, arm, 0.028f);
}

float Figure::Trousers(Vec3 p) const {
    static const std::array<Vec3, 9> leg{{{0.043f, 0.047f, -0.002f},
                                          {0.046f, 0.050f, -0.004f},
                                          {0.053f, 0.058f, -0.008f},
                                          {0.055f, 0.060f, -0.004f},
                                          {0.058f, 0.062f, 0.004f},
                                          {0.066f, 0.072f, 0.005f},
                                          {0.073f, 0.082f, 0.004f},
                                          {0.076f, 0.090f, 0.f},
                                          {0.066f, 0.086f, -0.004f}}};
    Vec3 section = Spline(leg, 0.1f, 0.1f, p.y);
    // The scale also moves the section's centre in z, since that is its third component.
    if (feminine) section *= LerpUnclamped(0.88f, 1.03f, Ramp(0.45f, 0.8f, p.y));
    const float legs = Trim(Column(section, p.x - 0.088f, p.z, 0), p.y - 0.88f, 0.04f);
    // The seat lies 4 mm inside the trunk, and its lower edge rises away from the middle: 0.775 m
    // at z = 0, 0.797 m at z = 0.1.
    const float seat = Trim(Trunk(p) + 0.004f, 0.775f + 2.2f * p.z * p.z - p.y, 0.06f);
    return Trim(Trim(Join(legs, seat, 0.012f), p.y - 0.97f, 0.01f), 0.088f - p.y, 0.01f);
}

float HandSolid(Vec3 p) {
    const float outside = Block(p, {-0.012f, 0.07f, 0.008f}, {0.082f, 0.12f, 0.036f}, 0);
    // Far from the hand the box is answer enough, which spares the costlier fingers.
    if (outside > 0.02f) return outside;
    const float wrist = Limb({p.x * 0.85f, p.y, p.z}, {0, -0.02f, 0}, {0, 0.012f, 0}, 0.02f, 0.018f);
    // Stretching x narrows the palm: its half width is 0.039 / 1.3 = 0.03 at the wrist and the
    // full 0.039 from y = 0.07 on.
    const float taper = LerpUnclamped(1.3f, 1.f, Ramp(0.f, 0.07f, p.y));
    float hand =
        Join(wrist, Block({p.x * taper, p.y, p.z}, {0, 0.052f, 0.001f}, {0.039f, 0.043f, 0.0135f}, 0.013f), 0.016f);
    // The fingers are combined with a plain minimum so that they stay apart; only their roots melt
    // into the palm. The thumb, entry 0, follows with a wider seam.
    float fingers = 1;
    for (size_t i = 1; i < 5; ++i) fingers = std::min(fingers, Fingers()[i].Distance(p));
    hand = Join(hand, fingers, 0.007f);
    return Join(hand, Fingers()[0].Distance(p), 0.012f);
}

}  // namespace tools
