#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Track.h"
#include "engine/core/Json.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix.h"
#include "engine/render/image/Image.h"

namespace engine {

/// A model as plain values in the engine's conventions (left-handed, sRGB colours), tied to no engine or thread.
/// Its parts refer to each other by index, with `none` for no part.
struct ModelData {
    static constexpr int none = -1;

    struct Node {
        std::string name;   ///< Unique in the model.
        int parent = none;  ///< Always an earlier node.
        Vec3 position;      ///< Metres, in the parent's space.
        Quat rotation;
        Vec3 scale = Vec3::one;  ///< Factors.
        int mesh = none, skin = none;
        std::vector<float> blendWeights;  ///< Empty, or one for each blend shape of the mesh.
    };
    struct Part {
        std::uint32_t firstIndex = 0, indexCount = 0;
        int material = none;
    };
    struct BlendShape {
        std::string name;
        std::vector<Vec3> positions, normals;
    };
    /// Each per-vertex list is empty or as long as `positions`.
    struct Mesh {
        std::string name;
        std::vector<Vec3> positions, normals;
        std::vector<Vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::array<std::uint16_t, 4>> joints;
        std::vector<Vec4> weights;
        std::vector<std::uint32_t> indices;
        std::vector<Part> parts;
        std::vector<BlendShape> blendShapes;
    };
    struct Skin {
        std::vector<int> bones;
        std::vector<Mat4> inverseBindMatrices;
    };
    struct Texture {
        enum class Wrap { Repeat, Clamp, Mirror };
        Image image;
        Wrap wrap = Wrap::Repeat;
        bool smooth = true;
    };
    struct Material {
        enum class Alpha { Opaque, Cutout, Blend };
        std::string name;
        Color color = Color::white, emission = Color::black;
        /// Factors, 0..1; the cutoff is an alpha.
        float metallic = 0, roughness = 1, normalScale = 1, emissionStrength = 1, alphaCutoff = 0.5f;
        int colorTexture = none, metalRoughTexture = none, normalTexture = none, occlusionTexture = none,
            emissionTexture = none;
        Vec2 tiling{1, 1}, offset;  ///< In texture coordinates: repeats, and a shift in whole textures.
        Alpha alpha = Alpha::Opaque;
        bool doubleSided = false, unlit = false;
    };
    struct Clip {
        std::string name;
        std::vector<Track> tracks;
    };

    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<Skin> skins;
    std::vector<Texture> textures;
    std::vector<Material> materials;
    std::vector<Clip> clips;
    Json extras;  ///< What the author noted about the whole model.
};

}  // namespace engine
