#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/math/Geometry.h"
#include "engine/scene/SceneObject.h"
#include "engine/xr/SimulatedHeadset.h"

namespace engine {

/// How far along a ray from the eyes the first thing lies that a pointer would meet, if any. The floor that knows
/// what pointers meet provides it, so that the steered hand's ray lands right under the mouse at any distance.
struct PointedDistance {
    std::function<std::optional<float>(const Ray& fromEyes)> along;
};

/// Whether the keys go to a text field now, so that they write and do not walk. The floor that knows the fields
/// provides it.
struct TypingFocus {
    std::function<bool()> typing;
};

/// Where the working point of what a hand holds lies (a tool's tip or jaws, a wire's bare end), in that hand's own
/// space, if it holds something that has one. The floor that knows grabbing provides it, so that a gripping steered
/// hand brings that point, not its palm, to a small thing under the mouse, such as a wire: the mouse alone gives no
/// depth, and a cut or a crimp must land within a centimetre or two.
struct HeldWorkingPoint {
    std::function<std::optional<Vec3>(HandSide side)> of;
    /// Whether that hand holds the body of this object, which the hand's aim then looks past.
    std::function<bool(HandSide side, const SceneObject& body)> holds;
};

/// The simulated headset under mouse and keyboard, for a machine that has no real one.
class SteeredHeadset final : public SimulatedHeadset {
public:
    static constexpr std::string_view controls =
        "  right mouse button   look around\n"
        "  W A S D, R V         walk in the play area, rise and duck\n"
        "  mouse                point with the right hand; with Shift held, the left one\n"
        "  wheel                reach out with the hand, to touch what is under the pointer within 1.5 m\n"
        "  left mouse button    trigger\n"
        "  Space                grip; a held tool brings its tip to a wire or a wire's end under the pointer\n"
        "  arrow keys           thumbstick\n"
        "  1 2 3 4              first button, second button, menu, thumbstick pressed";

    void Start() override;
    bool Track(Tracking& tracking) override;
    void Vibrate(HandSide, float, float) override {}

private:
    void SteerHead();
    void SteerHand(HandSide side, bool chosen);
    Pose Pointing(HandSide side, Vec3 rest);
    void TellIfOutOfReach(std::optional<float> away);

    float pitch = 0, yaw = 0;  ///< Degrees.
    /// How far away the hand points while nothing is under the mouse; the wheel brings the hand out to it.
    float distance = 1.25f;
    bool outOfReach = false;
    /// Seconds for which the grip has been held.
    float gripHeldFor = 0;
    /// Seconds since the grip was let go, and how far the hand was drawn back then (negative metres of press).
    float letGoFor = 1, liftAtLetGo = 0;
};

}  // namespace engine
