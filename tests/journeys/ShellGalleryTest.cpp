/*
 * Opens the shell's panels one after another in a gallery scene and checks that their texts can be
 * read in full, that their controls react and, for some, that they close again. The desktop test
 * is one long walk with a single user, so a section starts from what the one before left open or
 * selected. The VR test builds its own headset user and goes through the menu, the text prompt and
 * the world keyboard. Screenshots are taken only when ORVANE_PICTURES is set and decide no result.
 */
#include "engine/render/Camera.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/xr/Xr.h"
#include "sdk/bridge/HostEvents.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "shell/dialogs/ModalInputDialog.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/menu/PlayerMenu.h"
#include "shell/settings/SettingsManager.h"
#include "support/app/TestUser.h"

namespace {

using namespace engine;
using support::TestUser;
using testing::IsEmpty;

/// Every panel of the shell, opened one after the other as a user meets them.
class ShellGallery : public testing::Test {
protected:
    // Returns at once without the variable, so the 0.3 s pass only in picture runs and no later
    // check may count on them.
    void Picture(std::string_view name) {
        if (!std::getenv("ORVANE_PICTURES")) return;
        user.Wait(0.3);  // Controls fade between their looks in real time.
        user.Screenshot(fmt::format("shell-{}", name));
    }
    // Inactive::Include also finds a panel that is still closed. The rig goes 1.25 towards
    // negative z from it at floor height, so a panel at z = 2 is viewed from z = 0.75.
    void StandBefore(std::string_view panel) {
        const Vec3 at = FindByName(panel, Inactive::Include)->Position();
        FindByName("Rig")->SetPosition({at.x, 0, at.z - 1.25f});
        user.Step(2);
    }
    template <class T>
    static T& The() {
        // Dereferenced unchecked: the scene must hold a T, active or not.
        return *FindFirst<T>(Inactive::Include);
    }

    TestUser user{{.scene = "scenes/shell-gallery"}};
};

TEST_F(ShellGallery, EveryPanelOpensAndReads) {
    user.Step(2);
    The<Orvane::PlayerMenu>().Open();
    user.Step(2);
    // Either language passes, as this test selects none.
    EXPECT_TRUE(user.Sees("Zum Startraum") || user.Sees("Back to the start"));
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("player-menu");

    Orvane::RoomEvents::OnRoomLoaded().Raise("Gallery");
    user.Click(*FindByName("Map tab"));
    user.Step(2);
    EXPECT_TRUE(user.Sees("Lounge"));
    Picture("teleport-map");
    std::vector<std::string> targets;
    Object listener;
    Quendral::Orvane::TeleportHelper::OnTeleportPlayerTo().Subscribe(
        &listener, [&](Ref<SceneObject> target) { targets.push_back(target->Name()); });
    user.Click("Lounge");
    // One click must raise the event exactly once, and choosing a target closes the menu.
    EXPECT_EQ(targets, std::vector<std::string>{"Lounge spot"});
    EXPECT_FALSE(The<Orvane::PlayerMenu>().MenuIsOpen());

    StandBefore("Settings");
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("settings-help");
    user.Click(*FindByName("Audio tab"));
    user.Step(2);
    // The open tab is the one that cannot be clicked; opening Audio has freed Help.
    EXPECT_TRUE(FindByName("Help tab")->GetComponent<ui::Selectable>()->Interactable());
    EXPECT_FALSE(FindByName("Audio tab")->GetComponent<ui::Selectable>()->Interactable());
    // ElementsAre wants exactly this one error in the list, so a second one fails the test too.
    EXPECT_THAT(user.TakeErrors(), testing::ElementsAre(testing::StartsWith("No recorder found")))
        << "the voice client is not in this scene";
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("settings-audio");
    user.Click(*FindByName("Video tab"));
    user.Click(*FindByName("Render scale/Higher"));
    EXPECT_TRUE(user.Sees("105%"));
    Picture("settings-video");

    user.Click(*FindByName("Debug tab"));
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("settings-debug");
    user.Click(*FindByName("General tab"));
    EXPECT_TRUE(user.Sees("Switch to VR"));
    EXPECT_FALSE(user.Sees("Switch to desktop"));
    Picture("settings-general");

    StandBefore("First-time help");
    The<Orvane::FirstTimeUserHelpUI>().Open();
    user.Step(2);
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("first-time-help");
    user.Click("close");

    The<Quendral::Orvane::ConfirmDialog>().OpenPlayerConfirmDialog(
        "Möchten Sie den folgenden Link extern öffnen?\nhttps://example.org/handbuch", "Abbrechen", "Öffnen", {}, {},
        true, "Link öffnen");
    user.Step(2);
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    Picture("confirm-dialog");
    user.Click("Cancel");

    The<Orvane::ModalInputDialog>().OpenInputDialog("Name des Arbeitsbereichs", {}, {}, "Werkstatt", true);
    user.Step(3);
    Picture("text-prompt");
    user.Press(Key::Escape);
    EXPECT_FALSE(The<Orvane::ModalInputDialog>().IsOpen());
}

// Not a TEST_F, since the fixture's user starts without the vr option.
TEST(ShellGalleryInVR, TheMenuAndTheDialogsFloatBeforeTheUser) {
    TestUser user{{.scene = "scenes/shell-gallery", .vr = true}};
    ASSERT_TRUE(Xr::IsActive());
    user.Step(2);
    FindFirst<Orvane::PlayerMenu>(Inactive::Include)->Open();
    user.Wait(0.5);
    EXPECT_TRUE(user.Sees("Back to the start"));
    EXPECT_THAT(user.CutOffTexts(), IsEmpty());
    if (std::getenv("ORVANE_PICTURES")) user.Screenshot("shell-player-menu-vr");

    user.Click("Back to the start");
    EXPECT_FALSE(FindFirst<Orvane::PlayerMenu>(Inactive::Include)->MenuIsOpen());
    FindFirst<Orvane::ModalInputDialog>(Inactive::Include)->OpenInputDialog("Name", {}, {}, "", true);
    user.Wait(0.5);
    if (std::getenv("ORVANE_PICTURES")) user.Screenshot("shell-keyboard-vr");
    user.TypeInWorld("Ann");
    EXPECT_EQ(FindFirst<ui::VirtualKeyboard>(Inactive::Include)->GetText(), "Ann");
}

}  // namespace
