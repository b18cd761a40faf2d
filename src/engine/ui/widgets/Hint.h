#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/Values.h"
#include "engine/ui/pointer/Pointer.h"

namespace engine::ui {

/// Says in a few words what a control does, in a bubble under it (or over it, near the bottom of the canvas) while a
/// pointer rests on it. For a button that shows only an icon; "ui/icon-button" takes it as its "hint".
class Hint final : public Component, public HoverHandler {
public:
    static void Describe(Type<Hint>& type);

    bool IsShown() const { return bool(bubble); }
    /// Also changes a bubble that is shown; an empty text hides it.
    void SetText(Phrase newText);

    Phrase text;  ///< An empty one shows nothing.
    /// Floats, with a `Text` somewhere inside for the hint.
    Shared<Template> bubbleTemplate;
    float delay = 0.4f;  ///< Real seconds that the pointer rests before the bubble shows.

private:
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnDisable() override { Hide(); }
    Routine ShowLater();
    void Show();
    void Hide();

    Ref<SceneObject> bubble;
    RoutineHandle waiting;
};

}  // namespace engine::ui
