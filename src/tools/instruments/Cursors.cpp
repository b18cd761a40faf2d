/*
 * Draws small tool pictures from round-ended strokes and returns jobs that write them as PNG
 * files. Each picture function chains Add calls on a temporary Sketch, which merely records the
 * strokes, and ends with Paint, which works out each pixel from its distance to them. The order of
 * the Add calls is the stacking order. Nothing is painted until a job from CursorJobs is called,
 * and each job holds its own copies of what it needs.
 */
#include "tools/instruments/Cursors.h"

#include "engine/core/math/Color.h"
#include "tools/model/sculpt/Field.h"

namespace tools {
namespace {

/// A stroke with round ends, `from` and `to` measured along the tool's axis from its tip, `side` across it.
struct Stroke {
    Vec2 from, to;
    float radius;
    Vec3 colour;  ///< sRGB.
};

/// Pixels along the tool, from the top left corner towards the bottom right; `side` runs across.
class Sketch {
public:
    explicit Sketch(int size) : size(size) {}

    // A stroke beside the axis and parallel to it needs both `side` and `endSide`; with `side`
    // alone it slants back to 0 at its end.
    Sketch& Add(float from, float to, float radius, uint32_t colour, float side = 0, float endSide = 0) {
        strokes.push_back({{from, side}, {to, endSide}, radius, Rgb(colour)});
        return *this;
    }

    Image Paint() const {
        constexpr float rim = 1.6f, tipInset = 2.5f;
        Image image(size, size, {0, 0, 0, 0});
        // Both axes have unit length, so `local` is still in pixels and compares directly with the
        // radii. Positive `side` points down and to the left.
        const Vec2 along = Vec2{1, 1}.Normalized(), across{-along.y, along.x};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples at the pixel's centre. The inset puts the tip at about (1.8, 1.8), so
                // part of its round end and rim, which reach back beyond 0, falls inside the
                // picture.
                const Vec2 p = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - along * tipInset;
                const Vec2 local{Dot(p, along), Dot(p, across)};
                Vec3 colour{0.1f, 0.1f, 0.11f};
                float nearest = 1e9f, cover = 0;
                for (const Stroke& stroke : strokes) {
                    // Negative inside the stroke. The clamps below turn it into a soft edge one
                    // pixel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
                    const float distance = Segment(local, stroke.from, stroke.to) - stroke.radius;
                    // Taking the minimum over all strokes gives them one common outline, so no rim
                    // is drawn where they overlap.
                    nearest = std::min(nearest, distance);
                    // Later strokes lie on top; each is shaded a little towards its lower right edge.
                    const float inside = std::clamp(0.5f - distance, 0.f, 1.f);
                    const float shade = 1 - 0.22f * std::clamp((local.y - Lerp(stroke.from.y, stroke.to.y, 0.5f)) /
                                                                   std::max(stroke.radius, 1.f),
                                                               0.f, 1.f);
                    colour = Lerp(colour, stroke.colour * shade, inside);
                    cover = std::max(cover, inside);
                }
                // A pale halo round the dark rim keeps the picture visible on dark ground.
                const float rimmed = std::clamp(0.5f - (nearest - rim), 0.f, 1.f),
                            halo = std::clamp(0.5f - (nearest - rim - 1.2f), 0.f, 1.f);
                // From 3.3 pixels outside the nearest stroke the pixel keeps the transparent value
                // the image began with.
                if (halo <= 0) continue;
                if (cover < 1) colour = Lerp(Vec3{0.1f, 0.1f, 0.11f}, colour, cover);
                colour = Lerp(Vec3{0.93f, 0.93f, 0.9f}, colour, rimmed);
                // At 2.4 pixels outside, `rimmed` is 0 and `halo` is 0.9, so the pale colour gets
                // an alpha of about 0.5; rim and tool get 0.95.
                const float alpha = Lerp(halo * 0.55f, 0.95f, rimmed);
                const auto bytes = Color{colour.x, colour.y, colour.z}.ToBytes();
                image.Set(x, y, {bytes[0], bytes[1], bytes[2], static_cast<uint8_t>(std::lround(alpha * 255))});
            }
        }
        return image;
    }

private:
    static float Segment(Vec2 p, Vec2 a, Vec2 b) {
        const Vec2 ab = b - a;
        // The lower bound avoids dividing by zero when both ends coincide: t becomes 0 and the
        // stroke is a disc, as the joint of the pliers is.
        const float t = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.f, 1.f);
        return (p - (a + ab * t)).Length();
    }

    int size;
    std::vector<Stroke> strokes;
};

