#pragma once

#include "engine/input/Input.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/pointer/Pointer.h"

namespace engine::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// A control: it catches the pointer on its whole box, can have the focus, and shows its state on `targetGraphic`.
/// Hovering lightens that, pressing darkens it, the keyboard focus draws a ring and disabling fades the whole control.
class Selectable : public Element, public HoverHandler, public PressHandler {
public:
    static void Describe(Type<Selectable>& type);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Also considers the groups above it, and whether it is active and enabled.
    bool IsInteractable() const;
    SelectionState State() const;
    bool IsSelected() const { return selected; }
    /// Gives it the focus, if there is an event system.
    void Select();
    void Deselect();

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// Enter or the space bar, after the keyboard or code gave it the focus.
    virtual void OnSubmit() {}

    Ref<Graphic> targetGraphic;  ///< The image on its own object, unless set.
    /// Multiply the target's colour. A state without one takes `normalColor`.
    Ink normalColor;
    std::optional<Ink> highlightedColor, pressedColor, selectedColor, disabledColor;
    float disabledOpacity = 0.4f;  ///< Factor, 0..1.
    float fadeDuration = 0.1f;     ///< Real seconds.

    SceneEvent<> OnSelected;
    /// Also raised when the control is hidden or disabled while it has the focus.
    SceneEvent<> OnDeselected;

protected:
    friend class EventSystem;
    friend class Group;

    void OnCreate() override {}
    void OnEnable() override;
    void OnStart() override {}
    void OnDisable() override;

    /// Shows a state. Called whenever the state may have changed.
    virtual void DoStateTransition(SelectionState state, bool instant);
    virtual void OnSelect() { OnSelected.Raise(); }
    virtual void OnDeselect() { OnDeselected.Raise(); }
    /// Something typed while it has the focus.
    virtual void OnKeystroke(const Keystroke& stroke);
    virtual Ink NormalColor() const { return normalColor; }
    virtual bool ShowsFocus() const { return selected && focusByKeyboard; }

    void Poll() override;
    void PaintOnTop(Painter& painter, Vec2 size) override;
    bool CatchesPointer() const override { return true; }
    float Opacity() const override { return look.opacity; }
    /// A colour of the control's own parts, lightened or darkened as its state asks.
    Color Shade(Color color) const { return Over(look.veil, color); }
    void RefreshState();

private:
    struct Look {
        Color tint = Color::white, veil = Color::clear;
        float opacity = 1;  ///< Factor, 0..1.

        bool operator==(const Look&) const = default;
    };

    Look LookOf(SelectionState state) const;
    void SetFocus(bool value, bool byKeyboard);

    bool interactable = true, selected = false, focusByKeyboard = false, pressed = false, ringShown = false;
    std::vector<int> hovering;
    SelectionState shownState = SelectionState::Normal;
    Look look, fadeFrom, fadeTo;
    std::optional<double> fadeStart;  ///< None: the next look comes at once.
    Ref<Graphic> tinted;
};

}  // namespace engine::ui
