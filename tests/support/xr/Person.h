#pragma once

#include <functional>

#include "engine/input/window/OffscreenWindow.h"
#include "engine/scene/Engine.h"
#include "engine/xr/SimulatedHeadset.h"

namespace support {

/// Someone at a keyboard and mouse, or in a headset. Every action takes at least a frame, and leaves their engine
/// current. Points and poses are in world space. What a person could not do throws.
class Person {
public:
    using Key = engine::Key;
    using MouseButton = engine::MouseButton;
    using DeviceButton = engine::DeviceButton;
    using HandSide = engine::HandSide;

    virtual ~Person() = default;

    /// Makes their engine current.
    virtual engine::Engine& Use() = 0;

    // Waiting, in virtual time at 60 frames per second.
    virtual void Step(int frames = 1) = 0;
    void Wait(double seconds);
    /// False if the time ran out first. The condition is tested with their engine current.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, double seconds = 10);

    // Keyboard
    void Hold(Key key);
    void Release(Key key);
    /// Down, and up again after `seconds`.
    void Press(Key key, double seconds = 0);
    /// Letters, digits and blanks press their keys too, as on a real keyboard; '\n' is Return.
    void Type(std::string_view text);

    // Mouse
    void Hold(MouseButton button);
    void Release(MouseButton button);
    void Press(MouseButton button, double seconds = 0);
    /// To a pixel, counted from the bottom left.
    void MoveMouse(engine::Vec2 position, double seconds = 0);
    void MoveMouseBy(engine::Vec2 pixels, double seconds = 0) { MoveMouse(mouse + pixels, seconds); }
    void Scroll(float notches);
    /// Moves the mouse over a point, which must be in the main camera's picture, and rests there for a moment.
    void PointAt(engine::Vec3 point, double seconds = 0);
    void ClickAt(engine::Vec3 point);

    // Headset. The world is reached through the parent of the head's `TrackedPose`.
    void MoveHead(engine::Vec3 position, double seconds = 0.2);
    void LookAt(engine::Vec3 point, double seconds = 0.2);
    void MoveHand(HandSide side, engine::Vec3 position, double seconds = 0.2);
    void PlaceHand(HandSide side, const engine::Pose& pose, double seconds = 0.2);
    /// Turns the hand where it is, so that it points there.
    void AimHand(HandSide side, engine::Vec3 point, double seconds = 0.2);
    engine::Pose HandPose(HandSide side);
    void Hold(HandSide side, DeviceButton button);
    void Release(HandSide side, DeviceButton button);
    void Press(HandSide side, DeviceButton button, double seconds = 0);
    void PushStick(HandSide side, engine::Vec2 direction);

    const engine::Shared<engine::OffscreenWindow> window;
    const engine::Shared<engine::SimulatedHeadset> headset = std::make_shared<engine::SimulatedHeadset>();

protected:
    Person(int width, int height) : window(std::make_shared<engine::OffscreenWindow>(width, height)) {}

private:
    void Post(engine::WindowEvent event);
    void SetButton(HandSide side, DeviceButton button, bool held);
    engine::Pose PlayArea();
    void Glide(engine::Pose& device, const engine::Pose& target, double seconds);

    engine::Vec2 mouse;
};

}  // namespace support
