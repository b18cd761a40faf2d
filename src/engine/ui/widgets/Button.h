#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    static void Describe(Type<Button>& type);

    /// Raises `OnClick` if the button is interactable.
    void Click();

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Click(); }

    SceneEvent<> OnClick;
};

}  // namespace engine::ui
