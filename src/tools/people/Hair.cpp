/*
 * Builds hair, beards and glasses around a head. Most styles place locks or balls with OnScalp,
 * gather them in Locks and lay them over Cap, a shell on the skull that ends at Hairline. The
 * result is a Field, a function of a point that owns its locks by value and so outlives the
 * function that made it. HairPieces picks the style through Hairdo and has the moulds turn the
 * field into a surface, while glasses are built directly from tubes.
 */
#include "tools/people/Head.h"

namespace tools {
namespace {

// Multiplying by this turns degrees into radians; dividing goes back.
constexpr float degree = pi / 180;

/// A place on the scalp: degrees around from the forehead towards +x, degrees up, metres above the skin.
Vec3 OnScalp(float around, float up, float lift) {
    const Vec3 direction(std::sin(around * degree) * std::cos(up * degree), std::sin(up * degree),
                         std::cos(around * degree) * std::cos(up * degree));
    // The scalp is taken as an ellipsoid here, so (0, 0, 0) gives (0, 0.014, 0.104), the middle of
    // the forehead.
    return Vec3(0, 0.014f, -0.004f) + direction * (Vec3(0.098f, 0.106f, 0.108f) + Vec3::one * lift);
}

/// Negative where hair grows: above the brow, in front of and behind the ears, down to the nape.
float Hairline(Vec3 p, float brow) {
    const float around = std::atan2(std::abs(p.x), p.z) / degree;
    // With a brow of 0.066 the edge is at 0.066 in front, -0.02 at 76 degrees, 0.012 above the ear
    // at 90 and -0.076 from 140 on.
    const float height =
        brow - (brow + 0.02f) * Ramp(46, 76, around) + 0.032f * Ramp(77, 90, around) - 0.088f * Ramp(98, 140, around);
    // The edge also changes sideways, so the plain height difference can grow faster than the
    // distance; the factor tempers that.
    return (height - p.y) * 0.7f;
}

float Cap(Vec3 p, float thickness, float brow = 0.066f) {
    const float skull = Join(Scalp(p), Ellipsoid(p, {0, -0.035f, -0.012f}, {0.08f, 0.06f, 0.074f}), 0.02f);
    const float hairline = Hairline(p, brow);
    // The second limit thins the hair towards its edge: at most 9 mm on the hairline itself and 17
    // mm where Hairline gives -0.01. Without it a thick style would end in a step.
    const float depth =
        std::min(Lerp(0.0075f, thickness, Ramp(-0.05f, 0.09f, p.y)), 0.009f - std::min(hairline, 0.f) * 0.8f);
    return Trim(skull - depth, hairline, 0.006f);
}

/// Locks and curls, merged into one solid with grooves between them.
class Locks {
public:
    /// A lock that bends towards `via` and is thickest on the way.
    void Add(Vec3 from, Vec3 via, Vec3 to, float radius, float tip = 0.3f) {
        Lock lock;
        // The added bend has weight 4t(1 - t), which is 0 at both ends and 1 at t = 0.5, so the
        // lock passes exactly through `via`.
        lock.points = Trace(7, [&](float t) {
            return LerpUnclamped(from, to, t) + (via - LerpUnclamped(from, to, 0.5f)) * (4 * t * (1 - t));
        });
        // One radius for each of the seven traced points; the two counts must change together.
        for (float size : {0.7f, 0.9f, 1.f, 1.f, 0.9f, 0.5f + tip * 0.5f, tip}) lock.radii.push_back(radius * size);
        lock.centre = via;
        // `centre` and `reach` make a ball around the whole lock, which Over uses to skip it.
        for (Vec3 point : lock.points) lock.reach = std::max(lock.reach, (point - via).Length() + radius);
        locks.push_back(std::move(lock));
    }

    // Without points the ball itself is the shape.
    void AddCurl(Vec3 centre, float radius) { locks.push_back({{}, {}, centre, radius}); }

