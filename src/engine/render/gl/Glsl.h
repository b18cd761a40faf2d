/*
 * Holds GLSL source as string constants that are joined into whole shader stages. `common` has to
 * come first, because the others read its `frame` block, its conversions or its `VARYINGS` list.
 * `meshVertex` and `screenVertex` fill the same varyings, so one `Shade` can serve meshes and the
 * sky alike; `colorMain` calls that `Shade`, which must be declared ahead of it. Macros such as
 * SKINNED, FACING, CUTOUT and BLENDED pick branches at compile time and must be defined above the
 * text that tests them. Colours stay linear until `colorMain` encodes them. `occlusionMain` turns
 * depths into openness, which `occlusionBlurMain` then smooths.
 */
#pragma once

/// The GLSL that surrounds every `Shader`, and the passes of the device itself.
namespace engine::glsl {

/// `Frame` mirrors `gl::FrameBlock`.
inline constexpr const char* common = R"(
struct Lamp { vec4 position; vec4 color; vec4 cone; };
layout(std140, binding = 0) uniform Frame {
    mat4 viewProjection, shadowMatrix, overheadMatrix, projection;
    vec4 eye, right, up, forward;
    vec4 toSun, sunColor, skyColor, horizonColor, groundColor, haze;
    vec4 shadow, overhead, screen, fade;
    Lamp lamps[8];
} frame;

vec3 ToEye(vec3 position) { return mix(-frame.forward.xyz, frame.eye.xyz - position, frame.eye.w); }

vec3 ToLinear(vec3 c) {
    return mix(pow((max(c, 0.0) + 0.055) / 1.055, vec3(2.4)), c / 12.92, lessThanEqual(c, vec3(0.04045)));
}

vec3 ToDisplay(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, c * 12.92, lessThanEqual(c, vec3(0.0031308)));
}

// Leaves colours up to the knee as authored; rolls brighter ones off towards white, keeping their hue.
vec3 ToneMap(vec3 c) {
    const float knee = 0.65, room = 1.0 - knee;
    float peak = max(max(c.r, c.g), max(c.b, knee));
    float rolled = 1.0 - room * room / (peak - knee + room);
    return mix(vec3(rolled), c * (rolled / peak), 1.0 / (1.0 + 0.2 * (peak - rolled)));
}

// Both return lengths in view space, for either kind of projection.
float ViewDepth(float depth) {
    mat4 p = frame.projection;
    return (p[3][2] - depth * p[3][3]) / (depth * p[2][3] - p[2][2]);
}
vec3 ViewPosition(vec2 clip, float z) {
    mat4 p = frame.projection;
    return vec3((clip * (z * p[2][3] + p[3][3]) - p[2].xy * z) / vec2(p[0][0], p[1][1]), z);
}

#define VARYINGS(way) way vec3 vPosition, vNormal; flat way vec3 vEmission; flat way vec2 vSurface; way vec2 vUv; \
    centroid way vec4 vColor; way vec4 vExtra0, vExtra1, vExtra2; flat way float vHiddenNear;
)";

// The model matrix arrives as three rows per instance, filling locations 10 to 12, hence the tint
// at 13. Bones replace it entirely, so weights should sum to one; masking joints with 255 keeps
// them inside the array. For FACING meshes a non-zero normal is a ribbon's direction, and a zero
// one means a sprite along the camera's axes. Elsewhere cofactors keep normals perpendicular under
// uneven scale: scaling x by 2 gives factors (1, 2, 2), turning (1, 1, 0) into (1, 2, 0) before
// `Unit`. Mirroring makes the determinant negative, so they are negated. `Unit` returns zero for a
// zero vector, not NaN.
inline constexpr const char* meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aExtra0;
layout(location = 5) in vec4 aExtra1;
layout(location = 6) in vec4 aExtra2;
layout(location = 7) in vec3 aSmoothNormal;
layout(location = 8) in vec4 aJoints;
layout(location = 9) in vec4 aWeights;
layout(location = 10) in mat3x4 aModelRows;
layout(location = 13) in vec4 aTint;
layout(location = 14) in vec4 aEmission;
layout(location = 15) in vec4 aSurface;
VARYINGS(out)
uniform vec2 _Tiling = vec2(1), _Offset = vec2(0);
#ifdef SKINNED
layout(std140, binding = 1) uniform Skin { mat4 bones[256]; };
#endif

