/*
 * One user clicks a shared box that another has authority over, and the test follows it up into
 * the air and down to rest, expecting the same end position on both peers and on a third that
 * joins afterwards.
 */
#include "engine/net/NetworkObject.h"
#include "support/app/TestUser.h"

namespace support {
namespace {

using namespace engine;

Ref<NetworkObject> BoxOf(TestUser& user) {
    // FindByName takes no user, so the user must be made current first.
    user.Use();
    return FindByName("Teal box")->GetComponent<NetworkObject>();
}

TEST(SharedBoxes, ABoxTossedByOneUserLandsInTheSamePlaceForAll) {
    TestUser ann({.scene = "scenes/shared-boxes"});
    TestUser bob({.scene = "scenes/shared-boxes", .stage = ann.options.stage});
    bob.Wait(1);
    ASSERT_TRUE(BoxOf(ann)->HasStateAuthority());
    const Vec3 start = BoxOf(bob)->Owner().Position();

    bob.ClickAt(start);
    bob.Wait(0.4);
    EXPECT_GT(BoxOf(ann)->Owner().Position().y, start.y + 0.3f);
    bob.Wait(5);

    TestUser late({.scene = "scenes/shared-boxes", .stage = ann.options.stage});
    late.Wait(0.5);
    const Vec3 end = BoxOf(bob)->Owner().Position();
    EXPECT_GT(Distance(start, end), 0.5f);
    for (TestUser* user : {&ann, &late}) EXPECT_THAT(BoxOf(*user)->Owner().Position(), IsNear(end, 0.002));
}

}  // namespace
}  // namespace support
