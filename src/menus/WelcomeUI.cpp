/*
 * Takes a user from an e-mail address through a code and the choice of two names to the main menu,
 * or lets a guest in by name alone. UpdateLoginScreen is the hub: it reads the current user from
 * MenuHost, shows the matching form or calls Login, and runs whenever the screen is enabled and
 * after a sign-in or logout. Requests go to OrvanePlatformClient with a pair of callbacks, which
 * write their outcome to a message line. Since UpdateLoginScreen clears those lines, a message
 * meant to stay must be set after it. The names being chosen live in chosenName and chosenId; the
 * text elements only display them.
 */
#include "menus/WelcomeUI.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/core/Text.h"
#include "engine/input/Computer.h"
#include "engine/scene/Search.h"
#include "engine/ui/text/RichText.h"
#include "menus/ContentListManager.h"
#include "menus/MenuHost.h"
#include "menus/StartMenuUI.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

namespace {

// The casts matter where char is signed: std::isalnum is undefined for negative values, and bytes
// from 0x80 up, which make up non-ASCII letters in UTF-8, would otherwise compare as negative.
bool IsAtomCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Dots may only stand between other characters: a.b passes, while .a, a. and a..b fail.
bool IsDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(text, [](char c) { return c == '.' || IsAtomCharacter(c); });
}

bool IsQuotedString(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote does not count as a
        // bare one.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"' || text[i] == '\r' || text[i] == '\n')
            return false;
    }
    return true;
}

// Needs at least one character between the brackets and no further bracket there; what the text
// means is not examined.
bool IsDomainLiteral(std::string_view text) {
    return text.size() > 2 && text.front() == '[' && text.back() == ']' &&
           text.substr(1, text.size() - 2).find_first_of("[]") == std::string_view::npos;
}

}  // namespace

// Four stars whatever the length, so the log tells only whether something was entered.
std::string Masked(std::string_view secret) {
    return secret.empty() ? "" : "****";
}

bool WelcomeUI::IsValidEmail(const std::string& email) {
    const std::string_view trimmed = Trim(email);
    if (trimmed.ends_with('.')) return false;
    // Split at the last @, since a quoted local part may hold one itself: "a@b"@host gives "a@b"
    // and host and passes, while a@b@host leaves a@b, which is no dot-atom, and fails. The domain
    // needs no dot, so ann@host is accepted.
    const size_t at = trimmed.rfind('@');
    if (at == std::string_view::npos) return false;
    const std::string_view local = trimmed.substr(0, at), domain = trimmed.substr(at + 1);
    return (IsDotAtom(local) || IsQuotedString(local)) && (IsDotAtom(domain) || IsDomainLiteral(domain));
}

// References not marked Required may be left empty and are tested before use. messageText must be
// there because the lines for address and code fall back to it.
void WelcomeUI::Describe(Type<WelcomeUI>& type) {
    type.Field("container_login", &WelcomeUI::container_login).Required();
    type.Field("container_additionalUserInfos", &WelcomeUI::container_additionalUserInfos).Required();
    type.Field("userRegisterEmailText", &WelcomeUI::userRegisterEmailText).Required();
    type.Field("codeText", &WelcomeUI::codeText).Required();
    type.Field("userNameButton", &WelcomeUI::userNameButton);
    type.Field("uniqueUsernameButton", &WelcomeUI::uniqueUsernameButton);
    type.Field("emailDisplay", &WelcomeUI::emailDisplay);
    type.Field("userNameText", &WelcomeUI::userNameText).Required();
    type.Field("uniqueUsernameText", &WelcomeUI::uniqueUsernameText).Required();
    type.Field("messageText", &WelcomeUI::messageText).Required();
    type.Field("emailMessageText", &WelcomeUI::emailMessageText);
    type.Field("codeMessageText", &WelcomeUI::codeMessageText);
    type.Field("messageColor", &WelcomeUI::messageColor);
    type.Field("failureColor", &WelcomeUI::failureColor);
    type.Field("footerImage", &WelcomeUI::footerImage);
    type.Field("container_guest", &WelcomeUI::container_guest);
    type.Field("mailFolder", &WelcomeUI::mailFolder);
    type.Field("mailFolderText", &WelcomeUI::mailFolderText);
    type.Field("sendCodeButton", &WelcomeUI::sendCodeButton);
    type.Field("signInButton", &WelcomeUI::signInButton);
    type.Operation("OpenMailFolder", &WelcomeUI::OpenMailFolder);
    type.Operation("StartRegister", &WelcomeUI::StartRegister);
    type.Operation("OnRegistrationButtonPressed", &WelcomeUI::OnRegistrationButtonPressed);
    type.Operation("StartRegistrationCode", &WelcomeUI::StartRegistrationCode);
    type.Operation("OnSendRegistrationCodeButtonPressed", &WelcomeUI::OnSendRegistrationCodeButtonPressed);
    type.Operation("ChangeUserName", &WelcomeUI::ChangeUserName);
    type.Operation("ChangeUniqueUsername", &WelcomeUI::ChangeUniqueUsername);
    type.Operation("FinalizeRegistration", &WelcomeUI::FinalizeRegistration);
    type.Operation("EnterAsGuest", &WelcomeUI::EnterAsGuest);
    type.Operation("Logout", &WelcomeUI::Logout);
    type.Operation("Hide", &WelcomeUI::Hide);
}

