#pragma once

#include <future>
#include <map>
#include <mutex>
#include <string>

#include "engine/render/shapes/Surface.h"
#include "tools/model/sculpt/Polygonise.h"

namespace tools {

/// The sRGB colour at a point.
using Paint = std::function<Vec3(Vec3)>;

inline Paint Plain(Vec3 colour) {
    return [colour](Vec3) { return colour; };
}

/// One part of a person.
struct Piece {
    Surface surface;
    Paint paint;
    Field solid = {};       ///< When set, the piece shades its neighbours and what lies within it is left out.
    std::string bone = {};  ///< When set, the piece follows this bone alone.
    bool shaded = true;     ///< Darkens in creases.
};

/// Polygonises each solid once, however many people on however many threads wear it.
class Moulds {
public:
    Piece Cast(const std::string& name, Field solid, const Resolution& resolution, Paint paint) {
        std::unique_lock lock(mutex);
        auto& entry = surfaces[name];
        if (!entry.valid()) entry = std::async(std::launch::deferred, [=] { return Polygonise(solid, resolution); });
        const auto surface = entry;
        lock.unlock();
        return {surface.get(), std::move(paint), std::move(solid)};
    }

private:
    std::mutex mutex;
    std::map<std::string, std::shared_future<Surface>> surfaces;
};

/// `count` points for t from 0 to 1.
inline std::vector<Vec3> Trace(int count, const std::function<Vec3(float)>& point) {
    std::vector<Vec3> points;
    points.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) points.push_back(point(float(i) / float(count - 1)));
    return points;
}

/// An ellipsoid with few triangles, for buttons and the like.
inline Surface Bead(Vec3 centre, Vec3 radii) {
    Surface bead;
    bead.Append(shapes::Sphere(1, 8), centre, Quat::identity, radii);
    return bead;
}

}  // namespace tools
