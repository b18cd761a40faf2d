#pragma once

#include <string_view>

#include "engine/xr/SimulatedHeadset.h"

namespace engine {

/// The simulated headset under mouse and keyboard, for a machine that has no real one.
class SteeredHeadset final : public SimulatedHeadset {
public:
    static constexpr std::string_view controls =
        "  right mouse button   look around\n"
        "  W A S D, R V         walk in the play area, rise and duck\n"
        "  mouse                point with the right hand; with Shift held, the left one\n"
        "  wheel                how far away the hand points; at arm's length it reaches out\n"
        "  left mouse button    trigger\n"
        "  Space                grip\n"
        "  arrow keys           thumbstick\n"
        "  1 2 3 4              first button, second button, menu, thumbstick pressed";

    void Start() override;
    bool Track(Tracking& tracking) override;
    void Vibrate(HandSide, float, float) override {}

private:
    void SteerHead();
    void SteerHand(HandSide side, bool chosen);
    Pose Pointing(Vec3 rest) const;

    float pitch = 0, yaw = 0;
    float distance = 1.25f;
};

}  // namespace engine
