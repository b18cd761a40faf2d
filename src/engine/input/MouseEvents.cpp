/*
 * Finds what is under the pointer and tells that object and its body about the mouse. `Update`
 * compares the new target with `hovered`, and keeps the target of a press in `pressed` until the
 * button is up.
 */
#include "engine/input/MouseEvents.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace engine {

MouseEvents::MouseEvents() {
    Engine::Current().On(Phase::MouseEvents, this, &MouseEvents::Update);
}

void MouseEvents::Target::Send(void (*notify)(SceneObject&)) const {
    if (object) notify(*object);
    // A collider on the body's own object would otherwise be told twice.
    if (body && body != object) notify(*body);
}

MouseEvents::Target MouseEvents::UnderPointer() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || Input::IsCursorLocked() || Input::FindDevice(DeviceTraits::HeadMounted).IsValid()) return {};
    const auto hit = Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()), camera->farClip,
                                      Physics::DefaultLayers() & camera->cullingMask);
    return hit ? Target{hit->collider->Owner(), hit->BodyObject()} : Target();
}

void MouseEvents::Update() {
    if (const Target now = UnderPointer(); now.object != hovered.object) {
        // `hovered` already holds the new target while the old one hears of the exit.
        std::exchange(hovered, now).Send(Notify::MouseExit);
        hovered.Send(Notify::MouseEnter);
    }
    hovered.Send(Notify::MouseOver);

    if (Input::MouseDown()) {
        pressed = hovered;
        pressed.Send(Notify::MouseDown);
    } else if (Input::MouseHeld()) {
        pressed.Send(Notify::MouseDrag);
    } else {
        // Emptied as it is sent, so later frames with the button up notify nobody.
        std::exchange(pressed, {}).Send(Notify::MouseUp);
    }
}

}  // namespace engine
