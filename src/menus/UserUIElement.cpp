/*
 * Puts a user's name and id into a row as literal text and names the row's object after them.
 */
#include "menus/UserUIElement.h"

#include "engine/ui/text/RichText.h"

namespace Orvane {

void UserUIElement::Describe(Type<UserUIElement>& type) {
    type.Field("nameField", &UserUIElement::nameField).Required();
    type.Field("idField", &UserUIElement::idField);
}

void UserUIElement::SetUserInfo(const AppUser& user) {
    userInfo = user;
    SetUserInfo(user.username.value_or(""), user.unique_username.value_or(""));
}

// Leaves userInfo as it is, so Uuid() still answers from the record set before, if any.
void UserUIElement::SetUserInfo(const std::string& username, const std::string& uniqueUsername) {
    nameField->SetText(ui::Literal(username));
    if (idField) idField->SetText(ui::Literal(uniqueUsername));
    Owner().SetName("User " + username + ", " + uniqueUsername + " - UI Element");
}

}  // namespace Orvane
