#pragma once

#include <vector>

#include "engine/xr/Headset.h"

namespace engine {

/// A headset that is wherever it is put. Changes show from the next frame on. Poses are relative to the floor of the
/// play area, and velocities follow from how they change.
class SimulatedHeadset : public Headset {
public:
    struct Pulse {
        HandSide side;
        float amplitude, seconds;

        bool operator==(const Pulse&) const = default;
    };
    struct Controller : DeviceState {
        bool connected = true;
        std::string name = "Simulated Controller";
    };

    Controller& Hand(HandSide side) { return side == HandSide::Left ? left : right; }

    void Start() override;
    void Stop() override {}
    std::string Name() const override { return "Simulated Headset"; }
    bool Track(Tracking& tracking) override;
    /// It has no display of its own: the window shows the view from between the eyes.
    void Show(const DrawEye&) override {}
    bool SetsPace() const override { return false; }
    void Vibrate(HandSide side, float amplitude, float seconds) override {
        pulses.push_back({side, amplitude, seconds});
    }

    bool pluggedIn = true;   ///< Otherwise VR does not start, or ends.
    float refreshRate = 72;  ///< Hz.
    DeviceState head{.tracked = true, .pose = {{0, 1.65f, 0}}};
    Controller left{{.tracked = true, .pose = {{-0.2f, 1.1f, 0.3f}}}};
    Controller right{{.tracked = true, .pose = {{0.2f, 1.1f, 0.3f}}}};
    std::vector<Pulse> pulses;  ///< All that were asked for.
};

}  // namespace engine
