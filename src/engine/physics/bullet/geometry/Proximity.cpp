/*
 * Runs ray, sweep, penetration and overlap queries against a placed geometry. Each query moves its
 * input into the target's frame, and all but the ray cast, which the geometry answers itself, go
 * through its convex pieces. Pills are measured as the distance from their axis to the piece, less
 * the radius; Bullet's solver steps in when the axis is inside the piece or when neither shape is
 * a pill. Hits are turned back to world space at the end.
 */
#include "engine/physics/bullet/geometry/Proximity.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::bullet {
namespace {

// Metres. A sweep stops within this gap, and `PenetratePiece` ignores overlaps up to this depth.
constexpr float touching = 1e-4f;
/// Slower approaches than this, per metre travelled, count as sliding past.
constexpr float grazing = 1e-3f;

SurfaceHit ToWorld(const SurfaceHit& hit, const btTransform& pose) {
    return {hit.distance, pose * hit.point, pose.getBasis() * hit.normal};
}

/// The point of the pill's axis that is nearest to the piece. Distance to a convex shape has a single
/// minimum along a line, so halving on the sign of its slope finds it.
btVector3 NearestOnAxis(const Pill& pill, const ConvexGeometry& piece) {
    if (pill.a == pill.b) return pill.a;
    const btVector3 axis = pill.b - pill.a;
    // Positive where moving towards `b` increases the distance, and zero inside the piece, where
    // `Closest` returns the point itself.
    const auto slope = [&](const btVector3& point) { return axis.dot(point - piece.Closest(point)); };
    if (slope(pill.a) >= 0) return pill.a;
    if (slope(pill.b) <= 0) return pill.b;
    btVector3 low = pill.a, high = pill.b;
    // Twenty halvings narrow a 1 m axis to about a micrometre.
    for (int i = 0; i < 20; ++i) {
        const btVector3 middle = (low + high) / 2;
        (slope(middle) < 0 ? low : high) = middle;
    }
    // `high` has a slope of zero or more throughout, so when the axis enters the piece this is a
    // point inside it, and `Gap` sees a length of zero.
    return high;
}

/// The gap between the two, negative when they overlap. The normal is zero when the axis enters the piece.
SurfaceHit Gap(const Pill& pill, const ConvexGeometry& piece) {
    const btVector3 onAxis = NearestOnAxis(pill, piece);
    const btVector3 onPiece = piece.Closest(onAxis);
    const float length = onAxis.distance(onPiece);
    // With a radius of 0.5 and the axis 0.3 from the surface, the gap is -0.2. Below the threshold
    // the difference is too short to give a direction.
    return {length - pill.radius, onPiece, length > 1e-5f ? (onAxis - onPiece) / length : btVector3(0, 0, 0)};
}

// Advances by the gap divided by the closing speed: a gap of 1 m closing at 0.5 per metre allows 2
// m. The distance to a convex piece can't shrink faster later on, so a step does not jump past the
// first contact.
std::optional<SurfaceHit> SweepPiece(const Pill& pill, const btVector3& direction, float reach,
                                     const ConvexGeometry& piece, AtStart atStart) {
    float travelled = 0;
    for (int i = 0; i < 32; ++i) {
        const SurfaceHit gap = Gap(pill.Shifted(direction * travelled), piece);
        if (i == 0 && atStart == AtStart::Ignore && gap.distance < 0) break;
        const float closing = -gap.normal.dot(direction);
        // A contact at the start blocks only when the motion heads into the surface, so a pill
        // resting on a floor can slide along it.
        if (gap.distance < touching && (i > 0 || closing > grazing))
            return SurfaceHit{travelled, gap.point, gap.normal.isZero() ? -direction : gap.normal};
        // Once the gap stops closing it never closes again, because the piece is convex.
        if (closing <= (gap.distance < touching ? grazing : 0)) break;
        travelled += gap.distance / closing;
        if (travelled > reach) break;
    }
    return std::nullopt;
}

std::optional<SurfaceHit> PenetratePiece(const Pill& pill, const ConvexGeometry& piece) {
    const SurfaceHit gap = Gap(pill, piece);
    if (gap.distance > -touching) return std::nullopt;
    if (!gap.normal.isZero()) return SurfaceHit{-gap.distance, gap.point, gap.normal};

    const btVector3 ends[] = {pill.a, pill.b};
    // The axis is inside, so no direction can be read from the gap. A hull of the two ends with
    // the radius as its margin is the same pill in a form that the solver accepts.
    btConvexHullShape rounded(ends[0].m_floats, 2);
    rounded.setMargin(pill.radius);
    btGjkEpaSolver2::sResults result;
    const btTransform& same = btTransform::getIdentity();
    if (!btGjkEpaSolver2::Penetration(&rounded, same, &piece.Shape(), same, {0, 1, 0}, result)) return std::nullopt;
    // The solver reports depth as a negative distance; its second witness lies on the piece.
    return SurfaceHit{-result.distance, result.witnesses[1], result.normal};
}

bool OverlapPieces(const ConvexGeometry& probe, const btTransform& pose, const ConvexGeometry& piece) {
    if (const auto pill = probe.AsPill()) return Gap(pill->Transformed(pose), piece).distance <= 0;
    if (const auto pill = piece.AsPill()) return Gap(pill->Transformed(pose.inverse()), probe).distance <= 0;
    btGjkEpaSolver2::sResults result;
    const bool apart = btGjkEpaSolver2::Distance(&probe.Shape(), pose, &piece.Shape(), btTransform::getIdentity(),
                                                 pose.getOrigin(), result);
    // The solver also returns false when it fails, and that counts as no overlap.
    if (!apart) return result.status == btGjkEpaSolver2::sResults::Penetrating;
    // The measured distance leaves out the margins, so they are added here. A hull and a mesh
    // triangle overlap from 0.5 mm.
    return result.distance <= probe.Shape().getMargin() + piece.Shape().getMargin();
}

}  // namespace

