/*
 * Walks a character through small scenes and checks where it ends up, what it touches and what it
 * reports. A scene is built from JSON text, a walker is added at the origin, and Move calls carry
 * it along, returning whether it met something below, above or at the sides. Positions refer to
 * the walker's feet, so standing on a floor at height 0 reads as y = 0.
 */
#include "engine/physics/CharacterController.h"

#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

// The child sphere spans z 0.3 to 0.5, just ahead of the walker's own 0.3 reach. Walks end at the
// distances expected below only if the controller ignores colliders among its own children.
Ref<CharacterController> AddWalker(PhysicsScene& scene) {
    return scene
        .Add(R"({"name": "Walker", "CharacterController": {}, "children": [
        {"position": [0, 1, 0.4], "SphereCollider": {"radius": 0.1}}]})")
        ->GetComponent<CharacterController>();
}

TEST(CharacterController, ClimbsWhatItShouldAndNothingMore) {
    const auto step = [](float height) {
        return fmt::format(R"({{"position": [0, {}, 6], "BoxCollider": {{"size": [10, {}, 10]}}}})", height / 2,
                           height);
    };
    // A negative turn about x lifts the far side, so the walker meets a slope rising ahead of it.
    const auto ramp = [](float degrees) {
        return fmt::format(
            R"({{"position": [0, 0, 1], "rotation": [{}, 0, 0], "scale": 10, "MeshCollider": {{"mesh": {}}}}})",
            -degrees, PhysicsScene::square);
    };
    // Underside at 1.9: enough headroom on the floor, but on a 0.2 step only 1.7 remains for a
    // walker 1.8 tall. The leading comma appends the box to the step's JSON in the same Load.
    const std::string lintel = R"(, {"position": [0, 2.4, 6], "BoxCollider": {"size": [10, 1, 10]}})";
    const std::pair<std::string, bool> cases[] = {
        {step(0.03f), true},          {step(0.28f), true}, {step(0.35f), false}, {step(2), false},
        {step(0.2f) + lintel, false}, {ramp(10), true},    {ramp(40), true},     {ramp(55), false},
    };
    for (const auto& [obstacle, passes] : cases) {
        // The same result is required from about 400 tiny moves and from 27 long ones, so climbing
        // must not depend on the stride.
        for (const float stride : {0.01f, 0.15f}) {
            SCOPED_TRACE(fmt::format("{} in strides of {}", obstacle, stride));
            PhysicsScene scene;
            scene.AddFloor();
            scene.Load(obstacle);
            const auto walker = AddWalker(scene);
            // The constant downward part keeps the walker pressed to the ground; losing it in any
            // single move ends the test.
            for (float walked = 0; walked < 4; walked += stride) ASSERT_TRUE(walker->Move({0, -0.2f, stride}).below);
            const Vec3 end = walker->Owner().Position();
            EXPECT_NEAR(end.x, 0, 0.01);
            // Steps begin at z = 1 and the walk covers about 4, so 2.5 separates walkers that got
            // over from those held at the front.
            EXPECT_EQ(end.z > 2.5f, passes) << end.z;
            EXPECT_EQ(walker->Contacts().sides, !passes);
            // A blocked walker must not have crept up the obstacle either.
            if (!passes) EXPECT_LT(end.y, 0.11);
        }
    }
}

TEST(CharacterController, StandsOnTheFloorSlidesAlongWallsAndStopsInCorners) {
    PhysicsScene scene;
    // Eight separate tiles put seams under the path, which must not catch the walker.
    for (int tile = 0; tile < 8; ++tile) {
        scene.Add(fmt::format(R"({{"position": [{}, -0.5, 0], "BoxCollider": {{"size": [1, 1, 8]}}}})", tile));
    }
    scene.Load(R"({"position": [0, 0, 1.5], "BoxCollider": {"size": [20, 9, 1]}},
                  {"position": [6.5, 0, 0], "BoxCollider": {"size": [1, 9, 20]}},
                  {"position": [0, 2.5, 0], "BoxCollider": {"size": [20, 1, 20]}})");
    const auto walker = AddWalker(scene);
    for (int i = 0; i < 100; ++i) walker->Move({0.04f, -0.2f, 0.04f});
    // 100 moves of 0.04 give x = 4, while z stops at 0.7: the wall's face is at 1 and the walker's
    // radius is 0.3.
    EXPECT_THAT(walker->Owner().Position(), IsNear(Vec3{4, 0, 0.7f}, 0.005));
    for (int i = 0; i < 100; ++i) walker->Move({0.04f, -0.2f, 0.04f});
    EXPECT_THAT(walker->Owner().Position(), IsNear(Vec3{5.7f, 0, 0.7f}, 0.005));
    // The ceiling's underside is at 2, so a walker 1.8 tall rises by 0.2. Comparing the whole
    // result also demands that below and sides are unset.
    EXPECT_EQ(walker->Move({0, 5, 0}), (MoveContacts{.above = true}));
    EXPECT_NEAR(walker->Owner().Position().y, 0.2, 0.005);
    EXPECT_FALSE(walker->Move({0, -0.1f, 0}).below);
}

TEST(CharacterController, WorksItselfOutOfWhatItIsPutInto) {
    for (const float depth : {0.1f, 0.45f}) {
        PhysicsScene scene;
        scene.AddFloor();
        const auto walker = AddWalker(scene);
        walker->Owner().SetPosition({0, -depth, 0});
        // A single move must undo the whole overlap, even though it asks to go further down.
        walker->Move({0, -0.1f, 0});
        EXPECT_THAT(walker->Owner().Position(), IsNear(Vec3::zero, 0.005)) << depth;
    }
}

TEST(CharacterController, EntersTriggersAndReportsWhatItBumpsInto) {
    PhysicsScene scene;
    scene.Load(
        R"({"name": "Zone", "position": [0, 0.3, 2], "BoxCollider": {"size": [1, 0.2, 1], "trigger": true}, "ContactRecorder": {}},
                  {"name": "Crate", "position": [0, 1, 3], "BoxCollider": {}, "RigidBody": {"gravity": false}})");
    const auto walker = AddWalker(scene);
    std::vector<std::string> bumped;
    walker->OnHit.Subscribe(walker.Get(), [&](const CharacterHit& hit) { bumped.push_back(hit.collider->Name()); });
    scene.Simulate();
    // The crate's face is at z = 2.5, so the walker stops at 2.2, inside the trigger. Velocity
    // must reflect the distance covered, not the 9 asked for.
    walker->Move({0, 0, 9});
    EXPECT_NEAR(walker->Velocity().z, 2.2 / Time::Delta(), 0.5);
    scene.Simulate();
    // The trigger is passed without counting as a hit; it shows up in the recorder's events after
    // the next simulated step.
    EXPECT_THAT(bumped, testing::ElementsAre("Crate"));
    EXPECT_THAT(Named<ContactRecorder>("Zone")->TakeEvents(), testing::ElementsAre("enter Walker"));
}

}  // namespace
}  // namespace engine
