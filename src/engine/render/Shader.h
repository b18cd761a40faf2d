#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Names of the built-in shaders.
namespace shaders {
inline constexpr const char* Lit = "Lit";
inline constexpr const char* Unlit = "Unlit";          ///< Its colours reach the screen unchanged.
inline constexpr const char* Highlight = "Highlight";  ///< Lit, tinted by "HighlightColor".
inline constexpr const char* OutlineMask = "OutlineMask";
inline constexpr const char* OutlineFill = "OutlineFill";
inline constexpr const char* GradientSky = "Skybox/Gradient";
inline constexpr const char* PanoramicSky = "Skybox/Panoramic";  ///< "_MainTex", "_Rotation" in degrees.
}  // namespace shaders

/// The values are those of the material property "_ZTest".
enum class DepthTest { Never = 1, Less, Equal, LessOrEqual, Greater, NotEqual, GreaterOrEqual, Always };

/// A way to colour surfaces, in GLSL 4.5.
///
/// Every `uniform` (float, int, vec2 to vec4, mat4, sampler2D) takes the material property of its
/// name, or else its initialiser. Colours arrive linear. For each texture that the material has,
/// `HAS<name>` is defined ("HAS_MainTex"); a missing one samples white.
struct Shader {
    /// Shaders of a later stage draw after everything of the earlier ones.
    enum class Stage { Scene, Mask, Outline };
    enum class Stencil { Ignore, MarkOnly, SkipMarked };

    std::string name;

    /// Defines `vec4 Shade()`, which returns a linear colour with straight alpha. It is shown as it
    /// is: only shaders that call `ToneMap` are tone mapped. Inputs: `vPosition` and `vNormal` (world),
    /// `vUv` (tiled), `vColor` (vertex colour times "_Color"), `vEmission`, `vExtra0` to `vExtra2`.
    /// Helpers: `ToLinear`, `ToDisplay`.
    std::string fragment;

    /// Optional. Defines `vec3 Displace(vec3 position, vec3 normal, vec3 smoothNormal)` in world space.
    std::string vertex;

    Stage stage = Stage::Scene;
    Stencil stencil = Stencil::Ignore;
};

/// The shaders of one engine, by name; starts with the built-in ones. A service.
class ShaderLibrary {
public:
    ShaderLibrary();

    /// Keeps the first shader of a name, so it is safe to call whenever a shader is needed.
    const Shader& Add(Shader shader);
    /// Null if unknown. Valid as long as the library.
    const Shader* Find(std::string_view name) const;

private:
    std::map<std::string, Shader, std::less<>> byName;
};

}  // namespace engine
