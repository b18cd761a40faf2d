#pragma once

#include "engine/anim/model/ModelData.h"
#include "tools/people/Person.h"
#include "tools/people/Piece.h"

namespace tools {

/// 1.7 m tall when masculine and 1.6 m when feminine, standing on the origin. A half body has its eyes at
/// (0, 0.67, 0.1) instead.
ModelData AvatarModel(const Person& person, Moulds& moulds);
/// What the avatar service tells about a person.
Json AvatarRecord(const Person& person);

/// The hand that stands in for a controller: fingers along +z, thumb up, the origin where a held handle would be.
/// Its bones are turned as an avatar's are, so rotations carry over without an offset.
ModelData HandModel(bool left, Moulds& moulds);
/// `joint` counts from 0.
std::string HandBoneName(bool left, std::string_view finger, std::size_t joint);

}  // namespace tools
