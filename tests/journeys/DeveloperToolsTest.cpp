#include "devtools/DeveloperTools.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"

namespace Orvane {
namespace {

using namespace support;
using testing::HasSubstr;

/// A developer: the application runs with `--developer`.
class Developer : public Visitor {
public:
    explicit Developer(bool developer = true)
        : Visitor({.provide = [developer](Engine& engine) { engine.Get<DeveloperTools>().enabled = developer; }}) {
        EnterAsGuest(*this, "Dana");
        WaitForText("Dana (Gast)");
    }

    ~Developer() override {
        // Without a headset the room entry's start of VR fails, as it should.
        auto found = TakeErrors();
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        for (const std::string& error : found) ADD_FAILURE() << "Unexpected error in the log: " << error;
    }

    void OpenTool(std::string_view name) {
        if (!Sees(name)) Click("developer_mode");
        Click(name);
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        Wait(1);
        if (Sees("Let's go")) Click("Let's go");  // The help for new users.
    }
};

TEST(DeveloperTools, ShowOnlyWhenAskedFor) {
    Developer user(false);
    EXPECT_FALSE(user.Sees("Developer"));
}

TEST(DeveloperTools, TheApiPanelAsksTheServerAndShowsItsAnswer) {
    Developer user;
    user.Click("developer_mode");
    user.WaitForText("Back-end tests");
    user.Screenshot("developer-page");
    user.OpenTool("Back-end tests");
    user.WaitForText("Welcome to Orvane Platform Client Tests");

    user.Click("GetUserInfo");
    user.WaitForText("Success");
    user.WaitForText("===== Parsed ApiMessage ====");
    user.Screenshot("developer-api");

    user.Click("GetWorkspace");
    user.Click("Send");
    user.WaitForText("Please enter a valid workspace identifier in the input field.");
    user.Fill("Value", "no-such-workspace");
    user.Click("Send");
    user.WaitForText("Error");

    user.Click("ShowStoredPreferences");
    user.WaitForText("(known keys only)");
    EXPECT_TRUE(user.Sees("Orvane.Authorization.Token = <not found>")) << "a guest has no token of their own";
}

}  // namespace
}  // namespace Orvane
