/*
 * Builds a page of keys from a layout file and turns clicks on them into input for the display
 * field. `ShowPage` replaces the rows, `AddKey` makes the buttons, and `Press` types, changes page
 * or language, or confirms. While `edited` is set, confirming writes the text back to that field;
 * otherwise the result goes out through the events. Disabling the object clears the session, so
 * the text has to be read before `Hide`.
 */
#include "engine/ui/keyboard/VirtualKeyboard.h"

#include "engine/core/Text.h"
#include "engine/scene/content/Library.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/Button.h"

namespace engine::ui {
namespace {

constexpr const char* firstPage = "letters";
constexpr float keySpacing = 8;

}  // namespace

void VirtualKeyboard::Describe(Type<VirtualKeyboard>& type) {
    type.Field("display", &VirtualKeyboard::display).Required();
    type.Field("keys", &VirtualKeyboard::keys).Required();
    type.Field("keyTemplate", &VirtualKeyboard::keyTemplate).Required();
    type.Field("germanLayout", &VirtualKeyboard::germanLayout);
    type.Field("englishLayout", &VirtualKeyboard::englishLayout);
    type.Field("OnConfirm", &VirtualKeyboard::OnConfirm);
    type.Field("OnCancel", &VirtualKeyboard::OnCancel);
    type.Operation("Show", &VirtualKeyboard::Show);
    type.Operation("Hide", &VirtualKeyboard::Hide);
    type.Operation("Confirm", &VirtualKeyboard::Confirm);
    type.Operation("Cancel", &VirtualKeyboard::Cancel);
}

void VirtualKeyboard::Restart() {
    edited = {};
    language = Localization::Current();
    ShowPage(firstPage);
    display->MoveCaretToEnd();
}

void VirtualKeyboard::Edit(TextField& field) {
    Show();
    // Clears `edited`, so the field is stored only afterwards. It is called here as well because a
    // keyboard that is already shown need not be enabled again.
    Restart();
    edited = field;
    display->placeholder = field.placeholder;
    display->characterLimit = field.characterLimit;
    SetContentType(field.contentType);
    SetText(field.GetText());
    // `Restart` placed the caret for the old text; the new one needs it placed again.
    display->MoveCaretToEnd();
}

void VirtualKeyboard::Confirm() {
    // Both are copied first, because `Hide` leads to `OnDisable`, which empties the display and
    // drops the field.
    const std::string text = GetText();
    const Ref<TextField> field = edited;
    // Asks whether a field was ever given, not whether it still exists. If it has gone meanwhile,
    // the keyboard still hides without an event, and the text is dropped below.
    if (!field.Identity()) return OnConfirm.Raise(text);
    Hide();
    if (!field) return;
    field->SetText(text);
    field->Submit();
}

void VirtualKeyboard::Cancel() {
    edited.Identity() ? Hide() : OnCancel.Raise(GetText());
}

void VirtualKeyboard::OnDisable() {
    edited = {};
    // The display can be gone already, for instance when both are being destroyed.
    if (!display) return;
    // Emptying is housekeeping and not an edit, so listeners are not told. Limit and content type
    // go back too, so the next user does not inherit them from a field.
    display->SetTextWithoutNotify("");
    display->contentType = ContentType::Standard;
    display->characterLimit = 0;
}

const Json& VirtualKeyboard::Layout() const {
    return Service<Library>().Description(language == Language::German ? germanLayout : englishLayout);
}

void VirtualKeyboard::ShowPage(std::string name) {
    const Json::Array& rows = Layout().At(name).At("rows").AsArray();
    page = std::move(name);
    keys->DestroyChildren();
    for (const Json& row : rows) {
        const Ref<SceneObject> holder = SceneObject::Create("Row", keys);
        holder->AddComponent<Row>()->spacing = keySpacing;
        for (const Json& key : row.AsArray()) AddKey(*holder, key);
    }
}

void VirtualKeyboard::AddKey(SceneObject& row, const Json& key) {
    if (key.IsString()) {
        // A string is short for a run of plain keys: "abc" makes three, each showing and typing
        // its own letter. Cutting by UTF-8 character keeps an "ü" of two bytes on one key.
        for (std::string_view rest = key.AsString(); !rest.empty();) {
            const std::string_view letter = Utf8::Truncate(rest, 1);
            AddKey(row, Json::Members{{"label", letter}, {"types", letter}});
            rest.remove_prefix(letter.size());
        }
        return;
    }
    const Ref<SceneObject> object = Instantiate(keyTemplate, {.parent = row});
    // Widths are shares of the row: beside eight keys of width 1, a key of width 2 gets two tenths
    // of the room left after the gaps.
    object->GetComponent<Box>()->grow = key.Find("width") ? key["width"].AsFloat() : 1;
    if (key.Find("label")) object->GetComponentInChildren<Text>()->SetText(key["label"].AsString());
    if (key.Find("icon")) object->GetComponentInChildren<Icon>()->sprite = Sprite::Icon(key["icon"].AsString());
    if (!key.Find("types")) object->GetComponent<Image>()->color = Role::Raised;
    if (key["accent"] == Json(true)) {
        for (const auto& graphic : object->GetComponentsInChildren<Graphic>()) graphic->color = Role::OnAccent;
        // Set last, so that neither `Raised` nor `OnAccent` from above stays on the key's plate.
        object->GetComponent<Image>()->color = Role::Accent;
    }
    // The handler holds its own copy of `key`, since the description of a single letter is a
    // temporary that ends with the call in the loop above.
    object->GetComponent<Button>()->OnClick.Subscribe(this, [this, key] { Press(key); });
}

// The first entry found decides, in the order types, page, otherLanguage, key; a key that types
// ignores the others.
void VirtualKeyboard::Press(const Json& key) {
    if (const Json* text = key.Find("types")) {
        display->Press({.text = text->AsString()});
        // The current page may name a successor, so that a page can last for just one typed
        // letter.
        if (const Json* next = Layout().At(page).Find("then")) ShowPage(next->AsString());
    } else if (const Json* next = key.Find("page")) {
        ShowPage(next->AsString());
    } else if (key.Find("otherLanguage")) {
        language = language == Language::German ? Language::English : Language::German;
        // Starts over, as the other layout need not have a page of the current name.
        ShowPage(firstPage);
    } else if (const Key pressed = FromJson<Key>(key.At("key")); pressed == Key::Return) {
        Confirm();
    } else {
        display->Press({pressed});
    }
}

}  // namespace engine::ui
