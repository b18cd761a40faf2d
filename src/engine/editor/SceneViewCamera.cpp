/*
 * Moves and turns its owner object from mouse and keyboard input. Each frame first settles whether
 * a right or middle drag is under way, then looks, flies, applies the wheel and last handles the
 * framing key, so movement follows the direction just looked in. Only the two drag flags carry
 * over between frames.
 */
#include "engine/editor/SceneViewCamera.h"

#include "engine/core/time/Time.h"
#include "engine/editor/Editor.h"
#include "engine/editor/EditorSwitch.h"
#include "engine/input/Input.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/TextField.h"

namespace engine {
namespace {

constexpr float fastFactor = 4;

// Brings an angle given as 0 to 360 to either side of zero: 350 becomes -10. Without this, looking
// slightly up would be clamped to the highest pitch.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void SceneViewCamera::Describe(Type<SceneViewCamera>& type) {
    type.Field("lookSpeed", &SceneViewCamera::lookSpeed);
    type.Field("flySpeed", &SceneViewCamera::flySpeed);
    type.Field("slideSpeed", &SceneViewCamera::slideSpeed);
    type.Field("wheelStep", &SceneViewCamera::wheelStep);
    type.Field("lowestPitch", &SceneViewCamera::lowestPitch);
    type.Field("highestPitch", &SceneViewCamera::highestPitch);
}

void SceneViewCamera::OnFrame() {
    // A drag that began over the scene goes on when the pointer crosses a panel; one that began on a panel is not ours.
    const bool free = !ui::EventSystem::IsMouseOverUi();
    if (Input::MouseDown(MouseButton::Right) && free) looking = true;
    if (Input::MouseDown(MouseButton::Middle) && free) sliding = true;
    // A drag lasts only while the claim on its button succeeds in each frame. The short circuit
    // keeps the camera from claiming a button whose drag began elsewhere.
    looking = looking && Input::Claim(MouseButton::Right);
    sliding = sliding && Input::Claim(MouseButton::Middle);
    if (looking) Look();
    if (!IsTyping()) Fly();
    if (free && Input::Wheel().y != 0)
        Owner().SetPosition(Owner().Position() + Owner().Forward() * Input::Wheel().y * wheelStep);
    if (!IsTyping() && Input::KeyDown(Key::F)) {
        const Ref<RuntimeEditor> editor = RuntimeEditor::Find();
        if (editor && !editor->Selection().empty()) Frame(*editor->Selection().front());
    }
}

void SceneViewCamera::Look() {
    const Vec3 angles = Owner().EulerAngles();
    const Vec2 moved = Input::MouseDelta() * lookSpeed;
    // Pixels count upwards, and moving the mouse up looks up.
    const float pitch = Clamp(Signed(angles.x) - moved.y, lowestPitch, highestPitch);
    Owner().SetRotation(Quat::Euler({pitch, angles.y + moved.x, 0}));
}

void SceneViewCamera::Fly() {
    const float speed = Input::ShiftHeld() ? fastFactor : 1;
    // Keys give a speed and need the frame time; the drag below is already a distance in pixels
    // and must not be scaled by it.
    Vec3 step = KeyDirection() * (flySpeed * speed * Time::Delta());
    if (sliding) {
        const Vec2 moved = Input::MouseDelta() * (slideSpeed * speed);
        // Subtracting moves the camera against the mouse, so the scene seems to follow the
        // pointer.
        step = step - Owner().Right() * moved.x - Owner().Up() * moved.y;
    }
    if (step.Length() > 0) Owner().SetPosition(Owner().Position() + step);
}

// Opposite keys cancel out. The sum is not brought to length one: W with D gives about 1.41.
Vec3 SceneViewCamera::KeyDirection() const {
    const auto held = [](Key one, Key other) { return Input::KeyHeld(one) || Input::KeyHeld(other) ? 1.f : 0.f; };
    const float ahead = held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow);
    const float right = held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow);
    const float up = (Input::KeyHeld(Key::E) ? 1.f : 0.f) - (Input::KeyHeld(Key::Q) ? 1.f : 0.f);
    return Owner().Forward() * ahead + Owner().Right() * right + Vec3::up * up;
}

void SceneViewCamera::Frame(const SceneObject& object) {
    constexpr float distance = 3;
    Owner().SetPosition(object.Position() - Owner().Forward() * distance);
}

}  // namespace engine
