#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Turns its object after every frame's movement so that the main camera looks along its +z: a label stays readable
/// from every side. Upright, it turns only about the vertical.
class FaceCamera : public Component {
public:
    static void Describe(Type<FaceCamera>& type);

    bool upright = true;

private:
    void OnLateFrame() override;
};

}  // namespace engine
