/*
 * Grows plant meshes from formulas and fixed-seed random numbers, and hands them out as jobs that
 * each write one .glb file. The leafy plants fill a Plant: a generator adds leaves and stems,
 * which gather in two surfaces, and then asks for the model with the leaf picture it has painted.
 * The tree and the bush go another way: a solid of overlapping balls becomes a mesh whose vertices
 * carry the colour. Nothing is built until a job runs, and each generator works on local objects.
 */
#include "tools/scenery/Plants.h"

#include "engine/core/math/Random.h"
#include "engine/core/storage/Files.h"
#include "tools/model/GlbWriter.h"
#include "tools/model/sculpt/Polygonise.h"
#include "tools/scenery/Noise.h"
#include "tools/scenery/Textures.h"

namespace tools {
namespace {

// Degrees between successive leaves. No small number of steps comes back to the same heading, so
// later leaves fall into the gaps between earlier ones.
constexpr float goldenAngle = 137.508f;

struct Leaf {
    float length, width;
    float rise;              ///< Degrees above level at the stalk.
    float droop;             ///< Degrees it bends down by the tip.
    float fullness = 0.55f;  ///< Smaller is blunter.
    // At least 2, as AddLeaf divides by rows - 1.
    std::size_t rows = 9;
};

class Plant {
public:
    void AddLeaf(Vec3 at, float heading, const Leaf& leaf) {
        const Quat facing = Quat::Euler(0, heading, 0) * Quat::Euler(0, 0, random.Range(-12.f, 12.f));
        for (std::size_t row = 0; row < leaf.rows; ++row) {
            const float step = 1 / static_cast<float>(leaf.rows - 1),
                        t = SmoothStep(0, 1, static_cast<float>(row) * step);
            const Quat frame = facing * Quat::Euler(leaf.droop * t - leaf.rise, 0, 0);
            // The floor of 1e-3 keeps the base of the power positive: the sine of a rounded pi can
            // fall just below 0, and a fractional power of that is not a number.
            const float half = leaf.width / 2 * std::pow(std::max(1e-3f, std::sin(pi * t)), leaf.fullness);
            // The u coordinate follows the real width, so a narrow row shows only the middle of
            // the picture instead of squeezing all of it in.
            for (float side : {-1.f, 0.f, 1.f})
                leaves.AddVertex(at + frame * Vec3{side * half, 0.3f * half * side * side, 0},
                                 frame * Vec3{-0.4f * side, 1, 0}.Normalized(), {0.5f + side * half / leaf.width, t});
            at += frame * Vec3::forward * (leaf.length * (SmoothStep(0, 1, static_cast<float>(row + 1) * step) - t));
        }
        leaves.JoinGrid(leaf.rows, 3);
        // One tint per leaf: resize fills only the new entries, so earlier leaves keep theirs and
        // the list stays as long as the vertex list.
        tints.resize(leaves.positions.size(), Vec3{random.Range(0.8f, 1.f), random.Range(0.88f, 1.f), 0.9f});
    }

    void AddStem(const std::vector<Vec3>& path, float radius, float endRadius) {
        stems.Append(shapes::Tube(path, radius, endRadius, false, 5));
    }

    ModelData Model(Image leafPicture, Color stemColour) const {
        ModelData model{.nodes = {{.name = "Plant", .mesh = 0}}, .meshes = {{.name = "Plant"}}};
        model.textures.push_back({std::move(leafPicture), ModelData::Texture::Wrap::Clamp});
        model.materials = {{.name = "Leaf", .roughness = 0.5f, .colorTexture = 0, .doubleSided = true},
                           {.name = "Stem", .color = stemColour}};
        AddPart(model.meshes[0], leaves, 0, tints);
        if (!stems.indices.empty()) AddPart(model.meshes[0], stems, 1);
        return model;
    }

