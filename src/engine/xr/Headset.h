#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/input/InputDevice.h"

namespace engine {

enum class HandSide { Left, Right };

/// What a headset reports for one frame. Poses are relative to the floor of the play area.
struct Tracking {
    struct Controller {
        std::string name;
        DeviceState state;
    };

    DeviceState head;
    std::array<std::optional<Controller>, 2> hands;  ///< By HandSide; empty while that controller is off.
    float refreshRate = 0;                           ///< Hz, or 0 while unknown.
};

/// One picture that a headset asks for.
struct EyeRequest {
    HandSide side = HandSide::Left;
    Pose fromHead;
    float left = -1, right = 1, bottom = -1, top = 1;  ///< Tangents of the view's edges.
    unsigned texture = 0;                              ///< OpenGL name of an sRGB texture to draw into.
    int width = 0;                                     ///< Pixels.
    int height = 0;                                    ///< Pixels.
};

/// A head-mounted display with its hand controllers: OpenXR, or a simulated one. Features use `Xr`.
/// Every call may throw an `Error`, after which the headset is only stopped.
class Headset {
public:
    using DrawEye = std::function<void(const EyeRequest&)>;

    virtual ~Headset() = default;

    /// Throws with the reason when there is no headset to use.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// Known once started.
    virtual std::string Name() const = 0;

    /// Opens a frame, waiting for the display if it sets the pace. False once the user has left VR.
    virtual bool Track(Tracking& tracking) = 0;
    /// Closes the frame, asking for each eye's picture if the display wants one.
    virtual void Show(const DrawEye& draw) = 0;
    /// Whether `Track` waits for the display, so that nothing else should.
    virtual bool SetsPace() const = 0;

    virtual void Vibrate(HandSide side, float amplitude, float seconds) = 0;
};

}  // namespace engine
