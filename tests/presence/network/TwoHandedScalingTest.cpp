/*
 * Drives two simulated hands to check when a held item changes size and by how much. The fixture
 * adds the networked presence types to the bare-hands set-up and passes one item from the right
 * hand to the left. From then on only the right hand moves, so its offset from `here` is the
 * distance between the hands.
 */
#include "interaction/BareHands.h"
#include "interaction/grab/Grabbable.h"
#include "presence/network/Register.h"
#include "presence/network/scaling/VRScalable.h"

namespace Tavorin {
namespace {

void RegisterScaling(Registry& registry) {
    RegisterUpToInteraction(registry);
    Orvane::RegisterNetworkPresence(registry);
}

class TwoHandedScaling : public BareHands {
protected:
    TwoHandedScaling() : BareHands(RegisterScaling) {}

    /// The right hand holds the item by its trigger and the left hand takes it over with its grip.
    Grabbable& HandOver() {
        auto& item = AddItem<Grabbable>(R"("Grabbable": {}, "VRScalable": {})");
        MoveHand(right, here);
        Wait(0.15);
        Hold(right, DeviceButton::Trigger);
        MoveHand(left, here);
        Wait(0.15);
        Hold(left, DeviceButton::Grip);
        EXPECT_EQ(HandOf(*this, left).grabbedBaseGrabbable, &item);
        return item;
    }

    float Scale(const Grabbable& item) const { return item.Owner().LocalScale().x; }
};

TEST_F(TwoHandedScaling, TheSquaredRatioOfHandDistancesScalesTheItemOnceItLeavesTheDeadZone) {
    Grabbable& item = HandOver();
    // The ratio is taken against 0.1: (0.2 / 0.1)² = 4 and (0.05 / 0.1)² = 0.25. The order of the
    // rows matters, as 0.04 changes nothing before scaling has begun, while the similar 0.05
    // shrinks the item afterwards.
    const std::pair<float, float> distanceAndScale[]{{0.04f, 1}, {0.1f, 1}, {0.2f, 4}, {0.05f, 0.25f}};
    for (const auto [distance, scale] : distanceAndScale) {
        MoveHand(right, here + Vec3::right * distance, 0);
        Step(3);
        EXPECT_NEAR(Scale(item), scale, 0.01) << distance;
    }
    // With the trigger released, a distance of 0.3 must leave 0.25 standing; were the hand still
    // counted, the scale would become 9.
    Release(right, DeviceButton::Trigger);
    Step(2);
    MoveHand(right, here + Vec3::right * 0.3f, 0);
    Step(3);
    EXPECT_NEAR(Scale(item), 0.25f, 0.01);
}

TEST_F(TwoHandedScaling, OneHandAloneNeverScales) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": {}, "VRScalable": {})");
    TakeByHand(*this, here);
    MoveHand(left, here);
    MoveHand(left, here + Vec3::left * 0.3f);
    MoveHand(right, here + Vec3::right * 0.3f);
    EXPECT_EQ(Scale(item), 1);
    EXPECT_FALSE(item.GetComponent<VRScalable>()->oldController);
}

}  // namespace
}  // namespace Tavorin
