#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {

/// Sends `Component::OnMouseEnter` and its kin for the nearest collider under the pointer, to the collider's object
/// and to its body's. The ray comes from the main camera and passes through the layer "Ignore Raycast". `OnMouseDrag`
/// and `OnMouseUp` go to whatever got `OnMouseDown`, wherever the pointer is by then.
///
/// Nothing is under the pointer while the cursor is locked or a headset is in use.
class MouseEvents : public Object {
public:
    MouseEvents();

private:
    struct Target {
        void Send(void (*notify)(SceneObject&)) const;

        Ref<SceneObject> object, body;
    };

    static Target UnderPointer();
    void Update();

    Target hovered, pressed;
};

}  // namespace engine
