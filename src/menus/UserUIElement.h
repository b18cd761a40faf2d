#pragma once

#include "engine/ui/graphics/Text.h"
#include "menus/Prelude.h"

namespace Orvane {

/// One row of a user list: display name and user id, with the record behind them. The list that makes the row binds
/// its first button.
class UserUIElement : public Component {
public:
    static void Describe(Type<UserUIElement>& type);

    void SetUserInfo(const AppUser& user);
    void SetUserInfo(const std::string& username, const std::string& uniqueUsername);
    const std::optional<AppUser>& UserInfo() const { return userInfo; }
    std::string Uuid() const { return userInfo ? userInfo->uuid.value_or("") : ""; }

    std::optional<AppUser> userInfo;
    Ref<ui::Text> nameField, idField;
};

}  // namespace Orvane
