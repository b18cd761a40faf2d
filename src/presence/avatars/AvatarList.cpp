/*
 * Registers the serialised fields of the avatar lists and looks up an entity's position by name.
 */
#include "presence/avatars/AvatarList.h"

namespace Orvane {

void BuiltInAvatar::Describe(Type<BuiltInAvatar>& type) {
    type.Field("thumbnail", &BuiltInAvatar::thumbnail);
}

void BuiltInAvatarList::Describe(Type<BuiltInAvatarList>& type) {
    type.Field("bodyType", &BuiltInAvatarList::bodyType);
    type.Field("builtInAvatar", &BuiltInAvatarList::builtInAvatar);
}

void AvatarList::AvatarEntity::Describe(Type<AvatarEntity>& type) {
    type.Field("name", &AvatarEntity::name);
    type.Field("portrait", &AvatarEntity::portrait);
}

void AvatarList::Describe(Type<AvatarList>& type) {
    type.Field("avatars", &AvatarList::avatars);
}

// The comparison is exact, so a difference in case counts as no match. For the names A, B, B a
// search for B gives 1. Callers must check for -1 before using the result as an index.
int AvatarList::GetAvatarEntityIdByName(std::string_view name) const {
    const auto found = std::ranges::find(avatars, name, &AvatarEntity::name);
    return found == avatars.end() ? -1 : static_cast<int>(found - avatars.begin());
}

}  // namespace Orvane
