#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "menus/Prelude.h"

namespace Orvane {

/// The welcome screen: signs a user in with an e-mail address and a one-time code, asks a new user for a display
/// name and a user id, and lets a guest in under a name of their choice. A signed-in user with both names passes
/// straight on to the main menu.
class WelcomeUI : public Component {
public:
    static void Describe(Type<WelcomeUI>& type);

    /// The address without the blanks around it, which it may have, and without a display name or brackets.
    static bool IsValidEmail(const std::string& email);

    void UpdateLoginScreen();
    void StartRegister();
    void OnConfirmEnterEmail(const std::string& email);
    void OnRegistrationButtonPressed();
    void StartRegistrationCode();
    void OnConfirmEnterRegistrationCode(const std::string& code);
    void OnSendRegistrationCodeButtonPressed();
    void ChangeUserName();
    void ChangeUniqueUsername();
    void GetUsernameFromInput(const std::string& name);
    void GetUniqueUsernameFromInput(const std::string& id);
    void FinalizeRegistration();
    void EnterAsGuest();
    void Logout();
    void Login();
    void Hide() { Owner().SetActive(false); }
    void DisplayEmailInFirstTimeRegistrationFormular(const std::string& email);
    /// Shows the folder in which a server on this machine left the mail with the code.
    void OpenMailFolder();

    Ref<SceneObject> container_login, container_additionalUserInfos;
    /// Shown with the sign-in: entering as a guest.
    Ref<SceneObject> container_guest;
    /// Shown when the code lies in a folder of this machine: its text and the button that opens it.
    Ref<SceneObject> mailFolder;
    Ref<ui::Text> mailFolderText;
    /// Off until their field holds something to send.
    Ref<ui::Button> sendCodeButton, signInButton;
    Ref<ui::TextField> userRegisterEmailText, codeText;
    Ref<ui::Button> userNameButton, uniqueUsernameButton;
    Ref<ui::Text> emailDisplay, userNameText, uniqueUsernameText, messageText;
    /// Under the address and under the code: what went wrong with each, or what became of it. Without them, the
    /// message line says it.
    Ref<ui::Text> emailMessageText, codeMessageText;
    Ref<ui::Image> footerImage;
    /// Of the message line, for news and for what went wrong.
    ui::Ink messageColor = ui::Role::AccentText, failureColor = ui::Role::Danger;

private:
    void OnCreate() override;
    void OnEnable() override { UpdateLoginScreen(); }

    void SendRegistration(const std::string& email);
    void SendCode(const std::string& code);
    void ValidateAppUserInfo(const std::string& name, const std::string& id);
    void SetMessage(std::string text, bool failure = false);
    /// On the line of one field, or the message line.
    void SetMessage(const Ref<ui::Text>& line, std::string text, bool failure = false);
    void ClearMessages();
    void ShowNames(std::string name, std::string id);
    void CallbackOnSuccess(const ApiMessage& reply);
    void CallbackOnRegistrationSuccess(const ApiMessage& reply);
    void CallbackOnFail(const std::string& text);

    void UpdateButtons();
    void ShowMailFolder(const std::optional<std::string>& folder);

    std::string chosenName, chosenId;
    std::optional<std::string> outbox;
    bool nameRefused = false;  ///< The message line tells why the last name or id could not be checked.
};

/// A code or key as the log shows it.
std::string Masked(std::string_view secret);

}  // namespace Orvane
