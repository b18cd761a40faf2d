/*
 * Tests the confirm dialog and the text prompt together with what they switch off around them: the
 * player menu, the hotkeys and walking. A test opens a dialog, lets a frame pass, answers it by
 * click or key, and then checks which callbacks ran and whether the surroundings came back. Both
 * dialogs are reused for one question after another, so several tests open one while another is
 * still being answered.
 */
#include "ShellScene.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/xr/Xr.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "shell/dialogs/ModalInputDialog.h"
#include "shell/input/HotkeyManager.h"
#include "shell/menu/PlayerMenu.h"

namespace Orvane {
namespace {

using Quendral::Orvane::ConfirmDialog;
using testing::ElementsAre;
using testing::IsEmpty;

class Dialogs : public ShellScene {
protected:
    Dialogs() {
        test.Load(R"({ "template": "shell/confirm-dialog" },
                     { "template": "shell/text-prompt" },
                     { "name": "Menu", "PlayerMenu": { "menuObject": "Panel" }, "children": [{ "name": "Panel" }] })");
        Step();
    }

    // The lookups include inactive objects, because a closed dialog or menu may be switched off in
    // the scene.
    ConfirmDialog& Dialog() { return *FindFirst<ConfirmDialog>(Inactive::Include); }
    ModalInputDialog& Prompt() { return *FindFirst<ModalInputDialog>(Inactive::Include); }
    PlayerMenu& Menu() { return *FindFirst<PlayerMenu>(Inactive::Include); }
    HotkeyManager& Hotkeys() { return *HotkeyManager::Instance(); }
    // Makes a callback that adds `word` to `said`, so the list shows which answers were given and
    // in what order.
    ConfirmDialog::Callback Say(std::string word) {
        return {&listener, [this, word] { said.push_back(word); }};
    }
    // Leaves the dialog open and unanswered. The tests click the buttons by their object names
    // "Yes" and "No", whatever labels are passed here.
    void Ask(std::string question) {
        Dialog().OpenPlayerConfirmDialog(std::move(question), "Nein", "Ja", Say("yes"), Say("no"), true, "Frage");
        Step();
    }

