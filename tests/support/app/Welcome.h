#pragma once

#include "support/app/TestUser.h"

namespace support {

// The steps of the welcome screen and the menus that many journeys begin with.

/// Answers the dialog's prompt. In VR the keyboard in the world confirms it.
inline void Answer(TestUser& user, std::string_view prompt, std::string_view text) {
    user.Fill(prompt, text);
    if (!user.options.vr) user.Click("OK");
}

/// Asks the welcome screen for a code and signs in with the one that the mail brings.
inline void SignInWithMailedCode(TestUser& user, const std::string& email) {
    user.WaitForText("Continue as a guest");
    user.Fill("E-mail address...", email);
    user.Click("Send code");
    user.WaitForText("A sign-in code was sent to " + email + ".");
    user.Fill("Code", user.options.stage->server.CodeFor(email));
    user.Click("login");
}

/// Signs in through the welcome screen with an account whose names are set.
inline void SignIn(TestUser& user, const std::string& email) {
    SignInWithMailedCode(user, email);
    user.WaitForText("Invite code");
}

/// Registers through the welcome screen and chooses both names.
inline void SignUp(TestUser& user, const std::string& email, std::string_view name, std::string_view id) {
    SignInWithMailedCode(user, email);
    user.WaitForText("How should others see you?");
    user.Click("Display name");
    Answer(user, "Display name", name);
    user.Click("User id");
    Answer(user, "User ID", id);
    user.WaitForText(engine::ToLower(id));
    user.Click("Continue");
    user.WaitUntilGone("How should others see you?");
    user.WaitForText(std::string(name));
}

/// Enters as a guest of that name, once the welcome screen has settled.
inline void EnterAsGuest(TestUser& user, std::string_view name) {
    user.WaitForText("Continue as a guest");
    user.Wait(1);
    user.Click("Continue as a guest");
    if (user.options.vr) user.WaitForText("space_bar");  // The keyboard in the world opens with the prompt.
    Answer(user, "Name...", name);
}

/// Creates a workspace of that name from the workspaces tab, empty or from the template named `from`.
inline void CreateWorkspace(TestUser& user, std::string_view name, std::string_view from = "Custom") {
    user.Click("New");
    user.WaitForText(from);
    user.Click(from);
    user.Fill("Name of the workspace", name);
    user.Click("Create");
}

}  // namespace support
