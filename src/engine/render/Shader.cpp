/*
 * Holds the GLSL text of the built-in shaders and keeps shaders in a map by name. The raw strings
 * are pieces that the constructor joins: the lighting functions go in front of the lit surface
 * code, and a leading define turns the same text into the highlight shader. The pieces rely on
 * names such as frame, vPosition, ToEye and ToneMap being declared ahead of them. Add never
 * replaces an entry, so a reference to a shader stays good while the library lives.
 */
#include "engine/render/Shader.h"

namespace engine {
namespace {

// SunVisibility moves the point along the face normal before it looks into the shadow map. Per
// axis its tap weights are 4 - 3s, 7 and 1 + 3s, together 12, hence the division by 144; the
// thrifty ones add up to 4, hence 16. Over the outer 4 % of the map the shadow fades to full
// light, so its border does not show as a line. In LampLight the window reaches 0 where the
// squared distance times position.w is 1, and the + 1.0 keeps the light finite at the lamp itself.
// In Openness the 0.01 and 0.004 keep the weights positive and finite.
constexpr const char* lighting = R"(
layout(binding = 0) uniform sampler2DShadow shadowMap;
layout(binding = 1) uniform sampler2D occlusionMap;
layout(binding = 2) uniform sampler2D occlusionDepths;

struct Surface { vec3 diffuse; vec3 specular; vec3 normal; vec3 toEye; float roughness; };

// A 5 x 5 tent filter from nine bilinear comparisons, or a 3 x 3 one from four.
float SunVisibility(vec3 normal) {
    float texel = frame.shadow.y;
    vec3 at = (frame.shadowMatrix * vec4(vPosition + normal * frame.shadow.z, 1)).xyz;
    vec2 texels = at.xy / texel + 0.5;
    vec2 s = fract(texels);
    vec2 base = (floor(texels) - 0.5) * texel;
    float depth = min(at.z, 1.0);
#define TAP(px, py) texture(shadowMap, vec3(px.x, py.y, depth))
#ifdef THRIFTY
    vec2 w0 = 3.0 - 2.0 * s, w1 = 1.0 + 2.0 * s;
    vec2 p0 = base + ((2.0 - s) / w0 - 1.0) * texel, p1 = base + (s / w1 + 1.0) * texel;
#define ROW(py) (w0.x * TAP(p0, py) + w1.x * TAP(p1, py))
    float lit = (w0.y * ROW(p0) + w1.y * ROW(p1)) / 16.0;
#else
    vec2 w0 = 4.0 - 3.0 * s, w2 = 1.0 + 3.0 * s;
    vec2 p0 = base + ((3.0 - 2.0 * s) / w0 - 2.0) * texel;
    vec2 p1 = base + (3.0 + s) / 7.0 * texel;
    vec2 p2 = base + (s / w2 + 2.0) * texel;
#define ROW(py) (w0.x * TAP(p0, py) + 7.0 * TAP(p1, py) + w2.x * TAP(p2, py))
    float lit = (w0.y * ROW(p0) + 7.0 * ROW(p1) + w2.y * ROW(p2)) / 144.0;
#endif
    vec2 edge = abs(at.xy * 2.0 - 1.0);
    float inside = clamp((1.0 - max(edge.x, edge.y)) * 25.0, 0.0, 1.0);
    return mix(1.0, lit, inside * frame.shadow.x);
}

// The map has half the resolution: of its four nearest pixels, those at this surface's depth count.
float Openness() {
    vec2 size = vec2(textureSize(occlusionMap, 0));
    vec2 texels = gl_FragCoord.xy * frame.screen.xy * size + 0.5;
    vec2 s = fract(texels), corner = floor(texels) / size;
    vec4 apart = abs(textureGather(occlusionDepths, corner) - gl_FragCoord.z) / (1.0001 - gl_FragCoord.z);
    vec4 weights = (vec4(1.0 - s.x, s.x, s.x, 1.0 - s.x) * vec4(s.y, s.y, 1.0 - s.y, 1.0 - s.y) + 0.01) / (apart + 0.004);
    return dot(textureGather(occlusionMap, corner), weights) / dot(weights, vec4(1));
}

vec3 DirectLight(Surface s, vec3 toLight) {
    vec3 halfway = normalize(toLight + s.toEye);
    float nh = max(dot(s.normal, halfway), 0.0), lh = dot(toLight, halfway);
    float a2 = s.roughness * s.roughness * s.roughness * s.roughness;
    float d = nh * nh * (a2 - 1.0) + 1.00001;
    float gloss = a2 / (d * d * max(0.1, lh * lh) * (s.roughness * s.roughness * 4.0 + 2.0));
    return (s.diffuse + s.specular * gloss) * max(dot(s.normal, toLight), 0.0);
}

vec3 LampLight(Surface s) {
    vec3 sum = vec3(0);
    for (int i = 0; i < LAMPS; ++i) {
        Lamp lamp = frame.lamps[i];
        vec3 offset = lamp.position.xyz - vPosition;
        float squared = dot(offset, offset);
        vec3 toLight = offset * inversesqrt(squared + 1e-6);
        float reach = squared * lamp.position.w;
        float window = clamp(1.0 - reach * reach, 0.0, 1.0);
        float cone = clamp(dot(lamp.cone.xyz, toLight) + lamp.cone.w, 0.0, 1.0);
        sum += DirectLight(s, toLight) * lamp.color.rgb * (window * window * cone * cone / (squared + 1.0));
    }
    return sum;
}

vec3 SkyLight(float up) {
    return mix(frame.horizonColor.rgb, up > 0.0 ? frame.skyColor.rgb : frame.groundColor.rgb, abs(up));
}

vec3 AmbientLight(Surface s) {
    // Light bounces back from where the sun lands, which tells the walls of a room apart.
    float bounce = 1.0 + 0.14 * dot(s.normal.xz, frame.toSun.xz) + 0.05 * (abs(s.normal.z) - abs(s.normal.x));
    vec3 mirrored = reflect(-s.toEye, s.normal);
    float gloss = 1.0 - s.roughness;
    float band = clamp(mirrored.y / (0.04 + s.roughness), -1.0, 1.0);
    vec3 reflection = SkyLight(mirrored.y) * (1.0 + gloss * band * (0.75 - 0.45 * abs(mirrored.y)));
    float grazing = 1.0 - clamp(dot(s.normal, s.toEye), 0.0, 1.0);
    grazing *= grazing;
    vec3 fresnel = mix(s.specular, max(s.specular, vec3(gloss * gloss)), grazing * grazing);
    return s.diffuse * SkyLight(s.normal.y) * bounce + fresnel * reflection;
}

vec3 Illuminate(Surface s, vec3 faceNormal, float occlusion) {
    float sun = 1.0;
#ifdef SHADOWS
    sun = SunVisibility(faceNormal);
#endif
#ifdef OCCLUSION
    occlusion *= Openness();
#endif
    // Bright surfaces pass light on, so their corners darken less and keep their colour.
    vec3 open = occlusion / (1.0 - 0.3 * s.diffuse * (1.0 - occlusion));
    return DirectLight(s, frame.toSun.xyz) * frame.sunColor.rgb * sun * mix(open, vec3(1), 0.6)
         + LampLight(s) * mix(open, vec3(1), 0.1) + AmbientLight(s) * open;
}
)";

// Shade gathers the surface from vertex values and whichever textures are defined, then lights it.
// Illuminate also gets the unbumped faceNormal, because a bumped one would shift the shadow lookup
// from pixel to pixel. In Bump, side corrects mirrored texture coordinates. frame.screen.z scales
// the light but not the emission, and haze is mixed in after tone mapping, so its colour is not
// tone mapped. At a distance of 1 / frame.haze.a the haze covers half, at half that distance only
// 16 %. For glass with alpha 0.2 and roughness 0, the very edge reaches 0.2 + 0.4 = 0.6.
constexpr const char* lit = R"(
uniform sampler2D _MainTex, _NormalTex, _MetalRoughTex, _EmissionTex, _OcclusionTex;
uniform float _NormalScale = 1.0, _EmissionStrength = 1.0;
uniform vec4 HighlightColor = vec4(0, 1, 1, 1);

// The tangent frame comes from screen derivatives, so meshes need no tangents.
vec3 Bump(vec3 normal) {
    vec3 bump = texture(_NormalTex, vUv).xyz * 2.0 - 1.0;
    vec3 px = dFdx(vPosition), py = dFdy(vPosition);
    vec2 ux = dFdx(vUv), uy = dFdy(vUv);
    float side = ux.x * uy.y < uy.x * ux.y ? -1.0 : 1.0;
    vec3 right = (px * uy.y - py * ux.y) * side, up = (px * uy.x - py * ux.x) * side;
    right *= inversesqrt(max(dot(right, right), 1e-30));
    up *= inversesqrt(max(dot(up, up), 1e-30));
    return normalize((right * bump.x + up * bump.y) * _NormalScale + normal * bump.z);
}

vec4 Shade() {
    vec4 base = vColor;
    vec3 emission = vEmission * _EmissionStrength;
    float metallic = vSurface.x, roughness = vSurface.y, occlusion = 1.0;
    vec3 toEye = normalize(ToEye(vPosition));
    vec3 faceNormal = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-12));
