/*
 * Compares the player lists of several peers after mutes, joins and departures. Rows opens a list
 * and turns what is visible in it into strings, so one comparison covers order, names and mute
 * marks. A mute starts at the local player's avatar or at a microphone toggle and has to cross the
 * room, which is why the tests run it for a while before reading another peer's list.
 */
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "shell/menu/PlayerMenu.h"
#include "social/SocialRoom.h"
#include "social/players/SessionPlayerList.h"

namespace Orvane {
namespace {

struct PlayerListTest : SocialRoom {
    TestPeer &anna = Enter("Anna"), &max = Enter("Max");

    /// Opens the list on that peer, as the menu's tab does, and reads its rows: name, and "muted" where it shows so.
    std::vector<std::string> Rows(TestPeer& peer) {
        const auto list = peer.Find<SessionPlayerList>();
        // An object shows only if its parents are active too, so the whole chain up to the root is
        // switched on.
        for (Ref<SceneObject> object = list->Owner(); object; object = object->Parent()) object->SetActive(true);
        Run(0.3);
        // Run steps the whole room, so the list's owner is made current again before its rows are
        // read.
        peer.Use();
        std::vector<std::string> rows;
        for (const auto& row : list->parent->Children()) {
            if (!row->ActiveSelf()) continue;
            const auto info = row->GetComponent<PlayerInfo>();
            rows.push_back(info->nameObject->GetText() + (info->audioSpriteMuted->ActiveSelf() ? " muted" : ""));
        }
        return rows;
    }

    static void Mute(TestPeer& peer, bool muted) {
        peer.Use();
        Common::OrvanePlayer::LocalPlayer()->GetComponent<OrvaneAvatarSync>()->OnMuteBoolVarChanged(muted);
    }
};

TEST_F(PlayerListTest, TheLocalPlayerComesFirstAndAMuteShowsInTheOthersLists) {
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna"));
    Mute(anna, true);
    Run(0.5);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna muted"));
    EXPECT_THAT(Rows(anna), testing::ElementsAre("Anna muted", "Max"));
    Mute(anna, false);
    Run(0.5);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna"));
}

TEST_F(PlayerListTest, TheOwnRowsMicrophoneMutesWhileOthersRowsOnlyShowTheirState) {
    Rows(anna);
    anna.Use();
    // The local player's row comes first, so index 0 is Anna's own and index 1 is Max's.
    const auto rows = anna.Find<SessionPlayerList>()->parent->Children();
    const auto own = rows.at(0)->GetComponent<PlayerInfo>()->localMicInfo->GetComponent<ui::Toggle>();
    const auto others = rows.at(1)->GetComponent<PlayerInfo>()->localMicInfo->GetComponent<ui::Toggle>();
    EXPECT_TRUE(own->IsInteractable());
    EXPECT_FALSE(others->IsInteractable());
    // For this toggle, on means muted.
    own->SetIsOn(true);  // As a click does.
    Run(0.5);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna muted"));
    EXPECT_THAT(Rows(anna), testing::ElementsAre("Anna muted", "Max"));
    own->SetIsOn(false);
    Run(0.5);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna"));

    anna.Use();  // The menu's own microphone, shown in VR, does the same.
    FindFirst<PlayerMenu>(Inactive::Include)->worldSpaceUnmute->GetComponent<ui::Toggle>()->SetIsOn(true);
    Run(0.5);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna muted"));
    // The row's toggle was last set to off, so finding it on shows that it follows the menu's.
    EXPECT_TRUE(own->IsOn());
}

TEST_F(PlayerListTest, APlayerWhoJoinsWhileTheListIsClosedShowsNameAndMuteWhenItOpens) {
    Rows(max);
    max.Use();
    // Only the list's own object is switched off; Cleo's arrival and mute both happen before Rows
    // opens it again.
    max.Find<SessionPlayerList>()->Owner().SetActive(false);
    TestPeer& cleo = Enter("Cleo");
    Run(1);
    Mute(cleo, true);
    Run(1);
    EXPECT_THAT(Rows(max), testing::ElementsAre("Max", "Anna", "Cleo muted"));
}

TEST_F(PlayerListTest, OnlyOthersRowsOpenAPrivateChatAndAPlayerWhoLeftLosesTheRow) {
    Rows(anna);
    const auto list = anna.Find<SessionPlayerList>();
    const auto rows = list->parent->Children();
    EXPECT_FALSE(rows.at(0)->GetComponent<PlayerInfo>()->openPrivateTextChatButton->Owner().ActiveSelf());
    rows.at(1)->GetComponent<PlayerInfo>()->OnOpenChat();
    EXPECT_TRUE(Chat(anna)->IsPrivate());

    max.Runner().Shutdown();
    // The departure may take a while to be noticed, so this polls for up to 40 × 0.5 = 20 s. The
    // comma operator makes Anna current before each look, since GetPlayers is static and takes no
    // peer.
    for (int i = 0; i < 40 && (anna.Use(), SessionPlayerList::GetPlayers().size() > 1); ++i) Run(0.5);
    EXPECT_THAT(Rows(anna), testing::ElementsAre("Anna"));
}

}  // namespace
}  // namespace Orvane
