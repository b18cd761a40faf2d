#pragma once

#include "common/Prelude.h"
#include "engine/ui/Values.h"

namespace Orvane {

/// A built-in avatar: its portrait, whose picture's name is the avatar's id at the avatar service.
struct BuiltInAvatar {
    static void Describe(Type<BuiltInAvatar>& type);

    /// The id, from the name of the portrait's picture.
    std::string Name() const { return thumbnail.texture ? thumbnail.texture->name : ""; }

    ui::Sprite thumbnail;
    bool operator==(const BuiltInAvatar&) const = default;
};

/// The avatars that the profile offers, in order. Authored in content/avatars/.
class BuiltInAvatarList : public Asset {
public:
    enum class BodyType : std::int32_t { None = 0, FullBody = 1, HalfBody = 2 };

    static void Describe(Type<BuiltInAvatarList>& type);

    const std::vector<BuiltInAvatar>& BuiltInAvatars() const { return builtInAvatar; }

    BodyType bodyType = BodyType::HalfBody;
    std::vector<BuiltInAvatar> builtInAvatar;
};

/// Names with portraits, for pickers of one's own.
class AvatarList : public Asset {
public:
    struct AvatarEntity {
        static void Describe(Type<AvatarEntity>& type);

        std::string name;
        ui::Sprite portrait;
        bool operator==(const AvatarEntity&) const = default;
    };

    static void Describe(Type<AvatarList>& type);

    /// The index of the first entity of that name, or -1.
    int GetAvatarEntityIdByName(std::string_view name) const;

    std::vector<AvatarEntity> avatars;
};

}  // namespace Orvane