#ifndef FACING
    if (!gl_FrontFacing) faceNormal = -faceNormal;
#endif
    vec3 normal = faceNormal;
#ifdef HAS_MainTex
    base *= texture(_MainTex, vUv);
#endif
#ifdef HAS_NormalTex
    normal = Bump(normal);
#endif
#ifdef HAS_MetalRoughTex
    vec4 finish = texture(_MetalRoughTex, vUv);
    roughness *= finish.g;
    metallic *= finish.b;
#endif
#ifdef HAS_EmissionTex
    emission *= texture(_EmissionTex, vUv).rgb;
#endif
#ifdef HAS_OcclusionTex
    occlusion = texture(_OcclusionTex, vUv).r;
#endif
    float rim = 1.0 - abs(dot(normal, toEye));
#ifdef HIGHLIGHT
    base.rgb = mix(base.rgb, HighlightColor.rgb, 0.55 * HighlightColor.a);
    emission += HighlightColor.rgb * HighlightColor.a * (0.12 + 0.6 * rim * rim);
#endif
    Surface surface = Surface(base.rgb * (1.0 - metallic), mix(vec3(0.04), base.rgb, metallic), normal, toEye,
                              clamp(roughness, 0.1, 1.0));
    vec3 color = ToneMap(Illuminate(surface, faceNormal, occlusion) * frame.screen.z + emission);
    float alpha = base.a;