vec3 Unit(vec3 v) { return v * inversesqrt(max(dot(v, v), 1e-30)); }

void main() {
    mat4x3 model = transpose(aModelRows);
#ifdef SKINNED
    ivec4 joints = ivec4(aJoints) & 255;
    model = mat4x3(bones[joints.x] * aWeights.x + bones[joints.y] * aWeights.y
                 + bones[joints.z] * aWeights.z + bones[joints.w] * aWeights.w);
#endif
    vec3 position = model * vec4(aPosition, 1);
#ifdef FACING
    vec3 toEye = Unit(ToEye(position));
    bool ribbon = dot(aNormal, aNormal) > 0.0;
    vec3 along = ribbon ? Unit(mat3(model) * aNormal) : frame.up.xyz;
    vec3 side = ribbon ? Unit(cross(toEye, along)) : frame.right.xyz;
    position += side * aExtra0.x + along * aExtra0.y;
    vec3 normal = Unit(side * aExtra0.z + cross(along, side) * (1.0 - abs(aExtra0.z)));
    vec3 smoothNormal = normal;
#else
    mat3 cofactors = mat3(cross(model[1], model[2]), cross(model[2], model[0]), cross(model[0], model[1]));
    if (dot(cofactors[0], model[0]) < 0.0) cofactors = -cofactors;
    vec3 normal = Unit(cofactors * aNormal), smoothNormal = Unit(cofactors * aSmoothNormal);
#endif
#ifdef DISPLACED
    position = Displace(position, normal, smoothNormal);
#endif
    vPosition = position;
    vNormal = normal;
    vUv = aUv * _Tiling + _Offset;
    vColor = vec4(ToLinear(aColor.rgb), aColor.a) * aTint;
    vEmission = aEmission.rgb;
    vSurface = aSurface.xy;
    vHiddenNear = aSurface.z;
    vExtra0 = aExtra0;
    vExtra1 = aExtra1;
    vExtra2 = aExtra2;
    gl_Position = frame.viewProjection * vec4(position, 1);
}
)";

/// One triangle over the whole target, on the far plane.
inline constexpr const char* screenVertex = R"(
VARYINGS(out)
uniform vec4 _Color = vec4(1);

void main() {
    vec2 clip = vec2(gl_VertexID & 2, (gl_VertexID & 1) * 2) * 2.0 - 1.0;
    vec3 ray = ViewPosition(clip, 1.0);
    vNormal = frame.right.xyz * ray.x + frame.up.xyz * ray.y + frame.forward.xyz;
    vPosition = frame.eye.xyz + vNormal;
    vUv = vec2(0.5, -0.5) * clip + 0.5;
    vColor = _Color;
    vEmission = vec3(0);
    vSurface = vec2(0, 0.6);
    vHiddenNear = 0.0;
    vExtra0 = vExtra1 = vExtra2 = vec4(0);
    gl_Position = vec4(clip, 1, 1);
}
)";

/// Targets hold display colours with premultiplied alpha.
inline constexpr const char* colorMain = R"(
uniform float _AlphaCutoff = 0.5;
out vec4 oColor;

void main() {
#ifdef NEAR_CUT
    if (distance(vPosition, frame.eye.xyz) < vHiddenNear) discard;
#endif
    vec4 color = Shade();
#ifdef CUTOUT
    if (color.a < _AlphaCutoff) discard;
#endif
#ifdef BLENDED
    float alpha = clamp(color.a, 0.0, 1.0);
    oColor = vec4(ToDisplay(color.rgb) * alpha, alpha);
#else
    // A little noise hides the bands in the slow gradients of walls and sky.
    float noise = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) - 0.5;
    oColor = vec4(ToDisplay(color.rgb) + noise * (0.9 / 255.0), 1);
