#pragma once

#include "engine/ui/text/TextEditor.h"
#include "shell/Prelude.h"

namespace engine::ui {
class Text;
class TextField;
class VirtualKeyboard;
}  // namespace engine::ui

namespace Orvane {

/// Asks for one line of text: on the desktop in a dialog, in VR on the keyboard in the world. The hotkeys and the
/// desktop character's walking are off while it is open, and always on again when it closes.
class ModalInputDialog : public Component {
public:
    using Callback = Delegate<void(const std::string&)>;

    static void Describe(Type<ModalInputDialog>& type);

    void OpenInputDialog(std::string placeholderText, Callback callbackOnOK, Callback callbackOnCancel,
                         std::string currentText = {}, bool allowCancel = true);
    void SetInputType(ui::ContentType contentType);
    bool IsOpen() const;

    void OnOK();
    void OnCancel();
    /// The desktop field's end of editing: Enter confirms, Escape cancels if allowed, losing the focus does nothing.
    void OnEndEdit(const std::string& text);
    void OnConfirm(const std::string& text);
    void OnCancel(const std::string& text);

    Ref<SceneObject> desktopDialog, cancelButton;
    Ref<ui::TextField> inputField;
    Ref<ui::Text> titleText;  ///< Shows the question on the desktop, where the field's placeholder is hidden by text.
    Ref<ui::VirtualKeyboard> xrKeyboard;

    Callback callbackOnOK, callbackOnCancel;
    bool allowCancel = true;

private:
    void OnStart() override;

    Routine SelectFieldSoon();
    void CloseDialog();
    void Finish(const Callback& callback, const std::string& text);

    bool inVR = false;
    SubscriptionId confirmSubscription = 0, cancelSubscription = 0;
};

/// What a log line shows of text that the user typed, which may be a code or a password.
std::string MaskedText(std::string_view text);

}  // namespace Orvane
