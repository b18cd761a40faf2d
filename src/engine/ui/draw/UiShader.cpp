/*
 * Holds the fragment shader for plates and glyphs and the material that uses it. A plate's edge
 * comes from the distance to a rounded rectangle: with a half width of 50 and a pixel of 1, a
 * point 51 from the centre lies 1 outside and is uncovered, while one at 50 is half covered. A
 * blurred plate returns before its border is drawn. For glyphs other than emoji, the atlas alpha
 * is a distance too, with 0.5 on the outline.
 */
#include "engine/ui/draw/UiShader.h"

#include "engine/core/Context.h"
#include "engine/ui/text/Fonts.h"

namespace engine::ui {
namespace {

// vExtra0: the place within the plate, and its half size. vExtra1: fill, radius, border width, blur. vExtra2: border.
constexpr const char* fragment = R"(
uniform sampler2D _MainTex, _Glyphs;

vec4 ShadePlate(vec4 fill, vec2 perPixel) {
    float radius = vExtra1.y, border = vExtra1.z, blur = vExtra1.w;
    vec2 corner = abs(vExtra0.xy) - vExtra0.zw + radius;
    vec2 beyond = max(corner, 0.0);
    float outside = length(beyond) + min(max(corner.x, corner.y), 0.0) - radius;
    vec2 normal = min(corner.x, corner.y) > 0.0 ? normalize(beyond) : corner.x > corner.y ? vec2(1, 0) : vec2(0, 1);
    float pixel = max(length(normal * perPixel), 1e-9);
    if (blur > 0.0) return vec4(fill.rgb, fill.a * pow(1.0 - smoothstep(-blur, blur, outside), 1.5));

    float covered = clamp(0.5 - outside / pixel, 0.0, 1.0);
    float line = (covered - clamp(0.5 - (outside + border) / pixel, 0.0, 1.0)) * vExtra2.a;
    float alpha = line + fill.a * (covered - line);
    if (line > 0.0) fill.rgb = ToLinear(mix(ToDisplay(fill.rgb), vExtra2.rgb, line / alpha));
    return vec4(fill.rgb, alpha);
}

// Four taps on a turned grid keep small and slanted text from flickering.
vec4 ShadeGlyph(vec2 dx, vec2 dy, bool emoji) {
    vec2 a = dx * 0.1 + dy * 0.3, b = dx * 0.3 - dy * 0.1;
    mat4 taps = mat4(textureLod(_Glyphs, vUv + a, 0.0), textureLod(_Glyphs, vUv - a, 0.0),
                     textureLod(_Glyphs, vUv + b, 0.0), textureLod(_Glyphs, vUv - b, 0.0));
    if (emoji) {
        vec4 mean = taps * vec4(0.25);
        return vec4(ToLinear(mean.rgb / max(mean.a, 1e-3)), mean.a * vColor.a);
    }
    vec2 size = vec2(textureSize(_Glyphs, 0));
    float texels = sqrt(max(length(dx * size) * length(dy * size), 1e-12));
    vec4 inside = (vec4(taps[0].a, taps[1].a, taps[2].a, taps[3].a) - 0.5) * 2.0 * spread;
    float covered = dot(clamp(inside / min(texels * 0.7, 2.0 * spread) + 0.5, 0.0, 1.0), vec4(0.25));
    return vec4(vColor.rgb, vColor.a * covered);
}

vec4 Shade() {
    vec2 dx = dFdx(vUv), dy = dFdy(vUv), across = dFdx(vExtra0.xy), down = dFdy(vExtra0.xy);
    int fill = int(vExtra1.x + 0.5);
    if (fill >= 2) return ShadeGlyph(dx, dy, fill == 3);
    vec4 color = vColor;
#ifdef HAS_MainTex
    if (fill == 1) color *= textureGrad(_MainTex, clamp(vUv, 0.0005, 0.9995), dx, dy);
#endif
    return ShadePlate(color, sqrt(across * across + down * down));
}
)";

// Made through `Service`, so the shader is registered when the standard material is first asked
// for.
struct Standard {
    Standard() {
        // The spread goes in front as a constant, so that the shader turns alpha into texels with
        // the scale of the glyph pictures. The source is passed as an argument because `fmt` would
        // take its braces for placeholders in the format string.
        Service<ShaderLibrary>().Add({"UI", fmt::format("const float spread = {};{}", GlyphPicture::spread, fragment)});
        material->SetBlend(Material::Blend::Transparent);
        // Both sides are drawn, so a transformation that mirrors a shape and reverses its
        // triangles does not hide it.
        material->SetDoubleSided(true);
    }

    Shared<Material> material = std::make_shared<Material>("UI");
};

}  // namespace

const Shared<Material>& StandardMaterial() {
    return Service<Standard>().material;
}

}  // namespace engine::ui