#endif
}
)";

// Has no colour output: depth is written by the fixed pipeline, and this only discards pixels so
// that the depth has holes where the picture does. CUTOUT multiplies the texture's alpha by
// `vColor.a` instead of calling `Shade`, so the outlines agree with `colorMain` only where `Shade`
// yields that same product. For example, 0.8 times 0.5 is 0.4, below the default cutoff of 0.5,
// and is dropped, while exactly 0.5 stays. NEAR_CUT measures straight distance from the eye, not
// view depth, and must match `colorMain` too; a `vHiddenNear` of 0 cuts nothing, since no distance
// is negative.
inline constexpr const char* depthMain = R"(
uniform sampler2D _MainTex;
uniform float _AlphaCutoff = 0.5;

void main() {
#ifdef NEAR_CUT
    if (distance(vPosition, frame.eye.xyz) < vHiddenNear) discard;
#endif
#ifdef CUTOUT
    if (texture(_MainTex, vUv).a * vColor.a < _AlphaCutoff) discard;
#endif
}
)";

// Lays one flat colour over the picture. Multiplying the whole vector by `fade.a` premultiplies
// the colour and leaves the amount in alpha, which is what blending with GL_ONE and
// GL_ONE_MINUS_SRC_ALPHA expects. A fade of (1, 0.5, 0) at 0.25 gives (0.25, 0.125, 0, 0.25), so
// three quarters of the picture shows through; 0 leaves it untouched and 1 replaces it. The colour
// skips `ToDisplay`, so it is taken as already encoded for display, and the mix happens between
// display colours. With blending off, the result would overwrite the target instead.
inline constexpr const char* fadeMain = R"(
out vec4 oColor;
void main() { oColor = vec4(frame.fade.rgb, 1) * frame.fade.a; }
)";

/// How much of the sky each pixel sees, judged from the depths around it and from the overhead map.
/// The taps turn in a pattern
/// of 4 x 4 pixels, which the blur then averages away exactly.
inline constexpr const char* occlusionMain = R"(
layout(binding = 0) uniform sampler2D overheadMap;
layout(binding = 1) uniform sampler2D depthMap;
out float oOpen;

// `ViewPosition` of a pixel, with all that the taps have in common worked out once.
vec2 size, perPixel, corner, shear;
vec4 depthTerms;

vec3 At(vec2 pixel) {
    pixel = clamp(pixel, vec2(0), size - 1.0);
    float depth = texelFetch(depthMap, ivec2(pixel), 0).r;
    float z = (depthTerms.z - depth * depthTerms.w) / (depth * depthTerms.y - depthTerms.x);
    return vec3((pixel * perPixel + corner) * (z * depthTerms.y + depthTerms.w) - shear * z, z);
}

vec3 Slope(vec3 centre, vec3 before, vec3 after) {
    vec3 a = centre - before, b = after - centre;
    return (abs(a.z) < abs(b.z) && a != vec3(0)) || b == vec3(0) ? a : b;
}

const mat2 goldenTurn = mat2(-0.7373688, 0.6754903, -0.6754903, -0.7373688);

// The share of the light from above that things within a person's height keep away. In world space.
float Covered(vec3 position, vec3 normal, vec2 direction, float start) {
    const int taps = 8;
    vec3 at = (frame.overheadMatrix * vec4(position, 1)).xyz;
    vec2 texels = vec2(textureSize(overheadMap, 0));
    vec2 perMetre = vec2(1, -1) * texels / frame.overhead.x;
    float depthInMetres = frame.overhead.y, covered = 0.0;
    for (int i = 0; i < taps; ++i) {
        float t = (float(i) + start) / float(taps);
        vec2 aside = direction * (0.42 * t);
        float top = texelFetch(overheadMap, ivec2(clamp(at.xy * texels + aside * perMetre, vec2(0), texels - 1.0)), 0).r;
        vec3 offset = vec3(aside.x, (min(at.z, 1.0) - top) * depthInMetres, aside.y);
        float rise = (dot(offset, normal) - 0.03) * inversesqrt(dot(offset, offset) + 1e-6);
        covered += max(rise, 0.0) * clamp(offset.y * 20.0, 0.0, 1.0) * clamp(1.0 - offset.y / 2.6, 0.0, 1.0);
        direction = goldenTurn * direction;
    }
    vec2 edge = abs(at.xy * 2.0 - 1.0);
    return covered / float(taps) * clamp((1.0 - max(edge.x, edge.y)) * 5.0, 0.0, 1.0) * max(0.4 + 0.6 * normal.y, 0.0);
}

