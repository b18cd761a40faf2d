#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

/// Names of the properties that the built-in shaders read.
namespace property {
inline constexpr std::string_view color = "_Color";
inline constexpr std::string_view mainTexture = "_MainTex";
inline constexpr std::string_view tiling = "_Tiling";
inline constexpr std::string_view offset = "_Offset";
inline constexpr std::string_view metallic = "_Metallic";
inline constexpr std::string_view roughness = "_Roughness";
inline constexpr std::string_view metalRoughTexture = "_MetalRoughTex";  ///< Roughness in green, metal in blue.
inline constexpr std::string_view normalTexture = "_NormalTex";
inline constexpr std::string_view normalScale = "_NormalScale";
inline constexpr std::string_view occlusionTexture = "_OcclusionTex";
inline constexpr std::string_view emission = "_EmissionColor";
inline constexpr std::string_view emissionStrength = "_EmissionStrength";
inline constexpr std::string_view emissionTexture = "_EmissionTex";
inline constexpr std::string_view alphaCutoff = "_AlphaCutoff";
inline constexpr std::string_view depthTest = "_ZTest";
}  // namespace property

/// A shader with values for its properties. Materials that differ only in "_Color", "_EmissionColor", "_Metallic" and
/// "_Roughness" share their draw calls, so a recoloured copy costs next to nothing.
class Material : public Asset {
public:
    enum class Blend { Opaque, Cutout, Transparent, Additive };
    using Value = std::variant<float, Vec4, Color, Mat4, Shared<Texture>>;

    static void Describe(Type<Material>& type);

    explicit Material(std::string shader = shaders::Lit, Color color = Color::white);

    /// The engine's plain grey material, and its blended unlit white one. Shared: copy them to change them.
    static const Shared<Material>& Default();
    static const Shared<Material>& DefaultUnlit();

    /// An independent material named "<name> (Instance)".
    Shared<Material> Copy() const;

    /// A shader that the `ShaderLibrary` lacks draws as "Unlit", with an error in the log. Properties are kept.
    const std::string& ShaderName() const { return shader; }
    void SetShader(std::string name);
    Blend GetBlend() const { return blend; }
    void SetBlend(Blend value);
    /// Blended surfaces are drawn back to front after the others, write no depth and cast no shadows.
    bool IsBlended() const { return blend == Blend::Transparent || blend == Blend::Additive; }
    bool IsDoubleSided() const { return doubleSided; }
    void SetDoubleSided(bool value);
    DepthTest GetDepthTest() const;
    void SetDepthTest(DepthTest test);

    /// Getters give white (black for emission), zero or null for a property that was never set.
    Color GetColor(std::string_view name = property::color) const;
    void SetColor(Color value) { SetColor(property::color, value); }
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, Vec4 value) { Set(name, value); }
    void SetMatrix(std::string_view name, const Mat4& value) { Set(name, value); }
    Shared<Texture> GetTexture(std::string_view name = property::mainTexture) const;
    void SetTexture(Shared<Texture> value) { SetTexture(property::mainTexture, std::move(value)); }
    void SetTexture(std::string_view name, Shared<Texture> value) { Set(name, std::move(value)); }

    /// Every texture is read at `uv * Tiling() + Offset()`.
    Vec2 Tiling() const;
    void SetTiling(Vec2 value);
    Vec2 Offset() const;
    void SetOffset(Vec2 value);

    /// A null texture removes the property.
    void Set(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;
    const std::map<std::string, Value, std::less<>>& Properties() const { return properties; }

    /// Takes `start`'s shader and blend, and the colours, numbers and vectors that both have, mixed by `t` (0 gives
    /// `start`, 1 gives `end`). Other properties come from `start`.
    void Lerp(const Material& start, const Material& end, float t);

    /// Equal for materials that can share a draw call.
    std::uint64_t BatchKey() const { return batchKey; }
    Color LinearColor() const { return linearColor; }
    Color LinearEmission() const { return linearEmission; }
    /// "_Metallic" and "_Roughness" in x and y, 0 and 0.6 where they are not set.
    Vec4 Surface() const { return surface; }

private:
    void UpdateBatchKey();

    std::uint64_t batchKey = 0;
    Color linearColor, linearEmission;
    Vec4 surface{0, 0.6f, 0, 0};  ///< Metallic, roughness, and two unused, each 0..1.
    Blend blend = Blend::Opaque;
    bool doubleSided = false;
    std::string shader;
    std::map<std::string, Value, std::less<>> properties;
};

}  // namespace engine
