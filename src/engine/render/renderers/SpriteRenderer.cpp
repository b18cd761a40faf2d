/*
 * Draws a picture or plain plate from a small mesh that is rebuilt when the sprite or a field of
 * its shape changes. CurrentGeometry first brings the material's texture in line, then has one of
 * two builders lay out positions, uvs and indices, and fills in colours and normals itself.
 */
#include "engine/render/renderers/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
    type.Base<Renderer>();
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("size", &SpriteRenderer::size);
    type.Field("color", &SpriteRenderer::color);
    type.Field("cornerRadius", &SpriteRenderer::cornerRadius);
    type.Field("borderPixels", &SpriteRenderer::borderPixels);
    type.Field("borderWidth", &SpriteRenderer::borderWidth);
}

Renderer::Geometry SpriteRenderer::CurrentGeometry() {
    // A plate that never had a sprite leaves its material alone. `builtSprite` still holds a
    // sprite just removed, so its texture is cleared too; this must run before `builtSprite` is
    // updated below.
    if ((sprite || builtSprite) && (materials.empty() || !materials[0] || materials[0]->GetTexture() != sprite)) {
        OwnMaterial()->SetTexture(sprite);
    }
    const SpriteShape& shape = *this;
    // `builtShape` is empty at first, so the first call always builds.
    if (builtShape != shape || builtSprite != sprite) {
        builtShape = shape;
        builtSprite = sprite;
        plate.Clear();
        sprite&& borderPixels > 0 ? BuildSliced() : BuildRounded();
        plate.colors.assign(plate.positions.size(), color);
        plate.normals.assign(plate.positions.size(), Vec3::back);
        plate.Commit();
    }
    return Placed(&plate);
}

Shared<Material> SpriteRenderer::DefaultMaterial() const {
    return Material::DefaultUnlit();
}

void SpriteRenderer::BuildSliced() {
    const Vec2 half = size / 2;
    // Capped at half the size, so opposite borders meet but never cross.
    const float edge = std::min({borderWidth, half.x, half.y});
    const float u = borderPixels / static_cast<float>(sprite->Width()),
                v = borderPixels / static_cast<float>(sprite->Height());
    // With size 1, a border of 0.1 and 16 of 64 pixels, x runs -0.5, -0.4, 0.4, 0.5 and u runs 0,
    // 0.25, 0.75, 1.
    const float xs[] = {-half.x, edge - half.x, half.x - edge, half.x}, us[] = {0, u, 1 - u, 1};
    const float ys[] = {half.y, half.y - edge, edge - half.y, -half.y}, vs[] = {0, v, 1 - v, 1};
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t row = i / 4, column = i % 4;
        plate.positions.push_back({xs[column], ys[row]});
        plate.uvs.push_back({us[column], vs[row]});
        // Vertices in the last row or column start no cell, which leaves nine cells.
        if (row < 3 && column < 3) plate.indices.insert(plate.indices.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
    }
}

void SpriteRenderer::BuildRounded() {
    if (size.x <= 0 || size.y <= 0) return;
    const Vec2 half = size / 2;
    const float radius = Clamp(cornerRadius, 0, std::min(half.x, half.y));
    // Square corners take one vertex each, rounded ones eleven.
    const int steps = radius > 0 ? 10 : 0;
    constexpr Vec2 corners[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            // Angles run clockwise from straight up, a quarter turn per corner, in the order of
            // `corners`.
            const float angle = (static_cast<float>(corner) + InverseLerp(0, steps, step)) * pi / 2;
            const Vec2 point =
                corners[corner] * (half - Vec2{radius, radius}) + Vec2{std::sin(angle), std::cos(angle)} * radius;
            plate.positions.push_back({point.x, point.y});
            plate.uvs.push_back({0.5f + point.x / size.x, 0.5f - point.y / size.y});
        }
    }
    // A fan from the first vertex fills the outline because it is convex.
    for (std::uint32_t i = 2; i < plate.positions.size(); ++i) plate.indices.insert(plate.indices.end(), {0, i - 1, i});
}

}  // namespace engine
