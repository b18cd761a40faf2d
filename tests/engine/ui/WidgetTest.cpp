/*
 * Drives the UI controls as a player would, with clicks, keys, wheel and drags in a simulated
 * scene, and checks what they show and which events they raise. The cases build their controls
 * from JSON templates, mostly through Panel or Field, and find them by name or by the text they
 * show. Record turns events into words in one shared list; Heard returns that list and empties it,
 * so an expectation covers just what came since the last call. The order of the words counts too,
 * since ElementsAre compares them in sequence.
 */
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Widgets : public testing::Test, protected support::UiScene {
protected:
    // The children are pasted between the square brackets as raw JSON, so a caller passes objects
    // separated by commas. Doubled braces are fmt's escape for a single one.
    Canvas& Panel(std::string_view children, int height = -1) {
        return InWorld(
            fmt::format(R"({{ "template": "ui/panel", "with": {{ "width": 400, "height": {} }}, "children": [{}] }})",
                        height, children));
    }
    TextField& Field(std::string_view fields = "") {
        Panel(fmt::format(R"({{ "template": "ui/field", "name": "Field", "TextField": {{ {} }} }})", fields));
        return Get<TextField>("Field");
    }
    void Chord(Key modifier, Key key) {
        Hold(modifier);
        Press(key);
        Release(modifier);
    }
    // Appends one entry each time the event fires: the word, then each argument after a space. An
    // event without arguments leaves the bare word, as with "send", while a toggle turned off
    // gives "Toggle false".
    template <class... Args>
    void Record(SceneEvent<Args...>& event, std::string word) {
        event.Subscribe([this, word](Args... args) { heard.push_back((word + ... + fmt::format(" {}", args))); });
    }
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

TEST_F(Widgets, ValuesNotifyOnlyWhenAskedAndChanged) {
    Panel(R"({ "template": "ui/checkbox", "name": "Toggle" }, { "template": "ui/slider", "name": "Slider" },
             { "template": "ui/field", "name": "Field" },
             { "template": "ui/dropdown", "name": "Dropdown", "with": { "options": [{}, {}, {}] } })");
    // The quiet setter stores the first value unheard, so the loud setter with the same value
    // changes nothing and stays silent too. Only the second value may be heard, which leaves one
    // entry for each control.
    const auto check = [&](auto& control, auto quietly, auto loudly, auto first, auto second) {
        Record(control.OnValueChanged, control.Name());
        (control.*quietly)(first);
        (control.*loudly)(first);
        (control.*loudly)(second);
    };
    check(Get<Toggle>("Toggle"), &Toggle::SetIsOnWithoutNotify, &Toggle::SetIsOn, true, false);
    check(Get<Slider>("Slider"), &Slider::SetValueWithoutNotify, &Slider::SetValue, 0.5f, 7.f);
    check(Get<TextField>("Field"), &TextField::SetTextWithoutNotify, &TextField::SetText, "a", "b");
    check(Get<Dropdown>("Dropdown"), &Dropdown::SetValueWithoutNotify, &Dropdown::SetValue, 1, 9);
    // The slider was given 7 and reports 1; the dropdown was given 9 and reports 2, the last index
    // of its three options. The event carries the value after clamping, not the one asked for.
    EXPECT_THAT(Heard(), ElementsAre("Toggle false", "Slider 1", "Field b", "Dropdown 2"));
}

TEST_F(Widgets, AGroupKeepsOneToggleOn) {
    Panel(R"({ "ToggleGroup": {}, "Column": {}, "children": [
        { "template": "ui/radio", "name": "A", "with": { "text": "A", "isOn": true } },
        { "template": "ui/radio", "name": "B", "with": { "text": "B" } }] })");
    Record(Get<Toggle>("A").OnValueChanged, "A");
    Record(Get<Toggle>("B").OnValueChanged, "B");
    Click("B");
    // The second click finds B already on and must neither turn it off nor raise another event.
    Click("B");
    EXPECT_THAT(Heard(), ElementsAre("A false", "B true"));
}

