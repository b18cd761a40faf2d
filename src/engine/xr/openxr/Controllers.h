#pragma once

#include "engine/xr/Headset.h"
#include "engine/xr/openxr/Instance.h"
#include "engine/xr/openxr/Profiles.h"

namespace engine::openxr {

/// Both hand controllers of a session. Its handles end with the session and the instance.
class Controllers {
public:
    Controllers(const Instance& instance, XrSession session);

    /// Asks anew which controller is in each hand.
    void Identify();
    void Read(XrSpace floor, XrTime time, Tracking& tracking) const;
    void Vibrate(HandSide side, float amplitude, float seconds) const;

private:
    struct Hand {
        XrPath path = XR_NULL_PATH;
        XrSpace grip = XR_NULL_HANDLE;
        XrSpace aim = XR_NULL_HANDLE;
        const Profile* profile = nullptr;
    };

    void CreateActions();
    void Suggest(const Profile& profile) const;
    XrSpace CreateSpace(Control pose, const Hand& hand) const;
    XrPath PathOf(const Profile& profile) const;
    XrAction ActionOf(Control control) const { return actions[static_cast<size_t>(control)]; }
    void ReadControls(const Hand& hand, DeviceState& state) const;

    const Instance& instance;
    XrSession session;
    XrActionSet set = XR_NULL_HANDLE;
    std::array<XrAction, static_cast<size_t>(Control::Count)> actions{};
    std::array<Hand, 2> hands;
};

}  // namespace engine::openxr