void WelcomeUI::OnCreate() {
    if (footerImage) {
        // Without a logo from the deployment the footer object is switched off altogether.
        const auto& logo = CustomizationLoader::Setting().footerLogo;
        footerImage->Owner().SetActive(logo != nullptr);
        if (logo) footerImage->sprite = logo;
    }
    if (userNameButton) userNameButton->OnClick.Subscribe(this, &WelcomeUI::ChangeUserName);
    if (uniqueUsernameButton) uniqueUsernameButton->OnClick.Subscribe(this, &WelcomeUI::ChangeUniqueUsername);
    // Typing in either field updates both buttons; a field filled by SetTextWithoutNotify does not
    // pass through here.
    for (const auto& field : {userRegisterEmailText, codeText})
        field->OnValueChanged.Subscribe(this, [this](const std::string&) { UpdateButtons(); });
}

// Blanks alone count as nothing to send.
void WelcomeUI::UpdateButtons() {
    if (sendCodeButton) sendCodeButton->SetInteractable(!Trim(userRegisterEmailText->GetText()).empty());
    if (signInButton) signInButton->SetInteractable(!Trim(codeText->GetText()).empty());
}

void WelcomeUI::ShowMailFolder(const std::optional<std::string>& folder) {
    // Kept even when there is no mailFolder object to show it, since OpenMailFolder reads only
    // this. An empty optional forgets the folder and hides the hint.
    outbox = folder;
    if (!mailFolder) return;
    mailFolder->SetActive(folder.has_value());
    if (folder && mailFolderText) {
        const std::string text =
            Common::InfoPopup::Localized("No mail server is set up here, so the code lies in a mail in {}.").Resolve();
        // The translated sentence serves as the format string at run time, so a translation may
        // hold no placeholder other than one for the folder.
        mailFolderText->SetText(ui::Literal(fmt::format(fmt::runtime(text), *folder)));
    }
}

void WelcomeUI::OpenMailFolder() {
    if (outbox) Service<Computer>().OpenFolder(*outbox);
}

void WelcomeUI::UpdateLoginScreen() {
    // Whoever is not signed in counts as a guest here and gets the sign-in form with empty fields.
    if (MenuHost::IsGuest()) {
        Log::Info("WelcomeUI: User is new. Show registration / guest login dialogue");
        container_login->SetActive(true);
        container_additionalUserInfos->SetActive(false);
        userRegisterEmailText->SetTextWithoutNotify("");
        codeText->SetTextWithoutNotify("");
        // The fields were emptied without notification, so the buttons have to be brought in line
        // by hand.
        UpdateButtons();
    } else {
        Log::Info("WelcomeUI: User is already registered.");
        container_login->SetActive(false);
        ShowMailFolder(std::nullopt);
        const AppUser& user = MenuHost::User();
        // One missing name is enough to ask for both; an absent name and an empty one are treated
        // alike.
        if (user.username.value_or("").empty() || user.unique_username.value_or("").empty()) {
            Log::Info("WelcomeUI: User is new. Show additional user infos formular.");
            container_additionalUserInfos->SetActive(true);
            DisplayEmailInFirstTimeRegistrationFormular(MenuHost::UserEmail());
        } else {
            Login();
        }
    }
    // Read back from container_login, so that the guest entry appears exactly when the sign-in
    // form does.
    if (container_guest) container_guest->SetActive(container_login->ActiveSelf());
    ClearMessages();
}

// Takes its arguments by value, because callers pass chosenId itself, which is assigned to in
// here.
void WelcomeUI::ShowNames(std::string name, std::string id) {
    chosenName = std::move(name);
    chosenId = std::move(id);
    userNameText->SetText(ui::Literal(chosenName));
    uniqueUsernameText->SetText(ui::Literal(chosenId));
}

// Its own messages speak the user's language; the back end's stand as they came.
void WelcomeUI::SetMessage(std::string text, bool failure) {
    SetMessage(messageText, std::move(text), failure);
}

