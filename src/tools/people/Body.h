#pragma once

#include "tools/people/Piece.h"
#include "tools/people/Skeleton.h"

namespace tools {

/// Everything below the head, in the model's space.
std::vector<Piece> BodyPieces(const Person& person, const Skeleton& skeleton, Moulds& moulds);

}  // namespace tools
