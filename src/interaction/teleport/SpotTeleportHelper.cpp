/*
 * Traces a throw in small steps until it enters a teleport spot, checks the path for obstacles,
 * and bends it towards the spot's centre. The obstacle check shortens the curve in place, so the
 * index and position of the plotted end are taken before it runs. Drawing is separate and works on
 * any list of points.
 */
#include "interaction/teleport/SpotTeleportHelper.h"

#include "engine/physics/Physics.h"

namespace Tavorin {

namespace {

// With steps of 0.01 s this ends the flight after about 5 seconds.
constexpr int mostPoints = 500;
constexpr float launchSpeed = 10;

/// Plots the curve up to the first point that lies in a spot.
SpotTeleportResult Plot(const Pose& start) {
    SpotTeleportResult result;
    const auto spots = TeleportSpot::TeleportSpots();
    const Vec3 step = start.rotation * Vec3::forward * launchSpeed * SpotTeleportHelper::plottingStepSize;
    for (int i = 0; i < mostPoints && !result.Destination; ++i) {
        const auto steps = static_cast<float>(i);
        // Half of gravity times time squared, counted in steps: after 100 steps, or 1 second, the
        // fall is 4.91 metres.
        const Vec3 fall = Vec3::down * SpotTeleportHelper::downAccelerationFactor * steps * steps;
        const Vec3 point = result.VisibleCurve.emplace_back(start.position + step * steps + fall);
        // The spots come highest first, so where two overlap the higher one gets the beam.
        const auto found = std::ranges::find_if(spots, [&](const auto& spot) { return spot->IsInside(point); });
        if (found != spots.end()) result.Destination = *found;
    }
    return result;
}

/// Cuts the curve off at the first obstacle, and gives the point where it met that.
std::optional<Vec3> DetectHit(std::vector<Vec3>& curve, LayerMask layerMask) {
    Vec3 from = curve.front();
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Vec3 segment = curve[i] - from;
        // Short segments are joined until they are worth a ray. The last one is cast at any
        // length, or the curve's tail would go untested.
        if (segment.Length() < SpotTeleportHelper::MinRaycastLength && i + 1 < curve.size()) continue;
        if (const auto hit = Physics::CastRay({from, segment.Normalized()}, segment.Length(), layerMask)) {
            // Keeps point `i`, the end of the segment that was hit, so the line reaches the
            // obstacle.
            curve.resize(i + 1);
            return hit->point;
        }
        from = curve[i];
    }
    return std::nullopt;
}

}  // namespace

std::optional<SpotTeleportResult> SpotTeleportHelper::FindTeleportSpot(const TOV_Controller& controller,
                                                                       LayerMask layerMask) {
    SpotTeleportResult result = Plot(controller.Owner().WorldPose());
    std::vector<Vec3>& curve = result.VisibleCurve;
    const std::size_t foundIndex = curve.size() - 1;
    const Vec3 reached = curve.back();

    const std::optional<Vec3> obstacle = DetectHit(curve, layerMask);
    result.HittedObject = obstacle.has_value();
    // An obstacle above the spot's centre blocks it. The ground at the spot's own height doesn't,
    // and the margin of 0.1 mm absorbs rounding.
    if (obstacle && result.Destination && obstacle->y - result.Destination->Position().y > 0.0001f) {
        result.Destination = nullptr;
    }
    if (!result.Destination) return obstacle ? std::optional(std::move(result)) : std::nullopt;

    for (std::size_t i = 0; i < curve.size(); ++i) {
        // Measured against the uncut length, so cutting the curve doesn't change the bend of what
        // is left. The square leaves the start at the controller: with 40 as the found index,
        // point 20 gets a quarter of the shift and point 40 all of it. A lone point gets it all,
        // which also avoids dividing by zero.
        const float share = foundIndex == 0 ? 1 : static_cast<float>(i) / static_cast<float>(foundIndex);
        curve[i] += (result.Destination->Position() - reached) * share * share;
    }
    return result;
}

void DrawBeam(LineRenderer& line, const std::vector<Vec3>& points, const Shared<Material>& material, float matScale,
              Vec2 texMovementSpeed, const SceneObject& playArea) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
    line.points = points;
    if (!material) return;

    const Shared<Material> shown = line.SharedMaterial();
    // Read before the material may be replaced, so the texture scrolls on when the beam changes
    // between good and bad.
    const Vec2 offset = shown ? shown->Offset() + texMovementSpeed : Vec2();
    // The instance is recognised by its name. A material without a name never matches and is set
    // again on each call.
    const bool showsIt = shown && !material->name.empty() && shown->name == material->name + " (Instance)";
    if (!showsIt) line.SetSharedMaterial(material);
    line.OwnMaterial()->SetTiling({length * matScale / playArea.LocalScale().Length(), 1});
    // Wraps the offset into 0..1 so that it can't grow without end: -0.035 becomes 0.965.
    line.OwnMaterial()->SetOffset({Repeat(offset.x, 1), Repeat(offset.y, 1)});
}

}  // namespace Tavorin
