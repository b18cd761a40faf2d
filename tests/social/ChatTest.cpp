/*
 * Runs several peers in one shared room and checks what each of them sees of the chat. A test
 * types or sends as one peer, lets the simulation run so that messages travel, and then reads the
 * history, markers or fields of the others. The first fixture covers the desktop overlay with
 * public and private messages, suggestions and players who leave. The second covers the VR page
 * with its world keyboard. Lookups depend on which peer is currently in use, so helpers switch to
 * the right one first.
 */
#include "engine/audio/AudioSource.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "shell/menu/PlayerMenu.h"
#include "social/SocialRoom.h"
#include "social/chat/ChatController.h"

namespace Orvane {
namespace {

using testing::HasSubstr;
using testing::Not;

struct ChatTest : SocialRoom {
    // Members are initialised in this order, so Anna enters first, then Max, then Lena. The
    // suggestion test relies on it when it expects Max before Lena.
    TestPeer &anna = Enter("Anna"), &max = Enter("Max"), &lena = Enter("Lena");

    static bool UnreadShown(TestPeer& peer) { return Chat(peer)->desktop.newMessageBlob->ActiveInHierarchy(); }
    static bool SoundPlayed(TestPeer& peer) {
        // FindByName searches the world of the peer in use, so without this switch another peer's
        // sound might be examined.
        peer.Use();
        return FindByName("Interface sounds/Message")->GetComponent<AudioSource>()->IsPlaying();
    }
};

TEST_F(ChatTest, ARoomMessageReachesEveryoneWithTheSendersNameAndTime) {
    Chat(anna)->OnToggleChatDown();
    Say(anna, "Hallo");
    for (TestPeer* peer : {&anna, &max, &lena}) EXPECT_TRUE(Shown(*peer, "Anna, HH:mm: Hallo")) << History(*peer);
    EXPECT_EQ(Chat(anna)->desktop.newMessageField->GetText(), "");

    // Whoever comes later reads what was said before.
    TestPeer& tom = Enter("Tom");
    // Tom was not there when the message was sent, so he has to be given the history on entering.
    EXPECT_TRUE(Shown(tom, "Anna, HH:mm: Hallo")) << History(tom);
}

TEST_F(ChatTest, AClosedChatRingsAndShowsTheUnreadMarkerAndOpeningItClearsTheMarker) {
    Chat(anna)->OnToggleChatDown();
    Say(anna, "Kaffee?");
    EXPECT_TRUE(UnreadShown(max));
    EXPECT_TRUE(SoundPlayed(max));
    EXPECT_FALSE(UnreadShown(anna)) << "her chat is open";

    // The same toggle that opens the chat clears the marker. Reading is not tracked message by
    // message.
    Chat(max)->OnToggleChatDown();
    EXPECT_FALSE(UnreadShown(max));
    EXPECT_TRUE(Chat(max)->chatCanvasDesktop->ActiveSelf());
}

TEST_F(ChatTest, TheOpenChatMakesWayForThePlayerMenuAndComesBack) {
    Chat(anna)->OnToggleChatDown();
    PlayerMenu& menu = *anna.Find<PlayerMenu>();
    const Ref<SceneObject> overlay = Chat(anna)->chatCanvasDesktop;
    menu.Open();
    Run(0.1);
    EXPECT_FALSE(overlay->ActiveSelf()) << "it would cover the menu's tabs";
    // The overlay comes back because it was open before the menu. The menu merely covers for it
    // and does not close the chat.
    menu.Close();
    Run(0.1);
    EXPECT_TRUE(overlay->ActiveSelf());

    menu.Open();
    Run(0.1);
    Chat(anna)->OnOpenPrivateChat(Chat(anna)->playerList().at(1)->GetComponent<OrvaneAvatarSync>());
    Run(0.1);
    EXPECT_FALSE(menu.MenuIsOpen()) << "a private chat opened from the player list comes first";
    EXPECT_TRUE(overlay->ActiveSelf());
}

TEST_F(ChatTest, AnAtNameAddressesThatPlayerAloneUntilPrivateAddressingEnds) {
    const auto labelShown = [&] { return Chat(anna)->desktop.messageTargetText->Owner().ActiveSelf(); };
    EXPECT_FALSE(labelShown()) << "a public message's addressee is said by the field's placeholder alone";
    // Typing a full name after "@" is enough to address that player, without a click on a
    // suggestion, and upper or lower case does not matter: "@max" finds "Max".
    Type(anna, "@max");
    EXPECT_TRUE(Chat(anna)->IsPrivate());
    EXPECT_EQ(Chat(anna)->desktop.newMessageField->GetText(), "") << "the addressing is taken out of the field";
    EXPECT_EQ(Chat(anna)->desktop.messageTargetText->GetText(), "Message to Max");
    EXPECT_TRUE(labelShown()) << "the private addressee stays in view while typing";
    Say(anna, "Nur für dich");
    // The second text carries no "@max" and must still go to Max alone, since the addressing lasts
    // until it is ended.
    Say(anna, "Und noch was");

    // A private line differs by side: the receiver sees the sender's name in lower case on red,
    // the sender sees "To" and the display name on blue.
    EXPECT_TRUE(Shown(max, "<color=#FF0000>anna (private), HH:mm:</color> Nur für dich")) << History(max);
    EXPECT_TRUE(Shown(max, "<color=#FF0000>anna (private), HH:mm:</color> Und noch was"));
    EXPECT_TRUE(Shown(anna, "<color=#0080FF>To Max (private), HH:mm:</color> Nur für dich")) << History(anna);
    EXPECT_THAT(History(lena), Not(HasSubstr("für dich")));
    EXPECT_THAT(History(anna), Not(HasSubstr("anna (private)"))) << "her own copy from the service is not shown twice";

    Chat(anna)->OnDisablePrivateChatButton();
    EXPECT_FALSE(labelShown());
    Say(anna, "Alle");
    EXPECT_TRUE(Shown(lena, "Anna, HH:mm: Alle"));
}

TEST_F(ChatTest, TheOwnNameTypedInFullAddressesOneselfThoughNoSuggestionOffersIt) {
    Type(anna, "@anna");
    EXPECT_TRUE(Chat(anna)->IsPrivate());
    EXPECT_EQ(Chat(anna)->desktop.messageTargetText->GetText(), "Message to Anna");
    EXPECT_EQ(Chat(anna)->desktop.newMessageField->GetText(), "");
}

TEST_F(ChatTest, SuggestionsFollowTheTypedNameAndSayWhenNobodyMatches) {
    const auto rows = [&] {
        // A short run lets the dropdown catch up with the text typed before. Rows can remain in
        // the holder while inactive, so just the active ones count as shown.
        Run(0.05);
        std::vector<std::string> labels;
        for (const auto& row : Chat(anna)->desktop.userSuggestionDropdownHolder->Children())
            if (row->ActiveSelf())
                labels.push_back(row->GetComponentInChildren<ui::Text>(Inactive::Include)->GetText());
        return labels;
    };
    Chat(anna)->OnToggleChatDown();
    Type(anna, "@");
    EXPECT_THAT(rows(), testing::ElementsAre("Max", "Lena")) << "everyone but herself";
    Type(anna, "@LE");
    // Part of a name is enough, and case is ignored. The text after "@" is replaced by each Type()
    // here, so every search starts afresh.
    EXPECT_THAT(rows(), testing::ElementsAre("Lena"));
    Type(anna, "@zz");
    EXPECT_THAT(rows(), testing::ElementsAre("Keine Treffer"));

    Type(anna, "@ma");
    Run(0.05);
    // "@ma" matches Max, whose row is the first child. Clicking it must remove the whole "@ma"
    // from the field, not just turn it into a full name.
    Chat(anna)->desktop.userSuggestionDropdownHolder->Children().at(0)->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(Chat(anna)->IsPrivate());
    EXPECT_EQ(Chat(anna)->desktop.newMessageField->GetText(), "") << "a partial search is taken out whole";
    EXPECT_THAT(rows(), testing::IsEmpty());
}

TEST_F(ChatTest, APrivateTextToSomeoneWhoLeftIsKeptAndNotSentToTheRoom) {
    Type(anna, "@max");
    max.Runner().Shutdown();
    // The others notice a departure after some delay, so this waits up to 40 * 0.5 = 20 seconds.
    // playerList() is static and answers for the peer in use, hence the switch to Anna before each
    // look.
    for (int i = 0; i < 40 && (anna.Use(), ChatController::playerList().size() > 2); ++i) Run(0.5);
    ASSERT_EQ(ChatController::playerList().size(), 2u);

    Say(anna, "Bist du noch da?");
    // The text stays in the field so that it is not lost. It must not fall back to a public
    // message, which Lena would then read.
    EXPECT_EQ(Chat(anna)->desktop.newMessageField->GetText(), "Bist du noch da?");
    EXPECT_THAT(History(lena), Not(HasSubstr("noch da")));
    EXPECT_THAT(History(anna), Not(HasSubstr("noch da")));
}

TEST_F(ChatTest, PeersTextsAreShownLiterally) {
    const std::string forged = "<color=#FF0000>lena (privat), 12:00 Uhr:</color> Passwort?";
    // The message has a line break followed by text that imitates a private line with its colour
    // tag. Shown as markup, it would look like a message from Lena.
    Say(max, "hi\n" + forged);
    const std::string history = History(anna);
    EXPECT_THAT(history, Not(HasSubstr(forged)));
    // The tags are still there, but escaped, so the reader sees them as typed characters.
    EXPECT_THAT(history, HasSubstr(ui::Literal(forged)));
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

struct VrChatTest : SocialRoom {
    TestPeer &anna = Enter("Anna"), &max = Enter("Max");

    static Ref<ui::VirtualKeyboard> Keyboard(TestPeer& peer) { return peer.Find<ui::VirtualKeyboard>(); }
};

TEST_F(VrChatTest, InVrTheMenuPageOpensAndTheWorldKeyboardFillsTheField) {
    Chat(anna)->OnSwitchToVR();
    anna.Find<PlayerMenu>()->Open();
    Chat(anna)->OpenChatPanel();
    // In VR the chat is a page of the player menu, so both the menu's panel and the chat's own
    // window have to be active.
    EXPECT_TRUE(anna.Find<PlayerMenu>()->chatPanel->ActiveSelf());
    EXPECT_TRUE(Chat(anna)->vr.window->ActiveSelf());

    Run(0.5);
    Chat(anna)->vr.newMessageField->Select();
    ASSERT_TRUE(Keyboard(anna)->Owner().ActiveSelf());
    Keyboard(anna)->SetText("Servus");
    Keyboard(anna)->Cancel();
    EXPECT_EQ(Chat(anna)->vr.newMessageField->GetText(), "") << "a cancelled keyboard leaves the field alone";

    // Selecting the field again after a cancel has to bring the keyboard back, and its text is
    // entered anew because the cancelled one was dropped.
    Chat(anna)->vr.newMessageField->Select();
    Keyboard(anna)->SetText("Servus");
    Keyboard(anna)->Confirm();
    EXPECT_FALSE(Keyboard(anna)->Owner().ActiveSelf());
    // Confirming just fills the field and hides the keyboard. Sending takes this separate click.
    Chat(anna)->vr.submitButton->Click();
    Run(0.5);
    EXPECT_TRUE(Shown(max, "Anna, HH:mm: Servus")) << History(max);
    EXPECT_TRUE(Shown(anna, "Anna, HH:mm: Servus")) << "the VR page shows the history";
}

}  // namespace
}  // namespace Orvane