void main() {
    const int taps = 8;
    const float radius = 0.8;
    vec2 zoom = vec2(frame.projection[0][0], frame.projection[1][1]);
    size = vec2(textureSize(depthMap, 0));
    perPixel = vec2(2, -2) / (size * zoom);
    corner = vec2(-1, 1) / zoom + 0.5 * perPixel;
    shear = frame.projection[2].xy / zoom;
    depthTerms = vec4(frame.projection[2].zw, frame.projection[3].zw);

    vec2 pixel = floor(gl_FragCoord.xy);
    vec3 centre = At(pixel);
    vec3 normal = normalize(cross(Slope(centre, At(pixel - vec2(1, 0)), At(pixel + vec2(1, 0))),
                                  Slope(centre, At(pixel - vec2(0, 1)), At(pixel + vec2(0, 1)))));
    float perMetre = 1.0 / (perPixel.x * (centre.z * depthTerms.y + depthTerms.w));
    float reach = min(radius * perMetre, 0.3 * size.y);
    int cell = (int(pixel.x) & 3) + 4 * (int(pixel.y) & 3);
    float angle = float(cell) * radians(22.5), start = (float((cell * 7) & 15) + 0.5) / 16.0;
    vec2 direction = vec2(cos(angle), sin(angle));
    mat3 toWorld = mat3(frame.right.xyz, frame.up.xyz, frame.forward.xyz);
    float covered = Covered(frame.eye.xyz + toWorld * centre, toWorld * normal, direction, start);
    float hidden = 0.0;
    for (int i = 0; i < taps; ++i) {
        float t = (float(i) + start) / float(taps);
        vec3 offset = At(pixel + round(direction * (1.5 + reach * t * sqrt(t)))) - centre;
        float squared = dot(offset, offset) + 1e-6;
        float rise = (dot(offset, normal) - 0.001 * centre.z) * inversesqrt(squared);
        hidden += max(rise - 0.05, 0.0) * clamp(1.0 - squared / (2.0 * radius * radius), 0.0, 1.0);
        direction = goldenTurn * direction;
    }
    oOpen = exp2(-(hidden * (7.5 / float(taps)) + 3.0 * covered) * frame.screen.w);
}
)";

/// A box of 4 x 4 pixels is off centre, so it runs twice, with SHIFT defined as -0.5 and as -1.5.
inline constexpr const char* occlusionBlurMain = R"(
layout(binding = 0) uniform sampler2D rawMap;
layout(binding = 1) uniform sampler2D depthMap;
out float oOpen;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(depthMap, 0));
    float centre = ViewDepth(texelFetch(depthMap, ivec2(gl_FragCoord.xy), 0).r);
    float sum = 0.0, total = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 corner = (gl_FragCoord.xy + SHIFT + vec2(i & 1, i >> 1) * 2.0) * texel;
        vec4 d = textureGather(depthMap, corner);
        vec4 depths = vec4(ViewDepth(d.x), ViewDepth(d.y), ViewDepth(d.z), ViewDepth(d.w));
        vec4 weights = clamp(2.0 - abs(depths - centre) / (0.025 * centre), 0.0, 1.0) + 1e-4;
        sum += dot(textureGather(rawMap, corner), weights);
        total += dot(weights, vec4(1));
    }
    oOpen = sum / total;
}
)";

}  // namespace engine::glsl