void WelcomeUI::SetMessage(const Ref<ui::Text>& line, std::string text, bool failure) {
    // A field without a line of its own reports on the general message line.
    ui::Text& shown = line ? *line : *messageText;
    // A text with a known translation is shown as a phrase; others, such as a sentence with an
    // address appended, appear literally.
    const ui::Phrase known = Common::InfoPopup::Localized(text);
    shown.SetPhrase(known.IsLocalized() ? known : ui::Phrase(ui::Literal(text)));
    shown.color = failure ? failureColor : messageColor;
}

// Also returns each line to messageColor, since failure defaults to false. Absent lines are
// skipped, as messageText is in the list already.
void WelcomeUI::ClearMessages() {
    for (const Ref<ui::Text>& line : {messageText, emailMessageText, codeMessageText})
        if (line) SetMessage(line, " ");
}

// The dialog is a second way in beside the field and its button; both end in SendRegistration.
void WelcomeUI::StartRegister() {
    MenuHost::Instance()->Dialog().AskText("E-Mail...", "", true, {this, &WelcomeUI::OnConfirmEnterEmail});
}

void WelcomeUI::OnConfirmEnterEmail(const std::string& email) {
    Log::Info("Input: {}", email);
    userRegisterEmailText->SetTextWithoutNotify(email);
    SendRegistration(email);
}

void WelcomeUI::OnRegistrationButtonPressed() {
    SendRegistration(userRegisterEmailText->GetText());
}

void WelcomeUI::SendRegistration(const std::string& email) {
    ClearMessages();
    // A malformed address is reported here and never reaches the back end.
    if (!IsValidEmail(email)) {
        SetMessage(emailMessageText, "invalid email", true);
        return;
    }
    // Set before the request, so that the answer, good or bad, replaces it on the same line.
    SetMessage(emailMessageText, Common::InfoPopup::Localized("Confirmation Code send to ").Resolve() + email);
    OrvanePlatformClient::instance()->PostRegister({this, &WelcomeUI::CallbackOnSuccess},
                                                   {this,
                                                    [this](const std::string& text) {
                                                        Log::Info("Fail: {}", text);
                                                        SetMessage(emailMessageText, text, true);
                                                    }},
                                                   email);
}

void WelcomeUI::StartRegistrationCode() {
    MenuHost::Instance()->Dialog().AskText("Registration Code...", "", true,
                                           {this, &WelcomeUI::OnConfirmEnterRegistrationCode});
}

void WelcomeUI::OnConfirmEnterRegistrationCode(const std::string& code) {
    codeText->SetTextWithoutNotify(code);
    SendCode(code);
}

void WelcomeUI::OnSendRegistrationCodeButtonPressed() {
    SendCode(codeText->GetText());
}

// Unlike an address, a code is not checked here; the back end decides. Only the code's line is
// cleared, so the news about the mail stays readable.
void WelcomeUI::SendCode(const std::string& code) {
    Log::Info("Input: {}", Masked(code));
    SetMessage(codeMessageText, " ");
    OrvanePlatformClient::instance()->PostFinishRegistration({this, &WelcomeUI::CallbackOnRegistrationSuccess},
                                                             {this,
                                                              [this](const std::string& text) {
                                                                  Log::Info("Fail: {}", text);
                                                                  SetMessage(codeMessageText, text, true);
                                                              }},
                                                             code);
}

void WelcomeUI::CallbackOnSuccess(const ApiMessage& reply) {
    Log::Info("Success: {}", reply.message);
    SetMessage(emailMessageText, reply.message);
    // A reply that names no folder hides the hint left by an earlier request.
    ShowMailFolder(reply.outbox);
}

void WelcomeUI::CallbackOnRegistrationSuccess(const ApiMessage& reply) {
    if (!reply.app_user) {
        // A sign-in without its account is a failed one: the token that came with it goes again.
        OrvanePlatformClient::instance()->Logout(false);
        // Comes before the message, which it would otherwise wipe.
        UpdateLoginScreen();
        Log::Info("Fail: {}", "The sign-in could not be completed.");
        SetMessage(codeMessageText, "The sign-in could not be completed. Please try again.", true);
        return;
    }
    Log::Info("Success: {}", reply.message);
    // The user must be stored first, because UpdateLoginScreen asks MenuHost who is signed in.
    // With both names present it goes straight on to Login; otherwise the form for the names
    // opens.
    MenuHost::SetUser(reply.app_user);
    UpdateLoginScreen();
    SetMessage(reply.message);
}

