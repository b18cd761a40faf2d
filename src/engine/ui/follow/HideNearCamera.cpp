/*
 * Compares the distance to the main camera in each late step and enables or disables the canvas
 * accordingly, overriding other changes to that switch.
 */
#include "engine/ui/follow/HideNearCamera.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void HideNearCamera::Describe(Type<HideNearCamera>& type) {
    type.Field("distance", &HideNearCamera::distance);
}

void HideNearCamera::OnLateFrame() {
    if (!canvas) canvas = GetComponent<Canvas>();
    const Ref<Camera> camera = Camera::Main();
    if (!canvas || !camera) return;
    canvas->SetEnabled(Distance(camera->Owner().Position(), Owner().Position()) >= distance);
}

// Without this, a canvas hidden at that moment would stay hidden.
void HideNearCamera::OnDisable() {
    if (canvas) canvas->SetEnabled(true);
}

}  // namespace engine::ui
