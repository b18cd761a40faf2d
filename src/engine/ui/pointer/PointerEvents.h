/*
 * Passes each pointer callback on as a scene event with the same data, and lets the listeners
 * decide what the object takes part in. PointerTracker climbs from the object under the pointer to
 * the first one with a handler that wants the press, drag or scroll, so a false answer here leaves
 * it to others. Hovering has no such question and is raised regardless.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/pointer/Pointer.h"

namespace engine::ui {

/// Turns what the pointer does on its object into events, beside whatever else the object does with it. Kinds that
/// nobody listens to pass on to the ancestors.
class PointerEvents final : public Component,
                            public HoverHandler,
                            public PressHandler,
                            public DragHandler,
                            public ScrollHandler {
public:
    static void Describe(Type<PointerEvents>& type);

    SceneEvent<const PointerEvent&> OnEnter, OnExit, OnDown, OnUp, OnClick, OnDragStart, OnDragMove, OnDragEnd, OnWheel;

private:
    void OnPointerEnter(const PointerEvent& event) override { OnEnter.Raise(event); }
    void OnPointerExit(const PointerEvent& event) override { OnExit.Raise(event); }
    void OnPointerDown(const PointerEvent& event) override { OnDown.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { OnUp.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { OnClick.Raise(event); }
    void OnBeginDrag(const PointerEvent& event) override { OnDragStart.Raise(event); }
    void OnDrag(const PointerEvent& event) override { OnDragMove.Raise(event); }
    void OnEndDrag(const PointerEvent& event) override { OnDragEnd.Raise(event); }
    void OnScroll(const PointerEvent& event) override { OnWheel.Raise(event); }
    // One listener of the three is enough: with only OnClick heard, the object still takes the
    // whole press.
    bool WantsPress() const override { return OnDown.HasListeners() || OnUp.HasListeners() || OnClick.HasListeners(); }
    // Asked apart from the press, so a component that hears only clicks leaves drags to an
    // ancestor.
    bool WantsDrag() const override {
        return OnDragStart.HasListeners() || OnDragMove.HasListeners() || OnDragEnd.HasListeners();
    }
    bool WantsScroll() const override { return OnWheel.HasListeners(); }
};

}  // namespace engine::ui
