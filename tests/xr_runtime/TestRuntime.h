#pragma once

#include <openxr/openxr.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace xr_runtime {

/// What a test scripts in the OpenXR test runtime and what it can observe there. Everything is in
/// OpenXR's own terms: right-handed, -z forward, poses relative to the floor.
struct TestRuntime {
    struct Hand {
        bool connected = true;
        bool tracked = true;
        XrPosef pose{{0, 0, 0, 1}, {0, 1, -0.3f}};
        XrVector3f velocity{};
        XrVector3f angularVelocity{};
    };
    struct Eye {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  ///< Bottom row first, as OpenGL stores it.
        XrPosef pose{};
    };
    struct Pulse {
        std::string hand;
        float amplitude = 0;
        XrDuration duration = 0;
    };

    bool headsetPlugged = true;
    bool hasStage = true;  ///< Without it only a space at eye level is offered.
    std::string profile = "/interaction_profiles/oculus/touch_controller";
    XrPosef head{{0, 0, 0, 1}, {0, 1.6f, 0}};
    std::array<Hand, 2> hands;
    std::map<std::string, XrVector2f> inputs;  ///< By full path; buttons and analog values use x.
    std::deque<XrSessionState> pendingStates;  ///< Delivered as events, in order.
    bool profileChanged = false;
    bool sessionLost = false;

    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    std::array<Eye, 2> eyes;
    int framesEnded = 0;
    int framesWithPicture = 0;
    int liveInstances = 0;
    std::vector<std::string> boundProfiles;
    std::vector<Pulse> pulses;
    std::vector<std::string> complaints;  ///< One line for each call that broke OpenXR's rules.
};

inline constexpr float eyeDistance = 0.064f;
inline constexpr int refreshRate = 72;

}  // namespace xr_runtime

/// The runtime library's one state. Tests look this up with dlsym.
extern "C" __attribute__((visibility("default"))) xr_runtime::TestRuntime* OrvaneTestRuntime();
