#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// How a sprite is cut out and coloured.
struct SpriteShape {
    Vec2 size{1, 1};  ///< In the object's space, around its origin.
    Color color = Color::white;
    float cornerRadius = 0;  ///< Metres.
    /// Slicing: this many of the texture's pixels along each edge keep the width `borderWidth` when the size changes.
    float borderPixels = 0;
    float borderWidth = 0;

    bool operator==(const SpriteShape&) const = default;
};

/// A flat, unlit picture in the object's x and y, upright when seen along +z. Without a texture it is a plain plate.
class SpriteRenderer : public Renderer, public SpriteShape {
public:
    static void Describe(Type<SpriteRenderer>& type);

    SpriteRenderer() { castShadows = false; }

    Geometry CurrentGeometry() override;

    Shared<Texture> sprite;

private:
    Shared<Material> DefaultMaterial() const override;
    void BuildSliced();
    void BuildRounded();

    Mesh plate;
    std::optional<SpriteShape> builtShape;
    Shared<Texture> builtSprite;
};

}  // namespace engine