#ifdef BLENDED
    alpha += min(2.0 * alpha, 1.0 - alpha) * rim * rim * (1.0 - roughness); // glass shows most at its edges
#endif
    vec3 depthInHaze = (vPosition - frame.eye.xyz) * frame.haze.a;
    float haze = 1.0 - exp2(-dot(depthInHaze, depthInHaze)); // squared, which keeps the air of a room clear
    return vec4(mix(color, frame.haze.rgb, haze), alpha);
}
)";

// HAS_MainTex wins over FACING, so a textured particle takes its shape from the picture's alpha,
// and only an untextured one with vExtra1.x above 0 is rounded. Emission is added after the
// texture and is therefore not tinted by it.
constexpr const char* unlit = R"(
uniform sampler2D _MainTex;

vec4 Shade() {
    vec4 color = vColor;
#ifdef HAS_MainTex
    color *= texture(_MainTex, vUv);
#elif defined(FACING)
    if (vExtra1.x > 0.0) color.a *= smoothstep(0.5, 0.2, length(vUv - 0.5)); // a plain particle is a soft dot
#endif
    return vec4(color.rgb + vEmission, color.a);
}
)";

// The width is in thousandths of the distance, so an outline is equally thick near and far.
constexpr const char* outlineVertex = R"(
uniform float _OutlineWidth = 2.0;
uniform int _UseSmoothNormals = 1;

vec3 Displace(vec3 position, vec3 normal, vec3 smoothNormal) {
    vec3 outwards = _UseSmoothNormals != 0 && dot(smoothNormal, smoothNormal) > 0.0 ? smoothNormal : normal;
    return position + outwards * abs(dot(position - frame.eye.xyz, frame.forward.xyz)) * _OutlineWidth * 0.0015;
}
)";