    float Over(float base, Vec3 p, float blend) const {
        for (const Lock& lock : locks) {
            float distance = Ball(p, lock.centre, lock.reach);
            // A ball farther off than the blend cannot change the result. `base` shrinks as locks
            // are merged, so later ones are skipped more readily.
            if (distance > base + blend) continue;
            // For a lock the ball was only a bound, so the search starts again from a metre, more
            // than its limbs give nearby.
            if (!lock.points.empty()) distance = 1;
            for (size_t i = 0; i + 1 < lock.points.size(); ++i)
                distance =
                    std::min(distance, Limb(p, lock.points[i], lock.points[i + 1], lock.radii[i], lock.radii[i + 1]));
            base = Join(base, distance, blend);
        }
        return base;
    }

private:
    struct Lock {
        std::vector<Vec3> points;
        std::vector<float> radii;
        Vec3 centre;
        float reach = 0;
    };
    std::vector<Lock> locks;
};

Field OnCap(Locks locks, float thickness, float blend = 0.008f) {
    return [=](Vec3 p) { return locks.Over(Cap(p, thickness), p, blend); };
}

// Four locks cross the head from the parting near -40 degrees towards +x, and two short ones fall
// down the other side.
Field SideParting() {
    Locks locks;
    locks.Add(OnScalp(-34, 42, 0.002f), OnScalp(12, 36, 0.009f), OnScalp(60, 15, 0.002f), 0.021f);
    locks.Add(OnScalp(-44, 52, 0.002f), OnScalp(24, 54, 0.006f), OnScalp(76, 20, 0.002f), 0.023f);
    locks.Add(OnScalp(-70, 60, 0.002f), OnScalp(58, 66, 0.001f), OnScalp(96, 24, 0.002f), 0.023f);
    locks.Add(OnScalp(-110, 60, 0), OnScalp(130, 64, -0.001f), OnScalp(122, 24, 0.002f), 0.022f);
    locks.Add(OnScalp(-44, 40, 0), OnScalp(-66, 28, 0.004f), OnScalp(-92, 10, 0.002f), 0.016f);
    locks.Add(OnScalp(-64, 48, 0), OnScalp(-92, 36, 0.003f), OnScalp(-120, 14, 0.002f), 0.016f);
    return OnCap(locks, 0.012f);
}

Field Quiff() {
    Locks locks;
    for (float across : {-2.f, -1.f, 0.f, 1.f, 2.f}) {
        // The crest is highest just off the middle: 20 mm for the lock at 0, 19 mm at 1 and 10 mm
        // at -2.
        const float rise = 0.022f - 0.005f * std::abs(across - 0.4f);
        locks.Add(OnScalp(across * 16, 36, 0.006f), OnScalp(across * 24 + 8, 58 - 3 * std::abs(across), rise),
                  OnScalp(180 - across * 42, 76 - 10 * std::abs(across), 0.006f), 0.023f, 0.4f);
    }
    return OnCap(locks, 0.011f);
}

Field Curls(float lift, float radius, int count) {
    Locks locks;
    for (int i = 0; i < count; ++i) {
        // Turning by the golden angle while the sine of `up` falls in equal steps spreads the
        // points evenly over the ball. The half keeps the sine inside -1 to 1, so both poles are
        // avoided.
        const float around = float(i) * 137.508f, up = std::asin(1 - 2 * (float(i) + 0.5f) / float(count)) / degree;
        const Vec3 root = OnScalp(around, up, 0);
        // Roots outside the hairline or right at its edge get no curl.
        if (Hairline(root, 0.062f) > -0.003f) continue;
        const float fullness = Lerp(0.55f, 1.f, Ramp(-0.06f, 0.05f, root.y));
        // Curls near the hairline are lifted less than half as far, and reach their full lift
        // where Hairline gives -0.03.
        const float inland = Lerp(0.45f, 1, Ramp(0, -0.03f, Hairline(root, 0.062f)));
        if (lift > radius) locks.AddCurl(root, radius * fullness * 0.75f);  // Or daylight shows under the curl.
        locks.AddCurl(OnScalp(around, up, lift * fullness * inland),
                      radius * fullness * (1 + 0.14f * std::sin(float(i) * 2.4f + up)));
    }
    return OnCap(locks, lift + 0.006f, 0.007f);
}

/// Two sweeps from a parting over the forehead.
void AddFringe(Locks& locks, float parting) {
    for (float side : {-1.f, 1.f}) {
        locks.Add(OnScalp(parting + side * 5, 42, 0.002f), OnScalp(parting * 0.5f + side * 42, 22, 0.008f),
                  OnScalp(side * 76, -14, 0.006f), 0.018f, 0.45f);
        locks.Add(OnScalp(parting + side * 10, 56, 0.002f), OnScalp(parting * 0.4f + side * 56, 38, 0.006f),
                  OnScalp(side * 94, 6, 0.002f), 0.019f, 0.45f);
    }
}

/// Hair that falls to `frontEnd` beside the face and to `backEnd` behind.
Field Falling(float frontEnd, float backEnd, float parting) {
    Locks locks;
    AddFringe(locks, parting);
    // From 72 to 288 degrees, the same angle on both sides of the face; the bound of 289 lets the
    // last lock in.
    for (float around = 72; around < 289; around += 18) {
        // Within 30 degrees of the back the hair ends at `backEnd`, and from 90 degrees on towards
        // the face at `frontEnd`.
        const float end = LerpUnclamped(backEnd, frontEnd, Ramp(30, 90, std::abs(around - 180)));
        const Vec3 side = OnScalp(around, 0, 0.001f);
        locks.Add(OnScalp(around, 42, -0.008f), {side.x, LerpUnclamped(0.085f, end, 0.45f), side.z},
                  {side.x * 0.8f, end, side.z * 0.9f - 0.004f}, 0.026f, 0.55f);
    }
    return [=](Vec3 p) {
        // Closes the hollow between the nape and the locks. For -0.2 it spans heights from -0.2 to
        // 0.04. `backEnd` has to be negative, as it also gives the half height.
        const float filling = Ellipsoid(p, {0, backEnd * 0.4f, -0.045f}, {0.085f, -backEnd * 0.6f, 0.058f});
        return locks.Over(Join(Cap(p, 0.015f), filling, 0.02f), p, 0.012f);
    };
}

Field TiedBack(bool bun) {
    Locks locks;
    AddFringe(locks, bun ? 0 : -18);
    if (bun) {
        locks.AddCurl(OnScalp(180, 58, 0.036f), 0.046f);
    } else {
        for (float x : {-0.012f, 0.012f})
            locks.Add(OnScalp(180, 32, 0.016f), {x, -0.02f, -0.16f}, {x * 0.4f, -0.17f, -0.145f}, 0.029f, 0.25f);
    }
    return OnCap(locks, 0.013f);
}

float Scarf(Vec3 p) {
    const float hood = Ellipsoid(p, {0, -0.002f, -0.006f}, {0.122f, 0.14f, 0.128f});
    // Ripples of 3 mm that repeat about every 33 mm along a slanted direction.
    const float folds = 0.003f * std::sin((p.y + p.x * 0.3f + p.z * 0.35f) * 190);
    const float wrap = Ellipsoid(p, {0, -0.132f, -0.004f}, {0.088f, 0.052f, 0.094f}) + folds;
    // Ignoring z makes the ellipse a tunnel through the head; the second term limits it to the
    // front half, so the back of the hood stays closed.
    const float opening = std::max(Ellipsoid({p.x, p.y, 0}, {0, -0.026f, 0}, {0.08f, 0.094f, 1}), -p.z);
    return Carve(Join(hood, wrap, 0.03f), opening, 0.012f);
}

Field Hairdo(Hair hair) {
    switch (hair) {
    case Hair::SideParting: return SideParting();
    case Hair::Quiff: return Quiff();
    case Hair::Curls: return Curls(0.008f, 0.021f, 130);
    case Hair::Afro: return Curls(0.034f, 0.028f, 190);
    case Hair::Bob: return Falling(-0.1f, -0.095f, -16);
    case Hair::Long: return Falling(-0.13f, -0.2f, 8);
    case Hair::Ponytail: return TiedBack(false);
    case Hair::Bun: return TiedBack(true);
    case Hair::Scarf: return Scarf;
    default: return OnCap({}, 0.012f);
    }
}

float Beard(Vec3 point) {
    const Vec3 p = Folded(point);
    // The upper edge dips from -0.056 in the middle to -0.064 on the cheek, then climbs to -0.012
    // as a sideburn.
    const float cheek = -0.056f - 0.008f * Ramp(0.012f, 0.045f, p.x) + 0.052f * Ramp(0.052f, 0.098f, p.x);
    const float grows = std::max({(p.y - cheek) * 0.7f, 0.012f - p.z});
    // The gap for the mouth curves upwards at its corners, by 5.4 mm at x = 0.03.
    const float mouth = Ellipsoid({p.x, p.y, 0}, {0, -0.0785f + 6 * p.x * p.x, 0}, {0.032f, 0.0135f, 1});
    const float thickness = LerpUnclamped(0.004f, 0.009f, Ramp(-0.07f, -0.12f, p.y));
    return Carve(Trim(HeadSolid(p, Build::Masculine) - thickness, grows, 0.005f), mouth, 0.005f);
}

Surface Glasses() {
    constexpr float wire = 0.0019f;
    const auto rim = Trace(21, [](float t) {
        const auto squarish = [](float value) { return std::copysign(std::pow(std::abs(value), 0.75f), value); };
        const float x = 0.042f + 0.0285f * squarish(std::cos(t * 2 * pi));
        // The lens bends back with x: at the outer edge, x = 0.0705, z is 0.099, where the arm
        // begins.
        return Vec3(x, -0.012f + 0.0225f * squarish(std::sin(t * 2 * pi)), 0.115f - 3.2f * x * x);
    });
    const std::vector<Vec3> arm{
        {0.0705f, -0.004f, 0.099f}, {0.09f, -0.003f, 0.086f}, {0.103f, 0.002f, 0.03f}, {0.103f, 0.004f, -0.01f}};
    const std::vector<Vec3> bridge{{0, -0.003f, 0.116f}, {0.007f, -0.004f, 0.116f}, {0.014f, -0.007f, 0.114f}};
    // The last traced point repeats the first, and the tube is closed anyway, so it is left out.
    Surface half = shapes::Tube(std::span(rim).first(20), wire, wire, true, 5);
    half.Append(shapes::Tube(arm, wire, wire, false, 5));
    half.Append(shapes::Tube(bridge, wire, wire, false, 5));
    // The copy is needed because `half` would otherwise be read while it grows.
    half.Append(Surface(half), Vec3::zero, Quat::identity, Vec3(-1, 1, 1));
    return half;
}

}  // namespace

std::vector<Piece> HairPieces(const Person& person, Moulds& moulds) {
    std::vector<Piece> pieces;
    const Vec3 colour = Rgb(person.hair == Hair::Scarf ? person.accent : person.hairColour);
    const Paint paint = [colour](Vec3 p) { return colour * LerpUnclamped(0.92f, 1.06f, Ramp(-0.1f, 0.14f, p.y)); };
    if (person.hair != Hair::None) {
        // The box has to hold every style: long hair reaches about -0.214 with its tips, above the
        // floor of -0.25.
        const Resolution resolution{{-0.19f, -0.25f, -0.22f}, {0.19f, 0.21f, 0.17f}, 0.0042f, 2400};
        pieces.push_back(
            moulds.Cast("hair " + std::to_string(int(person.hair)), Hairdo(person.hair), resolution, paint));
    }
    if (person.beard)
        pieces.push_back(
            moulds.Cast("beard", Beard, {{-0.12f, -0.16f, -0.02f}, {0.12f, 0.02f, 0.13f}, 0.003f, 900}, paint));
    // One value says both whether glasses are worn and what colour they have.
    if (person.glasses) pieces.push_back({Glasses(), Plain(Rgb(person.glasses)), {}, {}, false});
    return pieces;
}

}  // namespace tools
