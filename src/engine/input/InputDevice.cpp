/*
 * Keeps the button bits of a tracked device in step with its analogue values, and reads devices
 * through weak handles. A source owns the `DeviceRecord` and writes its state; an `InputDevice`
 * looks the record up on each call and falls back to empty values once it has expired.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>

namespace engine {
namespace {

bool CountsAsHeld(float value, bool wasHeld) {
    // A value of 0.45 keeps a held button held but does not press a released one.
    return value >= (wasHeld ? 0.4f : 0.5f);
}

}  // namespace

std::string ToText(DeviceTraits traits) {
    using enum DeviceTraits;
    constexpr std::pair<DeviceTraits, const char*> names[] = {{HeadMounted, "HeadMounted"},
                                                              {HeldInHand, "HeldInHand"},
                                                              {TrackedDevice, "TrackedDevice"},
                                                              {Controller, "Controller"},
                                                              {Left, "Left"},
                                                              {Right, "Right"}};
    std::string text;
    // A trait is listed when adding its bits changes nothing; bits without a name here are left
    // out.
    for (const auto& [trait, name] : names)
        if ((traits | trait) == traits) text.append(text.empty() ? "" : ", ").append(name);
    return text.empty() ? "None" : text;
}

void DeviceState::Set(DeviceButton button, bool held) {
    // The enumerator's number is its bit, so the order of `DeviceButton` fixes the layout of
    // `buttons`.
    const uint32_t bit = 1u << static_cast<int>(button);
    buttons = held ? buttons | bit : buttons & ~bit;
}

void DeviceState::SetTrigger(float value) {
    trigger = value;
    // `Held` is asked before `Set` overwrites the bit, so the previous state picks the threshold.
    Set(DeviceButton::Trigger, CountsAsHeld(value, Held(DeviceButton::Trigger)));
}

void DeviceState::SetGrip(float value) {
    grip = value;
    Set(DeviceButton::Grip, CountsAsHeld(value, Held(DeviceButton::Grip)));
}

std::string InputDevice::Name() const {
    return IsValid() ? record.lock()->name : std::string();
}
DeviceTraits InputDevice::Traits() const {
    return IsValid() ? record.lock()->traits : DeviceTraits::None;
}
DeviceState InputDevice::State() const {
    return IsValid() ? record.lock()->state : DeviceState{};
}
bool InputDevice::CanVibrate() const {
    return IsValid() && record.lock()->vibrate;
}

void InputDevice::Vibrate(float amplitude, float seconds) const {
    if (CanVibrate() && seconds > 0) record.lock()->vibrate(std::clamp(amplitude, 0.0f, 1.0f), seconds);
}

}  // namespace engine