// Reports on the general line, for the steps that concern the names rather than the address or the
// code.
void WelcomeUI::CallbackOnFail(const std::string& text) {
    Log::Info("Fail: {}", text);
    SetMessage(text, true);
}

void WelcomeUI::ChangeUserName() {
    MenuHost::Instance()->Dialog().AskText("Anzeigename", chosenName, true, {this, &WelcomeUI::GetUsernameFromInput});
}

void WelcomeUI::ChangeUniqueUsername() {
    MenuHost::Instance()->Dialog().AskText("Nutzer ID", chosenId, true, {this, &WelcomeUI::GetUniqueUsernameFromInput});
}

// The typed name shows at once, and the reply of the check may then replace it.
void WelcomeUI::GetUsernameFromInput(const std::string& name) {
    ShowNames(name, chosenId);
    ValidateAppUserInfo(name, chosenId);
}

// The id is put in lower case, so Anna7 is checked as anna7. Unlike a name, it is not shown until
// the check returns an account.
void WelcomeUI::GetUniqueUsernameFromInput(const std::string& id) {
    ValidateAppUserInfo(chosenName, ToLower(id));
}

void WelcomeUI::ValidateAppUserInfo(const std::string& name, const std::string& id) {
    OrvanePlatformClient::instance()->ValidateAppUser(
        {this,
         [this](const ApiMessage& reply) {
             // A reply without an account changes neither the names nor the message.
             if (!reply.app_user) return;
             // Clears the line only if a failed check wrote to it, so that other news is left
             // standing. The exchange also resets the flag, so one success clears once.
             if (std::exchange(nameRefused, false)) SetMessage(" ");
             ShowNames(reply.app_user->username.value_or(""), reply.app_user->unique_username.value_or(""));
         }},
        // Says why a name could not be checked, such as a server that cannot be reached.
        {this,
         [this](const std::string& text) {
             nameRefused = true;
             CallbackOnFail(text);
         }},
        name, id);
}

// Runs as a chain in which each step starts in the callback of the one before: validate, update,
// fetch the user, Login. The callbacks are defined in reverse order because each one needs the
// next.
void WelcomeUI::FinalizeRegistration() {
    const std::string name = chosenName, id = chosenId;
    if (name.empty() || id.empty()) {
        SetMessage("Bitte wählen Sie einen Anzeigenamen und eine Nutzer ID aus.", true);
        return;
    }
    // Fetching the user again brings the stored names into MenuHost before the main menu opens.
    const auto updated = [this](const ApiMessage&) { MenuHost::Instance()->FetchUser({this, &WelcomeUI::Login}); };
    // Captures updated by copy, as it runs after this method has returned. The names sent on are
    // those of the reply, not the ones typed.
    const auto validated = [this, updated](const ApiMessage& reply) {
        if (!reply.app_user) return;
        OrvanePlatformClient::instance()->UpdateAppUser({this, updated}, {this, &WelcomeUI::CallbackOnFail},
                                                        reply.app_user->username, reply.app_user->unique_username,
                                                        std::nullopt);
    };
    // Continuing that fails says why, or the form would seem not to answer.
    OrvanePlatformClient::instance()->ValidateAppUser({this, validated}, {this, &WelcomeUI::CallbackOnFail}, name, id);
}

// Needs no request to the sign-in: the name goes to MenuHost without the blanks around it, so "
// Ann " becomes "Ann", and a blank answer leaves everything as it was.
void WelcomeUI::EnterAsGuest() {
    MenuHost::Instance()->Dialog().AskText("Name...", MenuHost::PlayerName(false), true,
                                           {this,
                                            [this](const std::string& name) {
                                                if (Trim(name).empty()) return;  // Cancelled.
                                                MenuHost::Instance()->SetPlayerName(std::string(Trim(name)));
                                                Login();
                                            }},
                                           MenuDialog::Answer::Required);
}

void WelcomeUI::Logout() {
    // The logout has to come first, or UpdateLoginScreen would still find the user signed in.
    MenuHost::Instance()->Logout(false);
    UpdateLoginScreen();
}

// Sends no credentials: it is the common last step for guests, new users and returning ones. The
// list and the start menu are each optional, and the start menu is found even while inactive.
void WelcomeUI::Login() {
    if (const auto list = ContentListManager::instance()) list->UpdateContentList();
    if (const auto startMenu = FindFirst<StartMenuUI>(Inactive::Include)) startMenu->SwitchToMainMenu();
}

void WelcomeUI::DisplayEmailInFirstTimeRegistrationFormular(const std::string& email) {
    if (emailDisplay) emailDisplay->SetText(ui::Literal(email));
}

}  // namespace Orvane
