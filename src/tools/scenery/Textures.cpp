/*
 * Paints textures, wall prints and small sprites by formula and wraps each in a job that writes
 * one image file. Opaque pictures are plain functions from a point in the unit square to a colour,
 * which Painted evaluates for each pixel. Pictures that need transparency fill their pixels
 * themselves and are saved as PNG, since JPG has no alpha. The repeating patterns fit a whole
 * number of periods into the square, so a change to such a count must keep it whole.
 */
#include "tools/scenery/Textures.h"

#include "engine/core/storage/Files.h"
#include "tools/scenery/Noise.h"

namespace tools {
namespace {

/// Most surfaces are near white, and their materials give them a colour.
Vec3 Grey(float value) {
    return Vec3::one * value;
}

// One cell along x against many along y draws the noise out into streaks, and the cloud term makes
// them waver. The layers use the seed plus at most 7, so callers that want unrelated grain should
// space their seeds further apart than that.
float Grain(Vec2 uv, int fineness, int seed) {
    const float rings = Noise(uv + Vec2{0, 0.035f * Clouds(uv, 2, 5, 2, seed)}, 1, fineness, seed + 7);
    return 0.55f * rings + 0.3f * Noise(uv, 10, fineness * 4, seed + 3) + 0.45f * Noise(uv, 2, 7, seed + 5);
}

Vec3 Wood(Vec2 uv) {
    const float grain = Grain(uv, 56, 1);
    // Blue has the largest factor, so a streak of negative grain loses most blue and turns warmer
    // as it darkens.
    return Grey(0.9f) + Vec3{0.05f, 0.065f, 0.085f} * grain;
}

Vec3 Floorboards(Vec2 uv) {
    constexpr float rows = 16, perRow = 2;
    // Each row is shifted by up to half the square, which is one board length, so that the joints
    // of neighbouring rows do not line up: rows 0 to 3 move by 0, 0.191, 0.382 and 0.073.
    const float row = std::floor(uv.y * rows), along = Repeat(uv.x + Repeat(row * 0.191f, 0.5f), 1) * perRow;
    // Numbers the boards 0 to 31. A board that runs over the right edge keeps its number on the
    // left, and with it its tone.
    const int board = static_cast<int>(row * perRow + std::floor(along));
    // Dividing by rows and perRow brings both distances back to the units of the square, so long
    // and short joints are equally wide: 0.0013 of 1024 pixels is about 1.3.
    const float fromEdge = std::min((0.5f - std::abs(uv.y * rows - row - 0.5f)) / rows,
                                    (0.5f - std::abs(Repeat(along, 1) - 0.5f)) / perRow);
    const float tone = 0.6f * Grain(uv, 150, board * 11) + 1.1f * (Scatter(board, 3) - 0.5f);
    return (Grey(0.88f) + Vec3{0.07f, 0.085f, 0.105f} * tone) * Lerp(0.7f, 1, Ramp(0, 0.0013f, fromEdge));
}

Vec3 Carpet(Vec2 uv) {
    return Grey(0.88f + 0.07f * Noise(uv, 200, 200) + 0.035f * Noise(uv, 90, 90, 1) + 0.025f * Clouds(uv, 6, 6, 3, 2));
}

Vec3 Fabric(Vec2 uv) {
    // 128 half waves make 64 whole periods, or 4 pixels each at 256 pixels. The product changes
    // sign like a chequerboard, as threads pass over and under.
    const float weave = std::sin(uv.x * 128 * pi) * std::sin(uv.y * 128 * pi);
    return Grey(0.9f + 0.03f * weave + 0.035f * (Noise(uv, 14, 128) + Noise(uv, 128, 14, 1)));
}

Vec3 Concrete(Vec2 uv) {
    // Only the highest peaks of the noise pass 0.86, which leaves scattered dark specks.
    const float pores = Ramp(0.86f, 0.98f, Noise(uv, 170, 170, 9));
    return Grey(0.88f + 0.06f * Clouds(uv, 4, 4, 6) + 0.015f * Noise(uv, 256, 256, 8) - 0.1f * pores);
}

Vec3 Plaster(Vec2 uv) {
    return Grey(0.97f + 0.012f * Clouds(uv, 8, 8, 5));
}

Vec3 Tiles(Vec2 uv) {
    const Vec2 within{Repeat(uv.x * 4, 1), Repeat(uv.y * 4, 1)};
    // Measured in tiles. Both sides of a joint darken, including those at the border, so the joint
    // is complete when the texture repeats.
    const float fromEdge = std::min({within.x, within.y, 1 - within.x, 1 - within.y});
    const float tone =
        0.9f + 0.04f * Scatter(static_cast<int>(uv.x * 4), static_cast<int>(uv.y * 4)) + 0.025f * Clouds(uv, 12, 12, 4);
    return Grey(Lerp(0.68f, tone, Ramp(0.002f, 0.012f, fromEdge)));
}

Vec3 Grass(Vec2 uv) {
    return Grey(0.86f) + Vec3{0.1f, 0.06f, 0.03f} * Clouds(uv, 5, 5, 4) + Grey(0.06f * Noise(uv, 180, 180, 6));
}

const Vec3 paper = Rgb(0xf1e9da), teal = Rgb(0x2f7477), clay = Rgb(0xc96f4f), ochre = Rgb(0xe0ab4e),
           ink = Rgb(0x2c3a4b), sage = Rgb(0x9db4a0);

/// Paints `colour` where `distance` is negative.
void Stamp(Vec3& canvas, Vec3 colour, float distance) {
    // The edge is blended over 0.003 of the picture's width, 1.5 pixels at 500. Callers therefore
    // have to give distances in widths.
    canvas = Lerp(canvas, colour, Ramp(0.0015f, -0.0015f, distance));
}

Vec3 Hills(Vec2 uv) {
    Vec3 canvas = paper;
    // The factor 1.4 is the height over the width, 700 / 500, and keeps the disc round.
    Stamp(canvas, ochre, Distance({uv.x, uv.y * 1.4f}, Vec2{0.64f, 0.46f}) - 0.17f);
    float level = 0.46f;
    // Each hill fills everything below its crest, so the order has to run from the furthest to the
    // nearest.
    for (Vec3 colour : {sage, clay, teal, ink}) {
        Stamp(canvas, colour, level + 0.055f * std::sin(uv.x * 5 + level * 23) - uv.y);
        level += 0.135f;
    }
    return canvas;
}

Vec3 Arches(Vec2 uv) {
    const Vec2 p{uv.x, uv.y * 1.4f};
    Vec3 canvas = paper;
    float radius = 0.38f;
    for (Vec3 colour : {clay, ochre, sage, teal}) {
        // The nearest point of a vertical line that starts at 0.78 and runs down: above its end
        // the bands curve around it, beside it they become straight legs.
        const float fromSpine = Distance(p, Vec2{0.5f, std::max(p.y, 0.78f)});
        // A band reaches from radius - 0.07 to radius, and the next starts 0.088 further in, which
        // leaves a gap of 0.018. The max cuts the legs off at 1.26.
        Stamp(canvas, colour, std::max(std::abs(fromSpine - radius + 0.035f) - 0.035f, p.y - 1.26f));
        radius -= 0.088f;
    }
    Stamp(canvas, ink, Distance(p, Vec2{0.5f, 0.24f}) - 0.09f);
    return canvas;
}

Vec3 Quarters(Vec2 uv) {
    const Vec2 p{uv.x * 3, uv.y * 4};
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::array colours{teal, paper, ochre, ink, clay, paper, sage};
    Vec3 canvas = colours[(x * 2 + y * 3) % 7];
    const Vec2 corner{std::floor(p.x) + std::round(Scatter(x, y, 1)), std::floor(p.y) + std::round(Scatter(x, y, 2))};
    // The disc takes the next colour in the list. The two paper entries are not neighbours, so it
    // differs from its ground. Dividing by 3 turns cells into picture widths for Stamp.
    Stamp(canvas, colours[(x * 2 + y * 3 + 1) % 7], (Distance(p, corner) - 1) / 3);
    return canvas;
}

/// Black, fading to clear towards the edges.
Image Shade() {
    constexpr int size = 64;
    Image image(size, size);
    // Dividing by size - 1 puts the first and last pixels exactly 0.5 from the middle, where the
    // ramp is 0, so the border is fully clear.
    const auto fade = [](int at) { return Ramp(0.5f, 0.14f, std::abs(static_cast<float>(at) / (size - 1) - 0.5f)); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.Set(x, y, {0, 0, 0, static_cast<std::uint8_t>(fade(x) * fade(y) * 255)});
    return image;
}

/// The sign over a talking avatar: three rounded bars, white for the sprite's colour to tint; empty while silent.
Image VoiceBars(bool talking) {
    constexpr int width = 96, height = 64;
    constexpr float radius = 7, heights[] = {0.42f, 0.86f, 0.6f};
    Image image(width, height, {255, 255, 255, 0});
    if (!talking) return image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float coverage = 0;
            for (int bar = 0; bar < 3; ++bar) {
                // The rounded ends add the radius again, so half covers only the straight part:
                // the middle bar has 0.86 * 32 - 7 = 20.5 above and below the centre line.
                const float centre = 20 + 28 * static_cast<float>(bar), half = heights[bar] * height / 2 - radius;
                const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - height / 2.f) - half, 0.f);
                const float distance = std::hypot(static_cast<float>(x) + 0.5f - centre, dy) - radius;
                coverage = std::max(coverage, std::clamp(0.5f - distance, 0.f, 1.f));
            }
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(coverage * 255)});
        }
    }
    return image;
}

