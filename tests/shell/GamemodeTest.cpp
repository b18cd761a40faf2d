#include "ShellScene.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/core/storage/Preferences.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "shell/input/HotkeyManager.h"
#include "shell/modes/GamemodeManager.h"
#include "support/net/TestSession.h"

namespace Orvane {
namespace {

using Mode = GamemodeManager::Gamemode;
using testing::ElementsAre;
using testing::IsEmpty;

/// Shows the editor while the mode is `Edit`.
struct FakeEditMode : Component, IEditMode {
    static void Describe(Type<FakeEditMode>&) {}
    // Derived from the manager's mode on each call, so the fake editor can never disagree with it;
    // without a manager it counts as hidden.
    bool IsEditModeShown() const override {
        return GamemodeManager::Instance() && GamemodeManager::Instance()->gameMode == Mode::Edit;
    }
};

/// A signed-in user, alone in a shared session.
class Gamemode : public testing::Test {
protected:
    Gamemode() {
        // Done first, because the accessors below go through static instances and the subscription
        // at the end already needs the manager.
        peer.Use();
        SessionConnectionManager::runner() = &peer.Runner();
        // The stored mail address is what makes the user count as signed in; the test for guests
        // deletes it.
        Preferences::SetString(Quendral::Orvane::Platform::OrvanePlatformClient::PPREF_USER_EMAIL, "ann@example.org");
        modes().OnGamemodeChanged.Subscribe([this](Mode mode) { heard.push_back(mode); });
    }

    static GamemodeManager& modes() { return *GamemodeManager::Instance(); }
    static HotkeyManager& hotkeys() { return *HotkeyManager::Instance(); }
    static FakeMainMenu& menu() { return *FindFirst<FakeMainMenu>(); }

    // Declared before `peer`, which refers to an object that this session hands out.
    TestSession session{[](Registry& registry) {
        ShellTypes(registry);
        registry.Add<FakeEditMode>();
    }};
    TestPeer& peer =
        session.Join(R"({ "name": "Shell", "HotkeyManager": {}, "GamemodeManager": {}, "FakeEditMode": {} },
                                     { "name": "Main menu", "FakeMainMenu": {} })");
    std::vector<Mode> heard;
};

TEST_F(Gamemode, TheEditKeyTogglesBetweenEditAndTheOthers) {
    menu().OpenMenu();
    modes().ChangeGamemode(Mode::Draw);
    modes().ToggleEditMode();
    EXPECT_FALSE(menu().IsOpen());
    // Leaving Edit leads to Default and not back to Draw, the mode before it.
    modes().ToggleEditMode();
    EXPECT_THAT(heard, ElementsAre(Mode::Draw, Mode::Edit, Mode::Default));
    modes().DisableEditMode();
    EXPECT_EQ(heard.back(), Mode::Default) << "told again, though the mode was Default already";
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(Gamemode, GuestsAndDisabledKeysCannotEdit) {
    // Three obstacles are tried one at a time: no mail address, the edit key off, all keys off.
    // Each is undone before the next, so every one of them has to block the change alone.
    Preferences::Delete(Quendral::Orvane::Platform::OrvanePlatformClient::PPREF_USER_EMAIL);
    modes().ToggleEditMode();
    Preferences::SetString(Quendral::Orvane::Platform::OrvanePlatformClient::PPREF_USER_EMAIL, "ann@example.org");
    hotkeys().DisableEditHotkey();
    modes().ToggleEditMode();
    hotkeys().EnableEditHotkey();
    hotkeys().DisableHotkeys();
    modes().ToggleEditMode();
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Gamemode, TheMenuKeyLeavesEditModeBeforeItTogglesTheMenus) {
    RoomController::SetInStartroom(false);
    modes().ToggleEditMode();
    // Opened after the switch, because entering Edit closes the menu. The single key press below
    // must then both leave Edit and close the menu.
    menu().OpenMenu();
    hotkeys().ToggleMenu();
    EXPECT_EQ(modes().gameMode, Mode::Default);
    EXPECT_FALSE(menu().IsOpen());
    // Puts the static flag back to true for later tests, besides setting up the last check.
    RoomController::SetInStartroom(true);
    hotkeys().ToggleMenu();
    EXPECT_TRUE(menu().IsOpen()) << "in the start room the key opens the main menu";
}

}  // namespace
}  // namespace Orvane