constexpr uint32_t steel = 0xc9ced4, darkSteel = 0x6d737a;

Image Probe(uint32_t colour, uint32_t shine) {
    return Sketch(48)
        .Add(0, 9, 1.1f, steel)
        .Add(9, 38, 4.2f, colour)
        .Add(11, 11, 6.5f, colour)
        .Add(16, 33, 1.1f, shine, -1.6f, -1.6f)
        .Add(38, 48, 2, colour)
        .Paint();
}

Image Plug() {
    return Sketch(48)
        .Add(0, 6, 1.4f, steel, -4, -4)
        .Add(0, 6, 1.4f, steel, 4, 4)
        .Add(9, 20, 9, 0xe8e6e0)
        .Add(9, 9, 9, 0xd9d6cf)
        .Add(20, 34, 4, 0xe8e6e0)
        .Add(34, 48, 2.5f, 0x2a2a2e)
        .Paint();
}

Image Screwdriver() {
    return Sketch(48)
        .Add(0, 2, 1.8f, darkSteel)
        .Add(0, 22, 1.5f, steel)
        .Add(21, 24, 3.8f, 0x232326)
        .Add(24, 44, 5.4f, 0xd23b2a)
        .Add(27, 41, 2, 0xf2c230)
        .Paint();
}

Image Drill() {
    return Sketch(56)
        .Add(0, 11, 1.3f, steel)
        .Add(11, 17, 4.2f, 0x3a3b3f)
        .Add(17, 40, 7.5f, 0x1f7a8c)
        .Add(30, 48, 4.5f, 0x26262a, 2, 17)
        .Add(47, 50, 6.5f, 0x1f7a8c, 18, 20)
        .Add(36, 40, 2.2f, 0xf2f2f2, 0, 0)
        .Paint();
}

/// Pliers: two jaws at the tip, a joint, two handles that open towards the end.
Image Pliers(float jawLength, float jawWidth, uint32_t handle, uint32_t grip) {
    // Handles and grips start relative to the joint: a jaw length of 10 puts it at 12, the handles
    // at 14 and the grips at 22.
    const float joint = jawLength + 2;
    return Sketch(48)
        .Add(0, jawLength, jawWidth * 0.5f, darkSteel, -jawWidth * 0.4f, -jawWidth * 0.7f)
        .Add(0, jawLength, jawWidth * 0.5f, darkSteel, jawWidth * 0.4f, jawWidth * 0.7f)
        .Add(joint, joint, 4.6f, steel)
        .Add(joint + 2, 46, 3, handle, -2, -7)
        .Add(joint + 2, 46, 3, handle, 2, 7)
        .Add(joint + 10, 44, 1.4f, grip, -4, -6.6f)
        .Add(joint + 10, 44, 1.4f, grip, 4, 6.6f)
        .Paint();
}

}  // namespace

Jobs CursorJobs(const std::filesystem::path& folder) {
    // Captures by value at both levels, because the jobs run after this function has returned and
    // its `folder` reference may be gone.
    const auto write = [folder](std::string name, std::function<Image()> picture) {
        return [folder, name, picture] { WriteImage(folder / (name + ".png"), picture()); };
    };
    return {
        write("probe-red", [] { return Probe(0xc8302a, 0xe98478); }),
        write("probe-black", [] { return Probe(0x2a2a2e, 0x6a6a72); }),
        write("probe-blue", [] { return Probe(0x2f62c8, 0x7d9de0); }),
        write("probe-green", [] { return Probe(0x3f9b3a, 0x8cc987); }),
        write("plug", Plug),
        write("screwdriver", Screwdriver),
        write("drill", Drill),
        write("cutter", [] { return Pliers(10, 6, 0xc8302a, 0x7a1c18); }),
        write("stripper", [] { return Pliers(7, 5, 0x2f62c8, 0xf2c230); }),
        write("crimper", [] { return Pliers(13, 8, 0xf2c230, 0x26262a); }),
    };
}

}  // namespace tools
