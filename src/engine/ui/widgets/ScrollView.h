#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

/// Draws its own handle, and is gone while everything fits.
class Scrollbar final : public Selectable, public DragHandler {
public:
    static void Describe(Type<Scrollbar>& type);

    /// From 0 at the left or the bottom to 1 at the right or the top.
    float Value() const { return value; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue) { value = Clamp01(newValue); }

    bool vertical = true;
    float handleSize = 0.2f;  ///< A fraction of its length.
    SceneEvent<float> OnValueChanged;

private:
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Poll() override;
    void Paint(Painter& painter, Vec2 size) override;
    bool CatchesPointer() const override { return handleSize < 1; }
    Rect Handle(Vec2 size) const;

    float value = 1;  ///< 0 at the bottom to 1 at the top.
    float grip = 0;   ///< Fraction of the track that the grip covers.
    Vec2 seen;        ///< Canvas units.
};

/// Clips its children and moves them by wheel, drag or bar; floating ones stay. It asks for the size of its content,
/// so give its box a height, a `maxHeight` or a `grow`.
class ScrollView final : public Element, public DragHandler, public ScrollHandler {
public:
    static void Describe(Type<ScrollView>& type);

    /// 1 at the top, 0 at the bottom.
    float VerticalPosition() { return Position(1); }
    void SetVerticalPosition(float position) { SetPosition(1, position); }
    /// 0 at the left, 1 at the right.
    float HorizontalPosition() { return Position(0); }
    void SetHorizontalPosition(float position) { SetPosition(0, position); }
    /// Scrolls just far enough to show one of its descendants.
    void Reveal(const SceneObject& object);

    bool horizontal = false, vertical = true;
    Vec2 velocity;               ///< Of the content in units per second, x to the right and y up.
    float deceleration = 0.05f;  ///< What is left of the velocity after a second.
    float wheelStep = 64;
    bool followsEnd = false;  ///< While it shows the end it stays there as the content grows, as a chat does.
    Ref<Scrollbar> verticalScrollbar, horizontalScrollbar;

private:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    bool WantsDrag() const override { return range != Vec2{}; }
    bool WantsScroll() const override { return range != Vec2{}; }
    void BeforeLayout(LayoutNode& node) override { node.scrolls = {horizontal, vertical}; }
    void AfterLayout(LayoutNode& node) override;
    bool CatchesPointer() const override { return true; }
    bool ClipsChildren() const override { return true; }

    float Position(int axis);
    void SetPosition(int axis, float position);
    void ScrollTo(Vec2 target);

    Vec2 scrolled, range;
    std::array<std::optional<float>, 2> askedPosition;  ///< Applied by the next layout, which knows the range.
    std::optional<Vec2> dragPoint;
};

}  // namespace engine::ui
