#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/ui/widgets/Toggle.h"
#include "menus/Prelude.h"

namespace Orvane {

/// The one question that the menus ask at a time: a confirmation, optionally with a switch, a choice from a list or
/// a line of text. A new question drops the callbacks of the one before. Confirming or cancelling closes it. Its texts
/// are shown in the user's language where the table "Messages" has them.
class MenuDialog : public Component {
public:
    /// A destructive confirmation, which cannot be undone, is red.
    enum class Consequence { Undoable, Destructive };

    static void Describe(Type<MenuDialog>& type);

    void AskConfirm(std::string title, std::string description, std::string cancelLabel, std::string confirmLabel,
                    Delegate<void()> onOK, Delegate<void()> onCancel = {},
                    Consequence consequence = Consequence::Undoable);
    void AskToggle(std::string title, std::string toggleText, bool toggleDefault, std::string cancelLabel,
                   std::string confirmLabel, Delegate<void(bool)> onOK);
    void AskChoice(std::string title, const std::vector<std::string>& options, int selected, std::string cancelLabel,
                   std::string confirmLabel, Delegate<void(int)> onOK);
    /// Whether a text question can be confirmed without an answer.
    enum class Answer { MayBeEmpty, Required };

    /// Without `allowCancel` it can only be confirmed. A required answer keeps "OK" off while only blanks are typed.
    void AskText(std::string placeholder, std::string text, bool allowCancel, Delegate<void(const std::string&)> onOK,
                 Answer answer = Answer::MayBeEmpty);

    bool IsOpen() const { return dialog && dialog->ActiveSelf(); }
    void Confirm();
    void Cancel();

    Ref<SceneObject> dialog, cancelButton;
    Ref<ui::Text> title, description, confirmLabel, cancelLabel;
    Ref<ui::Image> confirmPlate;
    ui::Ink confirmColor = ui::Role::Accent, destructiveColor = ui::Role::Danger;
    Ref<ui::TextField> field;
    Ref<ui::Toggle> toggle;
    Ref<ui::Text> toggleLabel;
    Ref<ui::Dropdown> dropdown;

private:
    void OnCreate() override;
    /// "OK" works unless a required answer is still empty.
    bool MayConfirm() const;
    void UpdateConfirm();
    void CloseKeyboard();
    void Open(std::string titleText, std::string descriptionText, std::string cancelText, std::string confirmText);
    /// The scrim dims the panel that is open beside the dialog, and not the room around a smaller one.
    void CoverOpenPanel();

    std::function<void()> onConfirm, onCancel;
    bool answerRequired = false;
};

}  // namespace Orvane
