/*
 * Turns points into a strip of triangles with optional round ends. StationsOf drops unusable
 * points and gives the rest a direction and a place from 0 to 1 along the line, then Builder adds
 * a row of vertices for each station and a fan for each cap. Both write through AddVertex, which
 * also tracks the greatest half width.
 */
#include "engine/render/renderers/Ribbon.h"

namespace engine {
namespace {

/// A place on the line, with the direction that halves the bend there.
struct Station {
    Vec3 position, direction;
    // Metres while StationsOf collects, then a share of the whole length once it returns.
    float along = 0;
};

// The two points must differ, or this divides by zero; the caller checks the distance first.
Vec3 DirectionOf(Vec3 from, Vec3 to) {
    return (to - from) / Distance(from, to);
}

std::vector<Station> StationsOf(std::span<const Vec3> points, bool loop) {
    std::vector<Station> stations;
    const auto add = [&](Vec3 point) {
        // One infinite or NaN point would spoil the length and with it every `along`.
        if (!point.IsFinite()) return;
        if (stations.empty()) return stations.push_back({point, {}, 0});
        Station& last = stations.back();
        const float step = Distance(last.position, point);
        if (step <= shortestVector) return;
        const Vec3 direction = DirectionOf(last.position, point);
        // The first station has no direction yet and takes that of its first segment. A turn from
        // +x to +y gives their diagonal; a full reversal sums to zero and takes the new direction.
        const Vec3 halved = (last.direction + direction).Normalized();
        last.direction = halved == Vec3::zero ? direction : halved;
        stations.push_back({point, direction, last.along + step});
    };
    std::ranges::for_each(points, add);
    if (loop && stations.size() > 2) {
        // Repeating the first point closes the loop at `along` 1. If the list already ends there,
        // the repeat is dropped as too short a step.
        add(stations.front().position);
        const Vec3 seam = (stations.front().direction + stations.back().direction).Normalized();
        // Both ends of the seam need the same direction for their edges to meet.
        if (seam != Vec3::zero) stations.front().direction = stations.back().direction = seam;
    }
    if (stations.size() < 2) return {};
    const float length = stations.back().along;
    for (Station& station : stations) station.along /= length;
    return stations;
}

class Builder {
public:
    Builder(const RibbonStyle& style, Mesh& mesh) : style(style), mesh(mesh) {}

    /// Three vertices across, so that the normals can turn like those of a tube.
    void AddRow(const Station& station) {
        const std::uint32_t row = AddVertex(station, {-1, 0});
        AddVertex(station, {0, 0});
        AddVertex(station, {1, 0});
        // Row 0 has nothing before it to join. Later rows join the three vertices just before
        // them, so rows must be added in sequence and ahead of the caps. The second row, 3 to 5,
        // starts with triangles 0 3 4 and 0 4 1.
        if (row == 0) return;
        for (const std::uint32_t left : {row, row + 1}) {
            mesh.indices.insert(mesh.indices.end(), {left - 3, left, left + 1, left - 3, left + 1, left - 2});
        }
    }

    /// `way` is 1 at the end of the line and -1 at its start.
    void AddCap(const Station& station, float way) {
        const std::uint32_t center = AddVertex(station, {0, 0});
        // One cap vertex gives two steps, with rim points at 0, 90 and 180 degrees.
        const int steps = std::min(style.capVertices, 32) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float angle = pi * static_cast<float>(i) / static_cast<float>(steps);
            // Multiplying by -1 is a half turn, not a mirroring, so both caps keep the same
            // winding.
            const std::uint32_t rim = AddVertex(station, Vec2{-std::cos(angle), std::sin(angle)} * way);
            if (i > 0) mesh.indices.insert(mesh.indices.end(), {center, rim - 1, rim});
        }
    }

    float widest = 0;

private:
    /// `offset` is across and along, in half widths.
    std::uint32_t AddVertex(const Station& station, Vec2 offset) {
        const float half = style.WidthAt(station.along) / 2;
        widest = std::max(widest, half);
        if (style.flat) {
            const Vec3 across = Cross(Vec3::back, station.direction).Normalized();
            mesh.positions.push_back(station.position + (across * offset.x + station.direction * offset.y) * half);
            mesh.normals.push_back(Vec3::back);
        } else {
            // The vertex stays on the line, with the line's direction in place of a normal. The
            // offset is kept in extras, as it depends on the camera.
            mesh.positions.push_back(station.position);
            mesh.normals.push_back(station.direction);
            mesh.extras[0].push_back({offset.x * half, offset.y * half, offset.x});
        }
        mesh.uvs.push_back({station.along, 0.5f + offset.x / 2});
        mesh.colors.push_back(style.colors.Evaluate(station.along));
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }

    const RibbonStyle& style;
    Mesh& mesh;
};

}  // namespace

float BuildRibbon(std::span<const Vec3> points, const RibbonStyle& style, Mesh& mesh) {
    mesh.Clear();
    mesh.facesCamera = !style.flat;
    Builder builder(style, mesh);
    const std::vector<Station> stations = StationsOf(points, style.loop);
    for (const Station& station : stations) builder.AddRow(station);
    if (style.capVertices > 0 && !style.loop && !stations.empty()) {
        builder.AddCap(stations.front(), -1);
        builder.AddCap(stations.back(), 1);
    }
    mesh.Commit();
    return builder.widest;
}

}  // namespace engine
