#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/anim/model/ModelData.h"
#include "engine/render/shapes/Surface.h"

namespace tools {

using Jobs = std::vector<std::function<void()>>;

/// The `main` of a generator: runs the jobs planned for the folder named on the command line, side by side.
int Generate(int argc, char** argv, const std::function<Jobs(const std::filesystem::path& folder)>& plan);

/// Adds the surface to the mesh as a part of its own. `colours` is empty, or holds one sRGB colour for each vertex.
void AddPart(engine::ModelData::Mesh& mesh, const engine::Surface& surface, int material,
             const std::vector<engine::Vec3>& colours = {});

}  // namespace tools
