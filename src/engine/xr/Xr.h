#pragma once

#include <array>

#include "engine/core/Context.h"
#include "engine/core/Event.h"
#include "engine/xr/Headset.h"

namespace engine {

/// Starts and stops VR with the `Headset` that the engine was given. While it runs, the head and the controllers are
/// among `Input::Devices`, the main camera draws into both eyes and the window mirrors the left one.
class Xr : public Object {
public:
    /// False, with the reason in the log, if there is no headset to use. Does nothing if VR runs already.
    static bool Start();
    static void Stop();
    static bool IsActive() { return Get().headset != nullptr; }

    /// Of the headset's display in Hz; 0 while unknown.
    static float RefreshRate() { return Get().tracking.refreshRate; }

    // Invalid handles while the device is away.
    static InputDevice Head() { return InputDevice(Get().head); }
    static InputDevice Hand(HandSide side) { return InputDevice(Get().hands[static_cast<std::size_t>(side)]); }

    /// VR has ended without a call of `Stop`: the user left it from the headset's own menu, or the headset failed.
    static Event<>& OnLost() { return Get().lost; }

    /// Raised as a frame in VR begins, once the devices are up to date.
    static Event<>& OnTracked() { return Get().tracked; }

    // For the main loop.
    Xr();
    ~Xr() override;
    /// Whether this frame's picture on the screen is that of an eye.
    bool IsMirrored() const { return mirrored; }
    bool SetsPace() const { return headset && headset->SetsPace(); }

private:
    static Xr& Get() { return Service<Xr>(); }

    void Track();
    void Show();
    void DrawEye(const EyeRequest& eye);
    void UpdateHand(HandSide side);
    void Attempt(const std::function<bool()>& step);

    Headset* headset = nullptr;
    Tracking tracking;
    Shared<DeviceRecord> head;
    std::array<Shared<DeviceRecord>, 2> hands;
    Event<> lost, tracked;
    bool mirrored = false;
};

}  // namespace engine
