#pragma once

#include "engine/ui/pointer/EventSystem.h"

namespace engine::ui {

/// Follows one pointer from frame to frame, and sends its events. Only the event system uses it.
class PointerTracker {
public:
    using Buttons = std::array<bool, size_t(MouseButton::Count)>;

    PointerTracker(EventSystem& system, int pointerId) : system(system) { event.pointerId = pointerId; }

    void Update(const Pointing& pointing, const Hit& hit, Buttons held, Vec2 scroll = {});
    /// The pointer is gone: ends everything that it began, without a click.
    void Leave();

    const Hit& Target() const { return event.hit; }
    bool IsHeld() const { return presses[0].held; }

private:
    struct Press {
        bool held = false, dragging = false;
        Ref<SceneObject> pressed, dragged;
        PointerEvent start;
        double time = -infinity;  ///< Seconds.
    };

    void Hover();
    void Begin(Press& press);
    void Continue(Press& press);
    void End(Press& press, bool mayClick);
    bool HasMoved(const Pointing& from) const;
    void Project();

    EventSystem& system;
    PointerEvent event;
    float distance = 1;  ///< To the last thing that it met.
    std::vector<Ref<SceneObject>> hovered;
    std::array<Press, size_t(MouseButton::Count)> presses;
};

}  // namespace engine::ui
