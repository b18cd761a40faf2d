#pragma once

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

/// Shows the chosen option, and the list of all when it is clicked. The template "ui/dropdown" has everything set.
class Dropdown : public Selectable {
public:
    struct Option {
        static void Describe(Type<Option>& type);

        Phrase text;
        Sprite image;
    };

    static void Describe(Type<Dropdown>& type);

    const std::vector<Option>& Options() const { return options; }
    /// Keeps the value where it can, without notifying.
    void SetOptions(std::vector<Option> value);
    void AddOption(Option option);
    void AddOptions(std::span<const std::string> texts);
    void ClearOptions() { SetOptions({}); }

    /// The index of the chosen option.
    int Value() const { return value; }
    /// Kept within the options. Raises `OnValueChanged` if the value changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool IsOpen() const { return list && list->ActiveSelf(); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;

    Ref<Text> captionText;
    Ref<Image> captionImage;
    /// The list has a `ScrollView`, whose first child takes the items. An item has a `Toggle`, a `Text` and an `Icon`.
    Shared<Template> listTemplate, itemTemplate;
    SceneEvent<int> OnValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnKeystroke(const Keystroke& stroke) override;

private:
    void ShowCaption();
    Ref<SceneObject> AddItem(SceneObject& holder, int index);
    void PlaceList(SceneObject& panel) const;

    std::vector<Option> options;
    int value = 0;
    Ref<SceneObject> list;
};

}  // namespace engine::ui
