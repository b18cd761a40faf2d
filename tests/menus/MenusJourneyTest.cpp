#include "support/app/TestUser.h"

namespace {

using support::TestUser;
using testing::IsEmpty;

void Picture(TestUser& user, std::string_view name) {
    if (std::getenv("ORVANE_PICTURES")) user.Screenshot(fmt::format("menus-{}", name));
}

TEST(MenusJourney, RegisterWithTheMailedCode) {
    TestUser ann({.scene = "scenes/menus"});
    ann.WaitForText("Continue as a guest");
    Picture(ann, "welcome");
    ann.Fill("E-Mail-Adresse...", "a@b.");
    ann.Click("Send code");
    ann.WaitForText("invalid email");

    ann.Fill("a@b.", "ann@example.org");
    ann.Click("Send code");
    ann.WaitForText("A sign-in code was sent to ann@example.org.");
    ann.Fill("Code", ann.options.stage->server.CodeFor("ann@example.org"));
    ann.Click("login");
    ann.WaitForText("How should others see you?");
    Picture(ann, "names");
    EXPECT_THAT(ann.CutOffTexts(), IsEmpty());
    ann.Click("Display name");
    ann.Fill("Anzeigename", "Ann Albers");
    ann.Click("OK");
    ann.Click("User id");
    ann.Fill("Nutzer ID", "Ann");
    ann.Click("OK");
    ann.WaitForText("ann");
    ann.Click("Continue");
    ann.WaitForText("Ann Albers");
    ann.WaitForText("Workspaces");
    Picture(ann, "main-menu");

    ann.Restart();
    ann.WaitForText("Ann Albers");
    EXPECT_FALSE(ann.Sees("Continue as a guest"));
}

}  // namespace
