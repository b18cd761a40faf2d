#pragma once

namespace engine {

/// A component that derives from this hears of the mouse on the nearest collider under the pointer, if that collider
/// is on its object or belongs to its object's rigid body. The ray comes from the main camera and passes through the
/// layer "Ignore Raycast". The calls come before the frame steps, and not while the cursor is locked.
class MouseListener {
public:
    virtual void OnMouseEnter() {}
    /// Every frame, from the one of `OnMouseEnter` on.
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    /// Of the left button.
    virtual void OnMouseDown() {}
    /// Goes to whatever got `OnMouseDown`, wherever the pointer is by then.
    virtual void OnMouseUp() {}

protected:
    ~MouseListener() = default;
};

}  // namespace engine
