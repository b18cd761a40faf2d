#pragma once

#include "engine/scene/content/Template.h"
#include "engine/ui/widgets/TextField.h"

namespace engine::ui {

/// The keyboard in the world; the template "ui/keyboard" has everything set. Its user shows it, sets its texts,
/// restarts it, and hides it again on one of the events. Hiding empties it.
class VirtualKeyboard final : public Component {
public:
    static void Describe(Type<VirtualKeyboard>& type);

    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
    bool IsShown() const { return Owner().ActiveInHierarchy(); }

    std::string GetText() const { return display->GetText(); }
    void SetText(std::string text) { display->SetText(std::move(text)); }
    void SetPlaceholder(std::string text) { display->SetPlaceholder(std::move(text)); }
    void SetContentType(ContentType type) { display->contentType = type; }
    /// Back to the small letters of the current language, with the caret at the end. Keeps the text.
    void Restart();

    /// Shows the keyboard for a field, which gets the text on confirming. It then hides itself and raises no event.
    void Edit(TextField& field);
    bool IsEditingField() const { return bool(edited); }
    void Confirm();
    void Cancel();

    Ref<TextField> display;
    Ref<SceneObject> keys;
    Shared<Template> keyTemplate;
    /// Paths of the layout files.
    std::string germanLayout = "ui/keyboard-de.data", englishLayout = "ui/keyboard-en.data";
    SceneEvent<const std::string&> OnConfirm, OnCancel;

private:
    void OnEnable() override { Restart(); }
    void OnDisable() override;

    void ShowPage(std::string name);
    void AddKey(SceneObject& row, const Json& key);
    void Press(const Json& key);
    const Json& Layout() const;

    Language language = Language::English;
    std::string page;
    Ref<TextField> edited;
};

}  // namespace engine::ui
