#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math/Vector.h"

namespace engine {

/// One control, named in either case:
///
///     <Keyboard>/w, escape, leftArrow, ...    any `Key`
///     <Mouse>/leftButton, rightButton, middleButton, position, delta, scroll
///     <XRController>{LeftHand}/trigger, grip, joystick (or thumbstick), primaryButton, secondaryButton, menuButton,
///         triggerPressed, gripPressed, thumbstickClicked,
///         triggerTouched, primaryTouched, secondaryTouched, thumbstickTouched
///
/// Without {LeftHand} or {RightHand} either hand counts. A final "/x" or "/y" picks one direction.
class ControlPath {
public:
    /// Throws if the path names no control.
    explicit ControlPath(std::string_view path);

    /// A control with one direction gives it as x. Zero while the device is away.
    Vec2 Read() const { return read(); }
    const std::string& Text() const { return text; }

private:
    std::string text;
    std::function<Vec2()> read;
};

}  // namespace engine