    // The generators draw from this too, so an added or moved draw changes the leaves that come
    // after it.
    Random random{7};

private:
    Surface leaves, stems;
    std::vector<Vec3> tints;
};

Image VeinedLeaf() {
    return Painted(128, 256, [](Vec2 uv) {
        // Subtracting part of out slants the seven side veins towards the tip: 0.2 from the midrib
        // they sit 0.11 further along.
        const float out = std::abs(uv.x - 0.5f), rib = std::abs(Repeat((uv.y - out * 0.55f) * 7, 1) - 0.5f);
        const float vein =
            std::max(Ramp(0.022f, 0.006f, out), 0.55f * Ramp(0.06f, 0.01f, rib) * Ramp(0.55f, 0.1f, out));
        return Lerp(Lerp(Rgb(0x3f7f45), Rgb(0x5a9a4c), rib + 0.3f * Noise(uv, 4, 8)), Rgb(0xa9c878), vein);
    });
}

ModelData Fig() {
    Plant plant;
    for (const auto& [heading, height] : {std::pair{20.f, 1.25f}, {150.f, 0.98f}, {265.f, 0.72f}}) {
        const auto along = [&](float t) {
            // Shorter stems lean out further: the 1.25 stem ends 0.12 from the axis, the 0.72 stem
            // about 0.23.
            return Quat::Euler(0, heading, 0) * Vec3{0, height * t, 0.03f + 0.2f * t * t * (1.7f - height)};
        };
        plant.AddStem({along(0), along(0.25f), along(0.5f), along(0.75f), along(1)}, 0.013f, 0.005f);
        for (float i = 0, count = std::round(height * 15); i < count; ++i) {
            const float t = i / (count - 1), size = plant.random.Range(0.85f, 1.15f) * Lerp(1.05f, 0.8f, t * t);
            plant.AddLeaf(along(Lerp(0.36f, 1, t)), heading + i * goldenAngle,
                          {0.31f * size, 0.19f * size, Lerp(28, 72, t * t), 60});
        }
    }
    return plant.Model(VeinedLeaf(), Color::FromBytes(104, 82, 60));
}

ModelData Palm() {
    Plant plant;
    for (float frond = 0; frond < 13; ++frond) {
        const float heading = frond * goldenAngle, length = Lerp(0.85f, 1.45f, frond / 12),
                    bend = Lerp(105, 58, frond / 12);
        std::vector<Vec3> stem{Quat::Euler(0, heading, 0) * Vec3{0, 0, 0.04f}};
        // The limit of 1.01 leaves room for rounding in the repeated sum, so the step at about 1
        // is still taken.
        for (float t = 0.05f; t < 1.01f; t += 0.05f) {
            // Bends with the square of t: the first frond ends at 86 - 105 = -19 degrees, below
            // level, the last at 28.
            const float rise = 86 - bend * t * t;
            stem.push_back(stem.back() + Quat::Euler(-rise, heading, 0) * Vec3::forward * (length * 0.05f));
            if (t < 0.42f) continue;
            for (float side : {-1.f, 1.f})
                plant.AddLeaf(stem.back(), heading + side * Lerp(85, 16, t * t),
                              {0.3f * Lerp(1.1f, 0.65f, t * t), 0.034f, 12 + rise * 0.45f, 55, 0.7f, 5});
        }
        plant.AddStem(stem, 0.007f, 0.002f);
    }
    return plant.Model(Painted(32, 64,
                               [](Vec2 uv) {
                                   return Lerp(Rgb(0x4b8a43), Rgb(0x7db257),
                                               0.5f * uv.y + Ramp(0.12f, 0, std::abs(uv.x - 0.5f)) * 0.5f);
                               }),
                       Color::FromBytes(112, 146, 70));
}

ModelData Blades() {
    Plant plant;
    for (float i = 0; i < 17; ++i) {
        // The square root spreads the blades evenly over the area of the disc; without it they
        // would crowd in the middle.
        const float out = std::sqrt(i / 16), heading = i * goldenAngle;
        plant.AddLeaf(
            Quat::Euler(0, heading, 0) * Vec3{0, -0.04f, 0.07f * out}, heading,
            {Lerp(0.72f, 0.42f, out) * plant.random.Range(0.85f, 1.1f), 0.07f, 90 - 12 * out, 12 * out, 0.45f});
    }
    return plant.Model(Painted(64, 256,
                               [](Vec2 uv) {
                                   const Vec3 bands =
                                       Lerp(Rgb(0x2f6540), Rgb(0x74a476), Ramp(-0.1f, 0.7f, Clouds(uv, 4, 30, 2)));
                                   return Lerp(bands, Rgb(0xcbc765), Ramp(0.38f, 0.44f, std::abs(uv.x - 0.5f)));
                               }),
                       Color::white);
}

ModelData Herb() {
    Plant plant;
    for (float i = 0; i < 30; ++i) {
        const float t = i / 29, heading = i * goldenAngle;
        const Vec3 tip = Quat::Euler(0, heading, 0) * Vec3{0, Lerp(0.04f, 0.19f, t), Lerp(0.085f, 0.01f, t * t)};
        // The middle point has 0.65 of the height but 0.4 of the reach, so a stem rises first and
        // then bows outwards.
        plant.AddStem({Vec3::zero, tip * Vec3{0.4f, 0.65f, 0.4f}, tip}, 0.002f, 0.0015f);
        plant.AddLeaf(tip, heading, {0.085f, 0.06f, Lerp(5, 55, t), 55, 0.55f, 6});
    }
    return plant.Model(VeinedLeaf(), Color::FromBytes(112, 146, 70));
}

/// A cloud of foliage, darker below and in its hollows.
ModelData Crown(Vec3 centre, Vec3 radii, float trunk, std::size_t triangles) {
    Random random(11);
    constexpr int clumpCount = 46;
    std::vector<std::pair<Vec3, float>> clumps;
    clumps.reserve(clumpCount);
    for (int i = 0; i < clumpCount; ++i)
        clumps.emplace_back(centre + random.InsideUnitSphere().Normalized() * radii * 0.72f,
                            radii.x * random.Range(0.24f, 0.4f));
    const Field solid = [&](Vec3 p) {
        // Clump centres lie on a shell at 0.72 of the radii, inside this core of 0.78, so no clump
        // floats free.
        float distance = Ellipsoid(p, centre, radii * 0.78f);
        for (const auto& [middle, radius] : clumps) distance = Join(distance, Ball(p, middle, radius), radii.x * 0.06f);
        return distance;
    };
    // The box has to hold the furthest clump: along x that is 0.72 + 0.4 = 1.12 radii, within the
    // 1.3 given here.
    const Surface foliage = Polygonise(solid, {centre - radii * 1.3f, centre + radii * 1.3f, radii.x / 22, triangles});
    std::vector<Vec3> colours;
    for (Vec3 p : foliage.positions) {
        const Vec3 scaled = (p - centre) / radii;
        // At mid-height the blend is 0.2 in a hollow and 0.75 on the outermost bulges.
        colours.push_back(
            Lerp(Rgb(0x3d6b3e), Rgb(0x93b85c), 0.3f * scaled.y + 0.2f + 0.55f * Ramp(0.8f, 1.12f, scaled.Length())));
    }
    ModelData model{.nodes = {{.name = "Plant", .mesh = 0}}, .meshes = {{.name = "Plant"}}};
    model.materials = {{.name = "Foliage"}, {.name = "Bark", .color = Color::FromBytes(112, 90, 70)}};
    AddPart(model.meshes[0], foliage, 0, colours);
    // The bush passes 0 and gets no trunk. Otherwise the trunk ends at the centre, hidden by the
    // foliage.
    if (trunk > 0)
        AddPart(model.meshes[0],
                shapes::Tube(std::vector{Vec3::zero, centre * 0.4f + Vec3::right * 0.06f, centre}, trunk, trunk / 2,
                             false, 8),
                1);
    return model;
}

}  // namespace

Jobs PlantJobs(const std::filesystem::path& folder) {
    const std::pair<std::string, std::function<ModelData()>> plants[] = {
        {"fig", Fig},
        {"palm", Palm},
        {"blades", Blades},
        {"herb", Herb},
        {"tree", [] { return Crown({0, 4.1f, 0}, {2, 2.3f, 2}, 0.19f, 1500); }},
        {"bush", [] { return Crown({0, 0.35f, 0}, {0.7f, 0.6f, 0.7f}, 0, 700); }},
    };
    Jobs jobs;
    // The job holds copies of the folder, name and generator, as the local array is gone once this
    // function returns.
    for (const auto& [name, grow] : plants)
        jobs.emplace_back([=] { WriteFile(folder / (name + ".glb"), WriteGlb(grow())); });
    return jobs;
}

}  // namespace tools
