#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

class Canvas;

/// Leaves the canvas on its object undrawn while the main camera is nearer than `distance`: a label that floats over
/// someone's head does not fill the view of one who stands close to them.
class HideNearCamera final : public Component {
public:
    static void Describe(Type<HideNearCamera>& type);

    float distance = 0.7f;  ///< Metres from the camera to the object's origin.

private:
    void OnLateFrame() override;
    void OnDisable() override;

    Ref<Canvas> canvas;
};

}  // namespace engine::ui