    Object listener;
    std::vector<std::string> said;
};

TEST_F(Dialogs, APlayerDialogPutsTheMenuAwayUntilItIsAnswered) {
    // The second round also proves that the first one restored everything, since it starts from
    // the state the first answer left behind.
    for (const char* answer : {"Yes", "No"}) {
        Menu().Open();
        Ask("Raum verlassen?");
        EXPECT_FALSE(Menu().MenuIsOpen());
        EXPECT_FALSE(Hotkeys().HotkeysEnabled());
        EXPECT_FALSE(Movement().walking);
        Click(answer);
        EXPECT_TRUE(Menu().MenuIsOpen());
        EXPECT_TRUE(Hotkeys().HotkeysEnabled());
        EXPECT_TRUE(Movement().walking);
    }
    EXPECT_THAT(said, ElementsAre("yes", "no"));
}

TEST_F(Dialogs, OpeningItAgainKeepsWhatTheFirstOpeningSaved) {
    Ask("Erste Frage?");
    // Opened while the first question has already switched keys and walking off. If the dialog
    // saved the state again now, it would save "off", and the answer below would leave the player
    // stuck.
    Dialog().OpenObjectConfirmDialog("Zweite Frage?", "Nein", "Ja", Say("second"), {}, true);
    Step();
    EXPECT_FALSE(Sees("Erste Frage?"));
    Click("Yes");
    // The first question was replaced and never answered, so neither of its callbacks may run.
    EXPECT_THAT(said, ElementsAre("second"));
    EXPECT_TRUE(Hotkeys().HotkeysEnabled());
    EXPECT_TRUE(Movement().walking);
}

TEST_F(Dialogs, AQuestionAskedFromAnAnswerStaysOpen) {
    // The answer's callback opens the next question in the same dialog. Closing must therefore be
    // finished before the callback runs, or it would close the new question as well.
    Dialog().OpenPlayerConfirmDialog("Speichern?", "Nein", "Ja", {&listener, [this] { Ask("Wirklich?"); }}, {}, true);
    Step();
    Click("Yes");
    EXPECT_TRUE(Sees("Wirklich?"));
    EXPECT_FALSE(Hotkeys().HotkeysEnabled());
    Click("Yes");
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_THAT(said, ElementsAre("yes"));
    EXPECT_TRUE(Hotkeys().HotkeysEnabled());
}

TEST_F(Dialogs, WithoutBackgroundTheScrimStillCatchesThePointer) {
    Dialog().OpenObjectConfirmDialog("Löschen?", "Nein", "Ja", {}, {}, false, "", false);
    // A power of two is exact in a float, so comparing with EXPECT_EQ is sound. The alpha is tiny
    // but not zero, which keeps the panel there for the pointer.
    EXPECT_EQ(Dialog().blockingPanel->GetColor().a, 1.f / 256);
    EXPECT_TRUE(Hotkeys().HotkeysEnabled()) << "an object dialog that does not lock movement";
}

TEST_F(Dialogs, ChoicesAndCheckBoxesReachTheirCallbacks) {
    std::vector<int> indices;
    const ConfirmDialog::IndexCallback note{&listener, [&](int index) { indices.push_back(index); }};
    // The same callback serves both answers. The list opens at index 2, is set to 1 and then
    // declined, and the cancel side receives the current 1 rather than the initial 2.
    Dialog().OpenDropdownDialog("Farbe?", "Nein", "Ja", note, note, {"Rot", "Grün", "Blau"}, 2, true);
    Step();
    Dialog().dropdown->SetValue(1);
    Click("No");
    EXPECT_THAT(indices, ElementsAre(1));

    std::vector<bool> states;
    Dialog().OpenToggleConfirmDialog({&listener, [&](bool on) { states.push_back(on); }}, Say("cancelled"), true, true,
                                     "Hinweis", "Text", "Nicht mehr zeigen", "OK", "Abbrechen");
    Step();
    EXPECT_TRUE(Sees("Nicht mehr zeigen"));
    // The box starts ticked, so one click on its label clears it and OK reports false.
    Click("Nicht mehr zeigen");
    Click("OK");
    EXPECT_THAT(states, ElementsAre(false));
}

TEST_F(Dialogs, APromptWithoutCancelIsClosedByEnterOnly) {
    std::vector<std::string> entered;
    // The last argument takes the cancel button away, and with it Escape, so that Return is left
    // as the way out.
    Prompt().OpenInputDialog("Registrierungscode",
                             {&listener, [&](const std::string& text) { entered.push_back(text); }}, {}, "", false);
    Step();
    EXPECT_FALSE(Sees("Abbrechen"));
    Fill("Registrierungscode", "K7Q-22");
    Press(Key::Escape);
    EXPECT_TRUE(Prompt().IsOpen());
    EXPECT_FALSE(Hotkeys().HotkeysEnabled());
    Press(Key::Return);
    EXPECT_FALSE(Prompt().IsOpen());
    EXPECT_THAT(entered, ElementsAre("K7Q-22"));
    EXPECT_EQ(test.Logged("K7Q-22"), 0) << "what was typed stays out of the log";
    // The log does record that the entry ended, with six asterisks in place of the six characters
    // typed.
    EXPECT_EQ(test.Logged("OnEndEdit Enter, text: ******"), 1);
    EXPECT_TRUE(Hotkeys().HotkeysEnabled());
}

TEST_F(Dialogs, EscapeThatClosesAPromptDoesNotOpenTheMenu) {
    Prompt().OpenInputDialog("Name", {}, {}, "Ann", true);
    Step(2);
    // Escape is also the menu key. The prompt has to use up this press, or the menu would open in
    // the same moment.
    Press(Key::Escape);
    EXPECT_FALSE(Prompt().IsOpen());
    EXPECT_FALSE(Menu().MenuIsOpen());
}

TEST_F(Dialogs, APromptFromADialogSwitchesTheKeysOnWhenItCloses) {
    Ask("Umbenennen?");
    Prompt().OpenInputDialog("Neuer Name", {}, {}, "Alt", true);
    Step();
    Click("OK");
    EXPECT_TRUE(Dialog().IsOpen());
    // The dialog below is still waiting for its answer, yet the keys are on: unlike the dialog,
    // the prompt switches them on when it closes instead of restoring the state it found.
    EXPECT_TRUE(Hotkeys().HotkeysEnabled());
}

TEST_F(Dialogs, InVRThePromptIsTheKeyboardInTheWorld) {
    ASSERT_TRUE(Xr::Start());
    std::vector<std::string> entered;
    // Passed for both confirming and cancelling, so an empty `entered` after Cancel proves that
    // neither callback was called.
    const ModalInputDialog::Callback note{&listener, [&](const std::string& text) { entered.push_back(text); }};
    Prompt().OpenInputDialog("Sitzungscode", note, note, "", false);
    Step();
    auto& keyboard = *Prompt().xrKeyboard;
    EXPECT_TRUE(keyboard.IsShown());
    EXPECT_FALSE(Prompt().desktopDialog->ActiveSelf());
    EXPECT_TRUE(Movement().walking) << "in VR the rig keeps moving";

    keyboard.SetText("4711");
    keyboard.Cancel();
    EXPECT_THAT(entered, IsEmpty()) << "this prompt must be answered";
    EXPECT_TRUE(keyboard.IsShown());
    keyboard.Confirm();
    EXPECT_THAT(entered, ElementsAre("4711"));
    EXPECT_FALSE(keyboard.IsShown());
    EXPECT_TRUE(Hotkeys().HotkeysEnabled());
}

}  // namespace
}  // namespace Orvane
