#pragma once

#include "engine/input/InputAction.h"
#include "engine/ui/pointer/Pointer.h"
#include "shell/Prelude.h"

namespace engine::ui {
class ScrollView;
class Scrollbar;
class Slider;
}  // namespace engine::ui

namespace Tavorin {
class TOV_Controller;
}

// Scroll views and sliders that a controller's stick moves.

namespace Orvane {

/// Scrolls a view with the stick of the hand controller that holds the panel.
class ThumbstickScroll : public Component {
public:
    static void Describe(Type<ThumbstickScroll>&) {}

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<ui::ScrollView> scrollView;
    Ref<Tavorin::TOV_Controller> controller;
};

/// Scrolls a view with a stick while the first pointer that entered it stays on it.
class ThumbstickScrollListener : public Component, public ui::HoverHandler {
public:
    static constexpr int noPointer = std::numeric_limits<int>::min();

    static void Describe(Type<ThumbstickScrollListener>& type);

    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;

    InputAction ScrollActionProperty;
    int pointerID = noPointer;
    Ref<ui::Scrollbar> VerticalScrollbar, HorizontalScrollbar;
    /// The share of a bar that the stick, pushed all the way, scrolls in a second. Added per frame, a whole bar went
    /// by in a few frames.
    float speed = 1;

private:
    void OnStart() override;
    void OnFrame() override;
};

/// Moves a slider with a stick while the first pointer that entered it stays on it.
class ThumbstickSlideListener : public Component, public ui::HoverHandler {
public:
    static void Describe(Type<ThumbstickSlideListener>& type);

    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;

    InputAction SlideActionProperty;
    int pointerID = ThumbstickScrollListener::noPointer;
    Ref<ui::Slider> Slider;
    float speed = 1;  ///< The share of the slider's range that the stick, pushed all the way, moves in a second.

private:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace Orvane
