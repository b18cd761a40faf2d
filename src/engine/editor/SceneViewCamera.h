#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Steers the camera of the editor's scene window, wherever the pointer is not over a panel: drag with the right
/// button to look around, with the middle one to slide; W, A, S and D or the arrows fly, Q and E go down and up (Shift
/// four times as fast); the wheel goes forward and back, and F brings the first selected object into view. Keys rest
/// while a text field has the focus.
class SceneViewCamera : public Component {
public:
    static void Describe(Type<SceneViewCamera>& type);

    /// Stands three metres back from the object, looking at it as before.
    void Frame(const SceneObject& object);

    float lookSpeed = 0.2f;                      ///< Degrees a pixel.
    float flySpeed = 3;                          ///< Metres a second.
    float slideSpeed = 0.01f;                    ///< Metres a pixel.
    float wheelStep = 0.6f;                      ///< Metres a notch.
    float lowestPitch = -89, highestPitch = 89;  ///< Degrees; looking down is positive.

private:
    void OnFrame() override;
    void Look();
    void Fly();
    Vec3 KeyDirection() const;

    bool looking = false, sliding = false;
};

}  // namespace engine