// Reads neither vColor nor a texture, so "_Color" does not affect an outline; without
// "_OutlineColor" it is white.
constexpr const char* outlineFill = R"(
uniform vec4 _OutlineColor = vec4(1);
vec4 Shade() { return _OutlineColor; }
)";

// For a sky, vNormal is the direction of view.
constexpr const char* gradientSky = R"(
uniform vec4 _ZenithColor = vec4(0.13, 0.33, 0.72, 1), _HorizonColor = vec4(0.72, 0.82, 0.91, 1);
uniform vec4 _GroundColor = vec4(0.36, 0.39, 0.42, 1);

vec4 Shade() {
    vec3 direction = normalize(vNormal);
    float low = 1.0 - abs(direction.y);
    low *= low;
    vec3 color = direction.y > 0.0 ? mix(_ZenithColor.rgb, _HorizonColor.rgb, low * low)
                                   : mix(_GroundColor.rgb, _HorizonColor.rgb, low * low * low * low);
    float fromSun = 1.0 - dot(direction, frame.toSun.xyz);
    color += frame.sunColor.rgb * (0.25 / (1.0 + 60.0 * fromSun) + 2.0 * smoothstep(0.0006, 0.0002, fromSun));
    return vec4(color, 1);
}
)";

// Looking along +z without rotation gives u = 0.5 and v = 0.5, the middle of the picture; a
// "_Rotation" of 90 moves that to u = 0.25. Straight up is v = 0. The clamp keeps acos defined
// when rounding pushes y past 1. Level 0 is sampled explicitly because u jumps from 1 to 0 at the
// seam, where automatic mipmap selection would pick a tiny level and draw a visible line.
constexpr const char* panoramicSky = R"(
uniform sampler2D _MainTex;
uniform float _Rotation = 0.0;

vec4 Shade() {
    vec3 direction = normalize(vNormal);
    float around = (atan(direction.x, direction.z) - radians(_Rotation)) / radians(360.0);
    vec2 uv = vec2(fract(0.5 + around), acos(clamp(direction.y, -1.0, 1.0)) / radians(180.0));
    return vec4(textureLod(_MainTex, uv, 0.0).rgb * vColor.rgb, 1);
}
)";

}  // namespace

ShaderLibrary::ShaderLibrary() {
    // The lighting text has to come first, since GLSL needs Surface and Illuminate declared before
    // Shade uses them.
    const std::string litSource = std::string(lighting) + lit;
    Add({.name = shaders::Lit, .fragment = litSource});
    // The define must precede the text, or the HIGHLIGHT blocks in it would be left out.
    Add({.name = shaders::Highlight, .fragment = "#define HIGHLIGHT\n" + litSource});
    Add({.name = shaders::Unlit, .fragment = unlit});
    // Mask is an earlier stage than Outline, so the marks of all objects are in place before the
    // first fill is drawn. The colour returned here does not matter, as this shader is there for
    // its marks.
    Add({.name = shaders::OutlineMask,
         .fragment = "vec4 Shade() { return vec4(0); }",
         .stage = Shader::Stage::Mask,
         .stencil = Shader::Stencil::MarkOnly});
    // The fill draws the mesh again, pushed outwards by Displace. Skipping the marked pixels
    // leaves only the rim that sticks out beyond the masks.
    Add({.name = shaders::OutlineFill,
         .fragment = outlineFill,
         .vertex = outlineVertex,
         .stage = Shader::Stage::Outline,
         .stencil = Shader::Stencil::SkipMarked});
    Add({.name = shaders::GradientSky, .fragment = gradientSky});
    Add({.name = shaders::PanoramicSky, .fragment = panoramicSky});
}

const Shader& ShaderLibrary::Add(Shader shader) {
    // The name is copied, not moved out of the shader, so that the stored Shader still knows its
    // own name.
    std::string name = shader.name;
    // With a name that exists already, try_emplace inserts nothing and yields the earlier entry.
    // Map nodes stay where they are when more are added, so callers may hold on to the address;
    // Batcher stores it in its batches and hashes it.
    return byName.try_emplace(std::move(name), std::move(shader)).first->second;
}

// The map's transparent comparison looks up a string_view without building a string.
const Shader* ShaderLibrary::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : &found->second;
}

}  // namespace engine
