/*
 * Keeps a list of options and the index of the chosen one, and builds the visible list anew at
 * each opening. `Open` makes one item per option; switching an item's toggle closes the list and
 * passes its index to `SetValue`, which clamps it, refreshes the caption and raises the event on a
 * change. The list is destroyed on closing, so nothing in it outlives a change made through
 * `SetOptions`.
 */
#include "engine/ui/widgets/Dropdown.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/pointer/PointerEvents.h"
#include "engine/ui/widgets/Popup.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Toggle.h"

namespace engine::ui {

void Dropdown::Option::Describe(Type<Option>& type) {
    type.Field("text", &Option::text);
    type.Field("image", &Option::image);
}

void Dropdown::Describe(Type<Dropdown>& type) {
    type.Base<Selectable>();
    type.Field("options", &Dropdown::options);
    type.Field("value", &Dropdown::value);
    type.Field("captionText", &Dropdown::captionText);
    type.Field("captionImage", &Dropdown::captionImage);
    type.Field("listTemplate", &Dropdown::listTemplate).Required();
    type.Field("itemTemplate", &Dropdown::itemTemplate).Required();
    type.Field("OnValueChanged", &Dropdown::OnValueChanged);
    type.Operation("SetValue", &Dropdown::SetValue);
    type.Operation("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
}

void Dropdown::SetOptions(std::vector<Option> newOptions) {
    // The items hold indices into the old options, so the list goes first.
    Close();
    options = std::move(newOptions);
    // Clamps the old value to the new options: 4 becomes 2 when only three are left.
    SetValueWithoutNotify(value);
}

void Dropdown::AddOption(Option option) {
    options.push_back(std::move(option));
    ShowCaption();
}

void Dropdown::AddOptions(std::span<const std::string> texts) {
    for (const std::string& text : texts) AddOption({text});
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueWithoutNotify(index);
    if (value != before) OnValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // With no options the upper bound is -1, so the maximum is taken last to leave 0.
    value = std::max(std::min(index, int(options.size()) - 1), 0);
    ShowCaption();
}

void Dropdown::ShowCaption() {
    // Without options the value 0 is out of range and the caption is blanked. The cast makes a
    // negative value huge, so one comparison covers both ends.
    const Option shown = size_t(value) < options.size() ? options[value] : Option{};
    if (captionText) captionText->SetPhrase(shown.text);
    if (captionImage) captionImage->sprite = shown.image;
}

void Dropdown::Open() {
    if (IsOpen() || options.empty() || !IsInteractable() || !IsShown()) return;
    list = Instantiate(listTemplate, {.parent = Owner()});
    list->SetLayerRecursively(Owner().GetLayer());
    list->GetOrAddComponent<PointerEvents>()->OnClick.Subscribe(this, &Dropdown::Close);
    const Ref<ScrollView> view = list->GetComponentInChildren<ScrollView>();
    Ref<SceneObject> chosen;
    for (int i = 0; i < int(options.size()); ++i) {
        const Ref<SceneObject> item = AddItem(view->Owner().Child(0), i);
        if (i == value) chosen = item;
    }
    // The scroll view's object is placed, not the root of the list. This precedes `Reveal`, which
    // measures the view's rectangle.
    PlaceList(view->Owner());
    if (chosen) view->Reveal(*chosen);
}

Ref<SceneObject> Dropdown::AddItem(SceneObject& holder, int index) {
    const Ref<SceneObject> item = Instantiate(itemTemplate, {.parent = holder});
    item->GetComponentInChildren<Text>()->SetPhrase(options[index].text);
    item->GetComponentInChildren<Icon>()->sprite = options[index].image;
    const Ref<Toggle> toggle = item->GetComponent<Toggle>();
    // Marked silently and before subscribing, so showing the current choice does not count as
    // picking it.
    toggle->SetIsOnWithoutNotify(index == value);
    // Switching the chosen item off also lands here: the list closes and `SetValue` raises
    // nothing, as the index is the same. Closing first means that `IsOpen()` is already false for
    // the handlers of `OnValueChanged`.
    toggle->OnValueChanged.Subscribe(this, [this, index] {
        Close();
        SetValue(index);
    });
    return item;
}

void Dropdown::PlaceList(SceneObject& panel) const {
    Box& box = *panel.GetComponent<Box>();
    box.width = GetComponent<Box>()->LocalRect().width;
    box.anchor = Anchor::Center;
    box.offset.y = PopupOffset(*this, box.Size().y, 4);
}

void Dropdown::Close() {
    // The reference is emptied before the destruction, so a nested or repeated call finds nothing
    // to do.
    if (list) std::exchange(list, nullptr)->Destroy();
}

void Dropdown::OnPointerClick(const PointerEvent& event) {
    if (event.button == MouseButton::Left) Open();
}

void Dropdown::OnSubmit() {
    IsOpen() ? Close() : Open();
}

void Dropdown::OnKeystroke(const Keystroke& stroke) {
    // Returns before the base class sees the key, which would give up the focus; a second Escape
    // does that.
    if (stroke.key == Key::Escape && IsOpen()) return Close();
    Selectable::OnKeystroke(stroke);
    if (!ShowsFocus() || (stroke.key != Key::UpArrow && stroke.key != Key::DownArrow)) return;
    Close();
    // `SetValue` clamps, so an arrow at either end changes nothing and raises no event.
    SetValue(value + (stroke.key == Key::UpArrow ? -1 : 1));
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    ShowCaption();
}

void Dropdown::OnDisable() {
    Close();
    Selectable::OnDisable();
}

}  // namespace engine::ui
