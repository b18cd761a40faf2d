#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {

/// Turns a character left and right and its camera up and down while the right mouse button is held, with the cursor
/// locked for that long. It goes on from whatever rotations they have, so others may turn them too.
struct MouseLook {
    static void Describe(Type<MouseLook>& type);

    void Init(SceneObject& character, SceneObject& camera);
    /// Once per frame. Does nothing before `Init`.
    void Update();
    /// Gives the cursor back until the button goes down again; for when updates stop.
    void FreeCursor();

    float sensitivity = 2;  ///< Degrees per unit of the mouse axes.
    float steepest = 85;    ///< Degrees up or down; below 90.

private:
    Ref<SceneObject> character, camera;
    bool locked = false;
};

}  // namespace engine