/// A push button's face seen from the front: a ring at rest, a filled disc once pressed.
Image ButtonFace(bool pressed) {
    constexpr int size = 128;
    Image image(size, size, {255, 255, 255, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - size / 2.f, static_cast<float>(y) + 0.5f - size / 2.f);
            const float disc = std::clamp(size * 0.46f - r, 0.f, 1.f);
            const float ring = std::clamp(1 - std::abs(r - size * 0.36f) / 5, 0.f, 1.f);
            // At rest a faint disc also fills the ring and reaches a little beyond it.
            const float coverage = pressed ? disc : std::max(ring, 0.35f * disc);
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(coverage * 255)});
        }
    }
    return image;
}

/// A soft round shadow: dark in the middle, fading out to the edge.
Image Blob() {
    constexpr int size = 128;
    Image image(size, size, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - size / 2.f, static_cast<float>(y) + 0.5f - size / 2.f);
            const float t = std::clamp(1 - r / (size / 2.f), 0.f, 1.f);
            // Squaring lets the slope run out to 0 at the rim, so no edge shows.
            image.Set(x, y, {0, 0, 0, static_cast<std::uint8_t>(t * t * 220)});
        }
    }
    return image;
}

/// One pulse of the teleport beam.
Vec3 Beam(Vec2 uv) {
    // One whole cosine from 1 down to 0.64 and back, so copies join along x.
    return Vec3::one * (0.82f + 0.18f * std::cos(2 * pi * uv.x));
}

}  // namespace

