#pragma once

#include <string_view>

#include "engine/anim/model/ModelData.h"

namespace engine {

/// Reads the main scene of a glTF 2 model, binary (GLB) or text. Safe on any thread and for bytes from anyone.
///
/// Throws an `Error` that starts with `name` when the model is damaged, refers to any other file or address,
/// needs an extension that is not supported, or would take more than half a gigabyte. Points, lines, cameras and
/// lights are left out.
ModelData ReadGltf(std::string_view bytes, const std::string& name = "model");

/// glTF is right-handed. Mirroring x converts both ways and keeps a model facing +z.
namespace gltf {

constexpr Vec3 Mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}
constexpr Quat Mirror(Quat q) {
    return {q.x, -q.y, -q.z, q.w};
}
Mat4 Mirror(const Mat4& matrix);
Vec4 Mirror(Vec4 key, Track::Property property);

}  // namespace gltf
}  // namespace engine
