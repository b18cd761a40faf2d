#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math/Quat.h"

namespace engine {

/// What kind of thing a tracked device is. Combine with |.
enum class DeviceTraits : uint32_t {
    None = 0,
    HeadMounted = 1,
    HeldInHand = 4,
    TrackedDevice = 32,
    Controller = 64,
    Left = 256,
    Right = 512,
};

constexpr DeviceTraits operator|(DeviceTraits a, DeviceTraits b) {
    return static_cast<DeviceTraits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
/// Such as "HeldInHand, TrackedDevice, Controller, Left".
std::string ToText(DeviceTraits traits);

enum class DeviceButton {
    Trigger,
    Grip,
    Primary,    ///< A or X.
    Secondary,  ///< B or Y.
    Menu,
    StickClick,
    TriggerTouch,
    PrimaryTouch,
    SecondaryTouch,
    StickTouch,
};

/// A head or hand controller at one moment, relative to the floor of the play area.
struct DeviceState {
    bool tracked = false;  ///< Otherwise `pose` is the last one known.
    Pose pose;             ///< A controller's: at the palm, with +z where it points.
    Vec3 velocity;         ///< Metres per second.
    Vec3 angularVelocity;  ///< Radians per second.
    float trigger = 0;     ///< 0..1.
    float grip = 0;        ///< 0..1.
    Vec2 stick;            ///< -1..1; +y is forward.
    uint32_t buttons = 0;

    bool Held(DeviceButton button) const { return buttons >> static_cast<int>(button) & 1; }
    void Set(DeviceButton button, bool held);
    /// Sets the value and the button that follows it. A finger resting halfway does not flutter.
    void SetTrigger(float value);
    void SetGrip(float value);
};

/// What the source of a device keeps up to date. The device is connected while its source keeps this.
struct DeviceRecord {
    std::string name;
    DeviceTraits traits = DeviceTraits::None;
    DeviceState state;
    std::function<void(float amplitude, float seconds)> vibrate;  ///< Empty without a motor.
};

/// A handle to a headset or hand controller. Once the device is gone the handle is invalid for good,
/// reads as a device at rest and ignores pulses.
class InputDevice {
public:
    InputDevice() = default;
    explicit InputDevice(const std::shared_ptr<DeviceRecord>& record) : record(record) {}

    bool IsValid() const { return !record.expired(); }
    std::string Name() const;
    DeviceTraits Traits() const;
    /// Whether it has every one of `traits`.
    bool Is(DeviceTraits traits) const { return IsValid() && (Traits() | traits) == Traits(); }

    DeviceState State() const;
    bool Held(DeviceButton button) const { return State().Held(button); }

    bool CanVibrate() const;
    /// `amplitude` is 0..1. A new pulse replaces a running one.
    void Vibrate(float amplitude, float seconds) const;

private:
    std::weak_ptr<DeviceRecord> record;
};

}  // namespace engine
