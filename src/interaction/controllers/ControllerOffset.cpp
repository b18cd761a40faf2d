/*
 * Compares a controller's name with known makes and copies the local pose of the matching offset
 * object to the hand anchor. This happens at the start for the device that the hand has by then,
 * and again for a device that connects while the component is enabled. A device for the other
 * hand, or one without a match, leaves the anchor as it was.
 */
#include "interaction/controllers/ControllerOffset.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/xr/Xr.h"

namespace Tavorin {

void ControllerOffset::Describe(Type<ControllerOffset>& type) {
    type.Field("hand", &ControllerOffset::hand);
    type.Field("handAnchor", &ControllerOffset::handAnchor).Required();
    type.Field("picoHandOffset", &ControllerOffset::picoHandOffset);
    type.Field("oculusHandOffset", &ControllerOffset::oculusHandOffset);
    type.Field("waveHandOffset", &ControllerOffset::waveHandOffset);
}

void ControllerOffset::OnEnable() {
    Input::OnDeviceConnected().Subscribe(this, &ControllerOffset::UpdateControllerOffset);
}

void ControllerOffset::OnStart() {
    // A controller that connected before the subscription raises no event here, so it is asked for
    // once.
    UpdateControllerOffset(Xr::Hand(hand == Hand::Left ? HandSide::Left : HandSide::Right));
}

void ControllerOffset::OnDisable() {
    Input::OnDeviceConnected().UnsubscribeAll(this);
}

void ControllerOffset::UpdateControllerOffset(const InputDevice& device) {
    // The event does not tell the hands apart, so without the side in this test a right controller
    // could move the left anchor.
    if (!device.Is(DeviceTraits::HeldInHand | (hand == Hand::Left ? DeviceTraits::Left : DeviceTraits::Right))) {
        Log::Info("ControllerOffset: Device ignored, Wrong characterisctics");
    } else if (const Ref<SceneObject> offset = OffsetFor(device)) {
        handAnchor->SetLocalPose(offset->LocalPose());
    }
}

Ref<SceneObject> ControllerOffset::OffsetFor(const InputDevice& device) const {
    const std::string name = device.Name(), lowered = ToLower(name);
    const auto choose = [&](std::string_view make, Ref<SceneObject> offset) {
        Log::Info("ControllerOffset: Setting {} offsets for device: {}", make, name);
        return offset;
    };
    // An offset that is not set skips its make, and the name goes on to the later tests. The first
    // match wins.
    if (picoHandOffset && Contains(name, "PICO")) return choose("PICO", picoHandOffset);
    if (oculusHandOffset && Contains(name, "Oculus")) return choose("Oculus", oculusHandOffset);
    // These names are compared in lower case, so "VIVE" and "Vive" both match; the two tests above
    // use the name as reported.
    if (waveHandOffset && (Contains(lowered, "wave") || Contains(lowered, "vive") || Contains(lowered, "wvr"))) {
        return choose("Wave/Focus", waveHandOffset);
    }
    Log::Info("ControllerOffset: XR device connected: name '{}' with role '{}'", name, ToText(device.Traits()));
    return nullptr;
}

}  // namespace Tavorin