TEST_F(Widgets, EveryWayOfHidingAFocusedFieldDeselectsItOnce) {
    // The way that disables the event system has to stay last, because nothing in the loop enables
    // it again.
    const std::function<void(TextField&)> ways[] = {
        [](TextField& field) { field.Owner().Parent()->SetActive(false); },
        [](TextField& field) { field.Owner().Destroy(); },
        [](TextField& field) { field.GetCanvas()->SetEnabled(false); },
        [](TextField& field) { field.SetInteractable(false); },
        [](TextField& field) { field.Owner().Parent()->AddComponent<Group>()->alpha = 0; },
        [](TextField& field) { field.Owner().Parent()->AddComponent<Group>()->SetInteractable(false); },
        [](TextField&) { EventSystem::Current()->SetEnabled(false); },
    };
    for (const auto& hide : ways) {
        TextField& field = Field();
        // Taken before hiding, because one way destroys the field and the reference to it may not
        // be used afterwards. The canvas is needed at the end of the pass to remove the whole
        // panel.
        const Ref<Canvas> canvas = field.GetCanvas();
        Record(field.OnSelected, "select");
        Record(field.OnDeselected, "deselect");
        Click(field.Owner());
        hide(field);
        Step(2);
        EXPECT_THAT(Heard(), ElementsAre("select", "deselect")) << "way " << &hide - ways;
        canvas->Owner().Destroy();
        Step();
    }
}

TEST_F(Widgets, APromptThatClosesOnEnterHearsOneEndOfEditing) {
    TextField& field = Field();
    Record(field.OnEndEdit, "end");
    // Switches the field off from inside its own event. Losing the focus that way would be a
    // second reason to end the editing, yet each round, one ended by Enter and one by Escape, must
    // leave a single entry.
    field.OnEndEdit.Subscribe([&](const std::string&) { field.Owner().SetActive(false); });
    field.Select();
    Type("hi\n");
    field.Owner().SetActive(true);
    field.Select();
    Press(Key::Escape);
    EXPECT_THAT(Heard(), ElementsAre("end hi", "end hi"));
}

TEST_F(Widgets, AFieldEditsWithCaretSelectionAndClipboard) {
    TextField& field = Field(R"("multiLine": true)");
    Click(field.Owner());
    // The thumb and its skin tone are two code points, yet one Backspace must remove both. Up and
    // End then put the caret behind "two", Shift with Control and Left selects that word, and
    // cutting it leaves "one " and "Grüße ". Pasting at the end of the text gives "Grüße two".
    Type("one two\nGrüße 👍🏽");
    Press(Key::Backspace);
    Press(Key::UpArrow);
    Press(Key::End);
    Hold(Key::LeftShift);
    Chord(Key::LeftControl, Key::LeftArrow);
    Release(Key::LeftShift);
    Chord(Key::LeftControl, Key::X);
    Chord(Key::LeftControl, Key::End);
    Chord(Key::LeftControl, Key::V);
    EXPECT_EQ(field.GetText(), "one \nGrüße two");

    MoveMouse({500, 360});  // On the second line's first word.
    // Two presses at the same spot select the word under the pointer, so the typed letter replaces
    // "Grüße" instead of being inserted.
    Press(MouseButton::Left);
    Press(MouseButton::Left);
    Type("x");
    EXPECT_EQ(field.GetText(), "one \nx two");
}

TEST_F(Widgets, AFieldTakesOnlyWhatSuitsIt) {
    TextField& field = Field(R"("characterLimit": 6)");
    // Each row holds the type, what is typed and what remains. The integer loses the letter, the
    // second minus and the point; the decimal keeps only its first separator. In the standard row
    // the line break becomes one space, and the limit of 6 then cuts after "a bcde".
    const std::tuple<ContentType, const char*, const char*> cases[] = {
        {ContentType::Integer, "-1a-2.3", "-123"},   {ContentType::Decimal, "1,2.3", "1,23"},
        {ContentType::Email, "a @b@c", "a@bc"},      {ContentType::Standard, "a\r\nbcdefg", "a bcde"},
        {ContentType::Password, "geheim", "geheim"},
    };
    for (const auto& [type, typed, kept] : cases) {
        field.contentType = type;
        // With everything selected, the typed text replaces what the row before left, which would
        // otherwise use up the limit.
        field.SelectAll();
        field.Press({.text = typed});
        EXPECT_EQ(field.GetText(), kept);
    }
    field.SelectAll();
    // The last row left the field as a password, so neither the shortcut nor CopyAll may hand its
    // text to the clipboard.
    field.Press({.key = Key::C, .control = true});
    field.CopyAll();
    EXPECT_EQ(Input::Clipboard(), "");
}

