/*
 * Checks how two small displays mirror state they do not own: the chat button, which follows the
 * chat window, and a coloured icon, which follows a boolean variable. The chat tests drive one
 * peer's controller directly and then read the button's toggle, label and activity. The icon test
 * needs no chat, only a template instantiated in that peer's scene.
 */
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "social/SocialRoom.h"
#include "social/chat/ChatDisplays.h"

namespace Orvane {
namespace {

struct DisplaysTest : SocialRoom {
    TestPeer& anna = Enter("Anna");

    Ref<ChatNotificationDisplay> Button() { return anna.Find<ChatNotificationDisplay>(); }
    bool ToggleOn() { return Button()->GetComponent<ui::Toggle>()->IsOn(); }
};

TEST_F(DisplaysTest, TheChatButtonFollowsTheHotkeyAndTheCloseButtonAndNamesTheNextStep) {
    ASSERT_TRUE(Button()->Owner().ActiveSelf()) << "shown once the chat is connected";
    Chat(anna)->OnToggleChatDown();  // What the chat key does, before the button hears it.
    Button()->UpdateDisplayExternal();
    EXPECT_TRUE(Chat(anna)->ChatVisible()) << "the toggle followed without flipping the chat back";
    EXPECT_TRUE(ToggleOn());
    EXPECT_EQ(Button()->label->GetText(), "Close chat");

    Chat(anna)->desktop.closeButton->Click();
    EXPECT_FALSE(Chat(anna)->ChatVisible());
    EXPECT_FALSE(ToggleOn());
    EXPECT_EQ(Button()->label->GetText(), "Open chat");

    // The opposite direction to the hotkey case: a change of the toggle itself has to reach the
    // chat and open its canvas.
    Button()->GetComponent<ui::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(Chat(anna)->chatCanvasDesktop->ActiveSelf());
}

TEST_F(DisplaysTest, LosingTheChatServiceHidesTheChatButton) {
    Chat(anna)->OnDisconnected();
    EXPECT_FALSE(Button()->Owner().ActiveSelf());
    EXPECT_FALSE(Chat(anna)->desktop.window->ActiveSelf());
}

TEST_F(DisplaysTest, ASwitchedOffFlagDisplayKeepsItsColourUntilToldDirectly) {
    anna.Use();
    auto flag = std::make_shared<BoolVar>();
    const auto display = Instantiate(*LoadAsset<Template>("social/player-row"))
                             ->FindDescendant("Global voice")
                             ->GetComponent<BoolVarToggleDisplay>();
    display->SetEnabled(false);
    // The flag is swapped in while the display is off; once enabled again, it reacts to the new
    // one.
    display->boolVar = flag;
    display->SetEnabled(true);
    flag->ChangeValue(true);
    EXPECT_EQ(display->icon->GetColor(), display->activeColor);
    display->SetEnabled(false);
    // The display is off and misses this change, so flag and icon disagree until UpdateDisplay
    // sets the colour by hand, which works even while disabled.
    flag->ChangeValue(false);
    EXPECT_EQ(display->icon->GetColor(), display->activeColor);
    display->UpdateDisplay(false);
    EXPECT_EQ(display->icon->GetColor(), display->inActiveColor);
}

}  // namespace
}  // namespace Orvane
