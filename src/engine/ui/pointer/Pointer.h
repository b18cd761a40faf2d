#pragma once

#include "engine/input/Key.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {

class Canvas;

enum class PointerKind { Mouse, Ray, Finger };

/// Where a pointer is.
struct Pointing {
    static Pointing MouseAt(Vec2 pixels) { return {PointerKind::Mouse, pixels, {}}; }
    static Pointing Along(const Ray& ray) { return {PointerKind::Ray, {}, ray}; }

    PointerKind kind = PointerKind::Mouse;
    /// Pixels from the bottom left. In the events of a ray or finger: where the main camera sees its tip.
    Vec2 screenPosition;
    Ray ray;  ///< Not used for the mouse. A finger's tip is its origin.
};

struct Hit {
    explicit operator bool() const { return bool(object); }

    Ref<SceneObject> object;
    Ref<Canvas> canvas;  ///< Empty for a collider.
    Vec3 position;       ///< In the world; for a screen canvas in pixels.
    float distance = 0;  ///< Metres from the pointer; negative for a finger that has gone through.
};

struct PointerEvent : Pointing {
    int pointerId = 0;  ///< -1 for the mouse, 0 for the controller ray, positive for fingers.
    MouseButton button = MouseButton::Left;
    Hit hit;  ///< The topmost thing under the pointer.
    int clickCount = 0;
    Vec2 scroll;  ///< Notches; positive y is away from the user.
};

// A component takes part by deriving from these. Only enabled components are called.

/// Heard on the object under the pointer and on all its ancestors.
class HoverHandler {
public:
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

protected:
    ~HoverHandler() = default;
};

/// Heard on the nearest object, from the one under the pointer upwards, that has such a handler. So are the next two.
class PressHandler {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Goes to whatever got the down: on release, wherever that is, or when another object takes over as a drag.
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual bool WantsPress() const { return true; }

protected:
    ~PressHandler() = default;
};

class DragHandler {
public:
    virtual void OnBeginDrag(const PointerEvent&) {}
    /// Every frame until the end.
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual bool WantsDrag() const { return true; }

protected:
    ~DragHandler() = default;
};

class ScrollHandler {
public:
    virtual void OnScroll(const PointerEvent&) = 0;
    virtual bool WantsScroll() const { return true; }

protected:
    ~ScrollHandler() = default;
};

}  // namespace engine::ui