TEST_F(Widgets, TheKeyboardSubmitsOnlyWhatItHasFocused) {
    Panel(R"({ "template": "ui/field", "with": { "placeholder": "Name" } },
             { "template": "ui/primary-button", "Button": { "interactable": false } },
             { "template": "ui/primary-button", "name": "Send", "with": { "text": "Send" } })");
    Record(Get<Button>("Send").OnClick, "send");
    Click("Send");
    Press(Key::Space);  // Jumping after a click must not click again.
    EXPECT_THAT(Heard(), ElementsAre("send"));
    Click("Name");
    // Tab has to pass over the button that is not interactable and land on Send. Heard was emptied
    // above, so the entry below can only come from Return.
    Press(Key::Tab);
    Press(Key::Return);
    EXPECT_THAT(Heard(), ElementsAre("send"));
}

TEST_F(Widgets, ALongDropdownOpensAtItsChoiceOverAClippingListAndClosesOnAClickBeside) {
    Panel(R"({ "template": "ui/scroll", "children": [{ "template": "ui/dropdown", "name": "Dropdown" }] })", 100);
    Dropdown& dropdown = Get<Dropdown>("Dropdown");
    // The brackets make each text unique: a plain 2 would also occur in 12 and 20.
    for (int i = 0; i < 30; ++i) dropdown.AddOption({fmt::format("<{}>", i)});
    dropdown.SetValue(20);
    Click("<20>");
    EXPECT_TRUE(Sees("<19>") && !Sees("<0>"));
    MoveMouse({10, 10});
    Press(MouseButton::Left);
    EXPECT_FALSE(dropdown.IsOpen());
    Click("<20>");
    Click("<3>");
    EXPECT_EQ(dropdown.Value(), 3);
}

TEST_F(Widgets, AnIconButtonSaysWhatItDoesOnceThePointerRestsOnItAndHangsItsHintInsideTheCanvas) {
    Panel(R"({ "template": "ui/icon-button", "name": "Top", "with": { "icon": "delete", "hint": "Remove for good" } },
             { "template": "ui/icon-button", "with": { "icon": "add" } },
             { "template": "ui/spacer" },
             { "template": "ui/icon-button", "name": "Bottom", "with": { "icon": "key", "hint": "Invite code" } })",
          300);
    const auto hangs = [](std::string_view button) {
        // Heights grow upwards here, so a smaller y is lower on the screen.
        const float bubble = FindByName("Hint text")->Position().y;
        return bubble < FindByName(button)->Position().y ? "below" : "above";
    };
    Hover("delete");
    EXPECT_FALSE(Sees("Remove for good")) << "not while the pointer only passes";
    Wait(0.5);
    EXPECT_TRUE(Sees("Remove for good"));
    EXPECT_STREQ(hangs("Top"), "below");
    EXPECT_THAT(CutOffTexts(), IsEmpty());
    Hover("add");
    Wait(0.5);
    // Comparing all visible texts also shows that the first button's hint is gone. The icons count
    // as texts under their names.
    EXPECT_THAT(VisibleTexts(), ElementsAre("delete", "add", "key")) << "a button without a hint shows none";
    Hover("key");
    Wait(0.5);
    EXPECT_STREQ(hangs("Bottom"), "above");
    Click("key");
    EXPECT_TRUE(Sees("Invite code")) << "the hint lets the pointer through to its button";
    FindByName("Bottom")->SetActive(false);
    Step();
    EXPECT_FALSE(Sees("Invite code"));
}

