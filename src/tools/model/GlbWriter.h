#pragma once

#include <string>

#include "engine/anim/model/ModelData.h"

namespace tools {

/// The model as a binary glTF 2 file, which `engine::ReadGltf` reads back. Clips are not written: the engine's
/// own are data files that any model with the same bone names can play.
std::string WriteGlb(const engine::ModelData& model);

}  // namespace tools