Image Painted(int width, int height, const std::function<Vec3(Vec2)>& colour) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres, so neither coordinate reaches 0 or 1, and patterns that count
            // cells with floor or a cast never get one too many.
            const Vec3 value = colour({(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                       (static_cast<float>(y) + 0.5f) / static_cast<float>(height)});
            const auto bytes = Color{value.x, value.y, value.z}.ToBytes();
            image.Set(x, y, {bytes[0], bytes[1], bytes[2]});
        }
    }
    return image;
}

Jobs TextureJobs(const std::filesystem::path& folder) {
    // The size also sets the proportions that a function counts on: 510 by 680 makes the 3 by 4
    // cells of Quarters square.
    struct Picture {
        const char* name;
        int width, height;
        Vec3 (*colour)(Vec2);
    };
    static constexpr Picture pictures[] = {
        {"floorboards", 1024, 1024, Floorboards},
        {"wood", 512, 512, Wood},
        {"carpet", 512, 512, Carpet},
        {"fabric", 256, 256, Fabric},
        {"concrete", 512, 512, Concrete},
        {"plaster", 256, 256, Plaster},
        {"beam", 64, 4, Beam},
        {"tiles", 512, 512, Tiles},
        {"grass", 512, 512, Grass},
        {"print-hills", 500, 700, Hills},
        {"print-arches", 500, 700, Arches},
        {"print-quarters", 510, 680, Quarters},
    };
    Jobs jobs;
    for (const Picture& picture : pictures)
        jobs.emplace_back([=] {
            WriteFile(folder / fmt::format("{}.jpg", picture.name),
                      EncodeJpg(Painted(picture.width, picture.height, picture.colour), 95));
        });
    jobs.emplace_back([=] { WriteImage(folder / "shade.png", Shade()); });
    jobs.emplace_back([=] { WriteImage(folder / "voice-silent.png", VoiceBars(false)); });
    jobs.emplace_back([=] { WriteImage(folder / "voice-talking.png", VoiceBars(true)); });
    jobs.emplace_back([=] { WriteImage(folder / "button-rest.png", ButtonFace(false)); });
    jobs.emplace_back([=] { WriteImage(folder / "button-pressed.png", ButtonFace(true)); });
    jobs.emplace_back([=] { WriteImage(folder / "blob.png", Blob()); });
    return jobs;
}

}  // namespace tools
