#pragma once

#include "shell/Collaborators.h"

namespace engine::ui {
class Button;
class Dropdown;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Orvane {
class PlayerMenu;
}

namespace Quendral::Orvane {

/// The application's one yes/no or choice dialog. One request at a time: opening it again replaces the pending
/// callbacks without calling them. It switches the hotkeys and the desktop character's walking off while it is open,
/// if they were on when it first opened.
class ConfirmDialog : public Component {
public:
    using Callback = Delegate<void()>;
    using IndexCallback = Delegate<void(int)>;
    using FlagCallback = Delegate<void(bool)>;

    static void Describe(Type<ConfirmDialog>& type);

    /// Also closes the start menu's main menu and the player menu while it is open.
    void OpenPlayerConfirmDialog(std::string descriptionText, std::string cancelButtonLabel,
                                 std::string confirmButtonLabel, Callback callbackOnOK, Callback callbackOnCancel,
                                 bool hasBackground, std::string titleText = {});
    /// Leaves the menus open; locks the keys and walking only when asked to.
    void OpenObjectConfirmDialog(std::string descriptionText, std::string cancelButtonLabel,
                                 std::string confirmButtonLabel, Callback callbackOnOK, Callback callbackOnCancel,
                                 bool hasBackground, std::string titleText = {}, bool lockMovement = true);
    /// Both callbacks receive the index that is selected when the button is pressed.
    void OpenDropdownDialog(std::string descriptionText, std::string cancelButtonLabel, std::string confirmButtonLabel,
                            IndexCallback callbackBoolOnOK, IndexCallback callbackBoolOnCancel,
                            const std::vector<std::string>& options, int selected, bool hasBackground,
                            std::string titleText = {});
    /// OK receives the check box's state.
    void OpenToggleConfirmDialog(FlagCallback callbackBoolOnOK, Callback callbackOnCancel, bool hasBackground,
                                 bool toggleDefault, std::string titleText, std::string descriptionText,
                                 std::string toggleText, std::string confirmButtonLabel, std::string cancelButtonLabel);
    void OnOK();
    void OnCancel();
    bool IsOpen() const { return confirmDialogUI && confirmDialogUI->ActiveSelf(); }

    Ref<SceneObject> confirmDialogUI;
    Ref<ui::Text> titleObject, textObject;
    Ref<ui::Image> blockingPanel;
    Ref<ui::Button> cancelButton, confirmButton;
    Color blockingColor = Color::black;
    float backgroundAlpha = 0.78125f;  ///< 0..1.
    Ref<ui::Dropdown> dropdown;
    Ref<ui::Toggle> toggleOption;
    Ref<ui::Text> toggleText;

    Callback callbackOnOK, callbackOnCancel;
    IndexCallback dropdownCallbackOnOK, dropdownCallbackOnCancel;
    bool wasStartMenuOpen = false, wasPlayerMenuOpen = false;
    bool hotkeysEnabled = true;  ///< Whether the hotkeys were on when the dialog opened.

private:
    enum class Variant { Player, Object, Dropdown, Toggle };

    void OnCreate() override;
    void OnDestroy() override;

    void Open(Variant variant, const std::string& description, const std::string& cancelLabel,
              const std::string& confirmLabel, const std::string& title, bool hasBackground, bool lockMovement);
    void ClearCallbacks();
    void Close();
    int SelectedIndex() const;

    Ref<::Orvane::IStartMenuPage> startMenuUI;
    Ref<::Orvane::PlayerMenu> playerMenu;
    SubscriptionId okSubscription = 0, cancelSubscription = 0;
    unsigned openings = 0;  ///< Tells a callback that opened the dialog again.
};

}  // namespace Quendral::Orvane
