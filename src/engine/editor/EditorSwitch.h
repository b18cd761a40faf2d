#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

namespace engine {

/// Whether a text field has the keyboard focus, so that keys are typed rather than obeyed.
bool IsTyping();

/// Opens and closes the editor by a key, for a scene that has no mode switch of its own: each press raises `OnToggled`
/// with whether the editor is now open, which the scene wires to whatever shows its windows. Closed at the start. The
/// key rests while a text field has the focus.
class EditorSwitch : public Component {
public:
    static void Describe(Type<EditorSwitch>& type);

    void Toggle();
    bool IsOpen() const { return open; }

    Key key = Key::Y;
    SceneEvent<bool> OnToggled;

private:
    void OnFrame() override;

    bool open = false;
};

}  // namespace engine
