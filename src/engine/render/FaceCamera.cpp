/*
 * Points its object away from the main camera late in each frame.
 */
#include "engine/render/FaceCamera.h"

#include "engine/render/Camera.h"

namespace engine {

void FaceCamera::Describe(Type<FaceCamera>& type) {
    type.Field("upright", &FaceCamera::upright);
}

void FaceCamera::OnLateFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    Vec3 away = Owner().Position() - camera->Owner().Position();
    if (upright) away.y = 0;
    // Keeps the old rotation within 0.1 mm, or when upright directly above or below the camera,
    // where no direction is left.
    if (away.LengthSquared() < 1e-8f) return;
    Owner().SetRotation(Quat::Look(away.Normalized()));
}

}  // namespace engine