TEST_F(Widgets, AHintAtTheEdgeOfItsCanvasMovesInsideAndWrapsALongText) {
    const std::string_view said =
        "Leave it empty to take the size of the picture that the camera draws into, and "
        "the position of the screen in the room";
    // The spacer pushes the button to the end of the row, where a bubble centred on it would stick
    // out of the canvas.
    Canvas& canvas = Panel(fmt::format(R"({{ "Row": {{}}, "children": [{{ "template": "ui/spacer" }},
        {{ "template": "ui/icon-button", "with": {{ "icon": "info", "hint": "{}" }} }}] }})",
                                       said));
    Hover("info");
    Wait(0.5);
    ASSERT_TRUE(Sees(said));
    const Rect inside = *ScreenRect(canvas.Owner()), bubble = *ScreenRect(*FindByName("Hint text")->Parent());
    EXPECT_GE(bubble.x, inside.x);
    EXPECT_LE(bubble.Max().x, inside.Max().x);
    EXPECT_THAT(CutOffTexts(), IsEmpty());
}

TEST_F(Widgets, AListScrollsByWheelBarAndFlingWithoutClickingItsRows) {
    Panel(R"({ "template": "ui/scroll", "name": "List", "children": [
        { "template": "ui/list-row", "name": "Row", "Box": { "height": 1300 } }] })",
          348);
    Record(Get<Button>("Row").OnClick, "click");
    ScrollView& list = Get<ScrollView>("List");
    MoveMouse({640, 300});
    Scroll(-1);
    // The position runs from 1 at the top to 0 at the end, so scrolling down lowers it. One notch
    // takes 0.064 and the drag of 100 below another 0.1, which makes the 0.164 expected there.
    EXPECT_FLOAT_EQ(list.VerticalPosition(), 1 - 0.064f);

    Hold(MouseButton::Left);
    MoveMouseBy({0, 100}, 0.2);
    const float released = list.VerticalPosition();
    Release(MouseButton::Left);
    EXPECT_NEAR(released, 1 - 0.164f, 0.005);
    // Letting go in motion leaves the list with speed. It must coast more than 0.1 further and
    // come to a full stop within these four seconds.
    Wait(4);
    EXPECT_LT(list.VerticalPosition(), released - 0.1f);
    EXPECT_EQ(list.velocity, Vec2{});
    EXPECT_THAT(Heard(), IsEmpty());

    Drag(list.verticalScrollbar->Owner(), {0, -200});
    EXPECT_EQ(list.VerticalPosition(), 0);
    // A second row makes the content longer, so the old offset would no longer be the end. Staying
    // at 0 means that the list moved along.
    list.followsEnd = true;
    Instantiate(*FindByName("Row"), {.parent = FindByName("Content")});
    EXPECT_EQ(list.VerticalPosition(), 0);
}

TEST_F(Widgets, TheKeyboardInTheWorldSpeaksBothLanguagesAndForgetsWhenHidden) {
    Localization::Select(Language::German);
    VirtualKeyboard& keyboard = *test.Add(R"({ "template": "ui/keyboard" })")->GetComponent<VirtualKeyboard>();
    Record(keyboard.OnConfirm, "confirm");
    Record(keyboard.OnCancel, "cancel");
    keyboard.Show();
    keyboard.SetText("4 ");
    // Restart has to keep the text set before it: the confirmed text still begins with the 4.
    keyboard.Restart();
    Step();
    TypeInWorld("Öl<Ωßx");
    Click("backspace");
    Click("OK");
    Click("language");
    EXPECT_THROW(TypeInWorld("ü"), Error);
    keyboard.Hide();
    keyboard.Show();
    Click("close");
    // The text typed before Hide is gone, so the cancel entry ends in the space that Record puts
    // before an argument.
    EXPECT_THAT(Heard(), ElementsAre("confirm 4 Öl<Ωß", "cancel "));
}

}  // namespace
}  // namespace engine::ui
