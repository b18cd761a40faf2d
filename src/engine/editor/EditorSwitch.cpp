/*
 * Flips an open flag when its key goes down and raises an event with the new state. The key is
 * ignored while the selected UI element is a text field.
 */
#include "engine/editor/EditorSwitch.h"

#include "engine/input/Input.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/TextField.h"

namespace engine {

bool IsTyping() {
    const Ref<ui::EventSystem> events = ui::EventSystem::Current();
    const Ref<ui::Selectable> focused = events ? events->Selected() : nullptr;
    return focused && dynamic_cast<ui::TextField*>(focused.Get());
}

void EditorSwitch::Describe(Type<EditorSwitch>& type) {
    type.Field("key", &EditorSwitch::key);
    type.Field("OnToggled", &EditorSwitch::OnToggled);
    type.Operation("Toggle", &EditorSwitch::Toggle);
}

void EditorSwitch::Toggle() {
    // The flag changes first, so a listener that asks `IsOpen` gets the value it was handed.
    open = !open;
    OnToggled.Raise(open);
}

void EditorSwitch::OnFrame() {
    if (!IsTyping() && Input::KeyDown(key)) Toggle();
}

}  // namespace engine
