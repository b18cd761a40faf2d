/*
 * Paints each landscape as a full turn of view, from straight up to straight down, with one job
 * per picture. Paint turns a place in the image into a longitude and an elevation. Above the
 * horizon, mountain ranges are laid over the sky; below it, a lake shows that same view upside
 * down, while dry land fades to its ground colour. Colours depend on the direction or on noise
 * that repeats after a full turn, so the left and right edges meet.
 */
#include "tools/scenery/Panoramas.h"

#include "engine/core/storage/Files.h"
#include "tools/scenery/Noise.h"
#include "tools/scenery/Textures.h"

namespace tools {
namespace {

constexpr int width = 3072, height = 1536;

struct Landscape {
    const char* name;
    Vec3 zenith, horizon, cloud, sun, rock, ground;
    float sunElevation;  ///< Degrees, as are all heights here.
    float peaks;
    int ruggedness;
    bool isLake;
};

constexpr Landscape landscapes[] = {
    {"mountain-lake",
     {0.2f, 0.43f, 0.8f},
     {0.78f, 0.88f, 0.96f},
     {1, 1, 1},
     {1, 0.98f, 0.9f},
     {0.1f, 0.24f, 0.25f},
     {0.05f, 0.24f, 0.33f},
     34,
     17,
     6,
     true},
    {"dunes",
     {0.17f, 0.2f, 0.44f},
     {1, 0.72f, 0.48f},
     {1, 0.66f, 0.6f},
     {1, 0.9f, 0.68f},
     {0.66f, 0.36f, 0.22f},
     {0.8f, 0.5f, 0.3f},
     11,
     7,
     2,
     false},
};

float Blend(float from, float to, float value) {
    return SmoothStep(0, 1, InverseLerp(from, to, value));
}

/// Where the line of sight meets a level plane, as a place in tiling noise.
Vec2 OnPlane(Vec3 direction, float scale) {
    // The 0.12 keeps the scale finite at the horizon, where a true plane would run off to
    // infinity.
    const Vec2 point = Vec2{direction.x, direction.z} * (scale / (std::abs(direction.y) + 0.12f));
    return {Repeat(point.x, 1), Repeat(point.y, 1)};
}

Vec3 Direction(float longitude, float elevation) {
    return Quat::Euler(-elevation, longitude * 360, 0) * Vec3::forward;
}

Vec3 Sky(const Landscape& land, float longitude, float elevation) {
    const Vec3 direction = Direction(longitude, elevation);
    const float fromSun = Angle(direction, Direction(0.55f, land.sunElevation));
    Vec3 colour = Lerp(land.horizon, land.zenith, std::pow(std::max(elevation, 0.f) / 90, 0.5f) * 1.15f);
    colour = Lerp(colour, land.cloud,
                  0.85f * Blend(0.08f, 0.45f, Clouds(OnPlane(direction, 0.16f), 6, 6, 5, 3)) * Blend(3, 16, elevation));
    // The glow fades by a factor of e every 9 degrees, while the disc is full out to 1.6 degrees
    // and gone by 1.9.
    return Lerp(colour, land.sun, std::max(0.8f * std::exp(-fromSun / 9), Blend(1.9f, 1.6f, fromSun)));
}

/// The sky with four ranges in front of it, each lower and less hazy than the one behind.
Vec3 AboveHorizon(const Landscape& land, float longitude, float elevation) {
    Vec3 colour = Sky(land, longitude, elevation);
    // Runs from far to near, so that each range covers those behind it. With these landscapes no
    // ridge passes 1.97 times `peaks`, so stopping at twice that cuts nothing off.
    for (int range = 0; range < 4 && elevation < 2 * land.peaks; ++range) {
        const float nearness = static_cast<float>(range + 1) / 4;
        const float ridge = land.peaks * (1.15f - nearness) *
                            (1 + 0.9f * Clouds({longitude, 0.5f}, 9 + 3 * range, 1, land.ruggedness, range));
        const Vec3 slope = Lerp(land.horizon, land.rock, 0.15f + 0.85f * nearness * (0.8f + 0.2f * elevation / ridge));
        colour = Lerp(colour, slope, Blend(ridge + 0.08f, ridge - 0.08f, elevation));
    }
    return colour;
}

Vec3 Paint(const Landscape& land, Vec2 uv) {
    const float elevation = 90 - uv.y * 180, depth = -elevation;
    if (elevation >= 0) return AboveHorizon(land, uv.x, elevation);
    // Ripples grow from nothing at the horizon, which keeps the shoreline and its reflection
    // joined.
    const float ripples = Clouds(OnPlane(Direction(uv.x, elevation), 0.3f), 12, 48, 3, 9) * Blend(0, 8, depth);
    if (land.isLake)
        return Lerp(AboveHorizon(land, uv.x, depth + ripples), land.ground, 0.25f + 0.7f * Blend(0, 60, depth));
    // The nearest range has this same 0.83 of rock at elevation 0 (0.15 + 0.85 * 0.8), so hills
    // and ground meet without a seam.
    return Lerp(Lerp(land.horizon, land.rock, 0.83f), land.ground, Blend(0, 25, depth)) * (1 + 0.09f * ripples);
}

}  // namespace

Jobs PanoramaJobs(const std::filesystem::path& folder) {
    Jobs jobs;
    for (const Landscape& land : landscapes) {
        // Capturing by value gives the job its own landscape and folder, so it can run after this
        // function has returned.
        jobs.emplace_back([=] {
            const Image image = Painted(width, height, [&](Vec2 uv) { return Paint(land, uv); });
            WriteFile(folder / fmt::format("{}.jpg", land.name), EncodeJpg(image, 92));
        });
    }
    return jobs;
}

}  // namespace tools
