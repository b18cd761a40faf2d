#pragma once

#include "tools/people/Head.h"
#include "tools/people/Skeleton.h"

namespace tools {

/// Pieces merged into one coloured, skinned surface in the skeleton's space.
struct Skin {
    Surface surface;
    std::vector<Vec3> colours;  ///< sRGB.
    std::vector<Influences> influences;
};

struct Likeness {
    Skin head, body;
    /// How far each vertex of the head moves, by blend shape.
    std::vector<std::pair<std::string, std::vector<Vec3>>> blendShapes;
};

Likeness Assemble(const Person& person, const Skeleton& skeleton, Moulds& moulds);

}  // namespace tools