std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach, Placed target) {
    // A vector times the basis applies the inverse rotation, so the direction keeps its length of
    // 1.
    const auto hit = target.geometry.CastRay(target.pose.invXform(from), direction * target.pose.getBasis(), reach);
    return hit ? std::optional(ToWorld(*hit, target.pose)) : std::nullopt;
}

std::optional<SurfaceHit> Sweep(const Pill& pill, const btVector3& direction, float reach, Placed target,
                                AtStart atStart) {
    const Pill local = pill.Transformed(target.pose.inverse());
    const btVector3 heading = direction * target.pose.getBasis();
    const Pill arrived = local.Shifted(heading * reach);
    // The box spans the start and the end of the path, so that pieces in between are visited too.
    btVector3 min = local.Min(), max = local.Max();
    min.setMin(arrived.Min());
    max.setMax(arrived.Max());

    std::optional<SurfaceHit> nearest;
    target.geometry.ForEachPiece(min, max, [&](const ConvexGeometry& piece) {
        // The nearest hit so far becomes the reach, so a farther piece cannot replace it.
        if (auto hit = SweepPiece(local, heading, nearest ? nearest->distance : reach, piece, atStart)) nearest = hit;
    });
    return nearest ? std::optional(ToWorld(*nearest, target.pose)) : std::nullopt;
}

std::optional<SurfaceHit> Penetration(const Pill& pill, Placed target) {
    const Pill local = pill.Transformed(target.pose.inverse());
    std::optional<SurfaceHit> deepest;
    target.geometry.ForEachPiece(local.Min(), local.Max(), [&](const ConvexGeometry& piece) {
        const auto hit = PenetratePiece(local, piece);
        if (hit && (!deepest || hit->distance > deepest->distance)) deepest = hit;
    });
    return deepest ? std::optional(ToWorld(*deepest, target.pose)) : std::nullopt;
}

bool Overlap(Placed a, Placed b) {
    const ConvexGeometry* probe = a.geometry.AsConvex();
    // Swaps the two so that the probe is convex. This recurses at most once, since `b` is then
    // known to be convex.
    if (!probe) return b.geometry.AsConvex() && Overlap(b, a);

    const btTransform pose = b.pose.inverseTimes(a.pose);
    btVector3 min, max;
    probe->Shape().getAabb(pose, min, max);
    bool overlap = false;
    b.geometry.ForEachPiece(
        min, max, [&](const ConvexGeometry& piece) { overlap = overlap || OverlapPieces(*probe, pose, piece); });
    return overlap;
}

}  // namespace engine::bullet
