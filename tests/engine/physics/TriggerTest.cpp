/*
 * Drives a trigger box and its visitors through small physics scenes and checks which enter, stay
 * and exit events the ContactRecorder components on either side receive. Scenes are described in
 * JSON, and a change to them is reported only by a following Simulate. TakeEvents hands over the
 * enters and exits since the last call, while stays are only counted, so both have to be checked.
 */
#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view zone = R"({"name": "Zone", "BoxCollider": {"trigger": true}, "ContactRecorder": {}})";

TEST(Trigger, EntersStaysAndExitsForEveryKindOfVisitor) {
    // Without a body on either side, a stay comes only with a move.
    for (const auto& [fields, stays] : std::initializer_list<std::pair<const char*, int>>{
             {R"("SphereCollider": {})", 1},
             {R"("SphereCollider": {"trigger": true})", 1},
             {R"("SphereCollider": {"trigger": true}, "RigidBody": {"kinematic": true})", 100},
             {R"("SphereCollider": {}, "RigidBody": {"gravity": false})", 100},
         }) {
        SCOPED_TRACE(fields);
        PhysicsScene scene;
        // The numbers here fit a unit box and a sphere of radius 0.5: they touch below a distance
        // of 1.
        const auto seen = scene.Add(zone)->GetComponent<ContactRecorder>();
        // The bounding boxes overlap here, the shapes do not.
        const auto guest = scene.Add(
            fmt::format(R"({{"name": "Guest", "position": [0.9, 0.9, 0], "ContactRecorder": {{}}, {}}})", fields));
        // The box corner at (0.5, 0.5) is about 0.57 from the sphere's centre, beyond its radius.
        scene.Simulate(3);
        EXPECT_THAT(seen->TakeEvents(), IsEmpty());

        guest->SetPosition({0.9f, 0, 0});
        scene.Simulate(100);  // Long enough for a dynamic body to fall asleep.
        // With a body the step that enters also counts as a stay, hence 100 stays for 100 steps.
        EXPECT_EQ(seen->stays, stays);
        guest->SetPosition({0.8f, 0, 0});
        scene.Simulate();
        EXPECT_EQ(seen->stays, stays + 1);
        guest->SetPosition({1.1f, 0, 0});
        scene.Simulate(3);
        EXPECT_EQ(seen->stays, stays + 1);
        EXPECT_THAT(seen->TakeEvents(), ElementsAre("enter Guest", "exit Guest"));
        EXPECT_THAT(guest->GetComponent<ContactRecorder>()->TakeEvents(), ElementsAre("enter Zone", "exit Zone"));
    }
}

TEST(Trigger, FollowsChangesToEitherCollider) {
    PhysicsScene scene;
    const auto guest = scene.Add(R"({"name": "Guest", "BoxCollider": {}})")->GetComponent<BoxCollider>();
    scene.Simulate();
    const auto seen = scene.Add(zone)->GetComponent<ContactRecorder>();
    // Runs one change and one step, then returns only the events of that step. Each expectation
    // builds on the state the previous one left, so their order matters.
    const auto after = [&](auto change) {
        change();
        scene.Simulate();
        return seen->TakeEvents();
    };
    EXPECT_THAT(after([] {}), ElementsAre("enter Guest"));
    // Becoming a trigger while inside neither ends the contact nor starts a second one.
    EXPECT_THAT(after([&] { guest->SetTrigger(true); }), IsEmpty());
    EXPECT_THAT(after([&] { guest->SetCenter({0, 2, 0}); }), ElementsAre("exit Guest"));
    // Centred at y = 2 and 4 high, the guest reaches down to y = 0, back into the zone.
    EXPECT_THAT(after([&] { guest->SetSize({1, 4, 1}); }), ElementsAre("enter Guest"));
    // Disabling is silent, yet it ends the contact: enabling reports a fresh enter.
    EXPECT_THAT(after([&] { guest->SetEnabled(false); }), IsEmpty());
    EXPECT_THAT(after([&] { guest->SetEnabled(true); }), ElementsAre("enter Guest"));
    EXPECT_THAT(after([&] { Physics::SetLayersCollide({}, {}, false); }), ElementsAre("exit Guest"));
    EXPECT_THAT(after([&] { guest->Owner().SetLayer(Layer::Named("UI")); }), ElementsAre("enter Guest"));
}

TEST(Trigger, ReachesTheBodyOfAChildColliderButNotFromItsOwnParts) {
    PhysicsScene scene;
    scene.Add(zone);
    // Only Tip reaches the zone, since Palm's 1.1 is too far. Palm and Tip overlap but belong to
    // one body, so neither is reported to the other.
    const auto hand = scene.Add(R"({"RigidBody": {"kinematic": true}, "ContactRecorder": {}, "children": [
        {"name": "Palm", "position": [0, 1.1, 0], "SphereCollider": {}},
        {"name": "Tip", "position": [0, 0.9, 0], "SphereCollider": {"trigger": true}, "ContactRecorder": {}}]})");
    scene.Simulate();
    EXPECT_THAT(hand->GetComponent<ContactRecorder>()->TakeEvents(), ElementsAre("enter Zone"));
    EXPECT_THAT(Named<ContactRecorder>("Tip")->TakeEvents(), ElementsAre("enter Zone"));

    // Without its parent Palm is no longer part of the hand, and the overlap that was there all
    // along becomes an enter.
    FindByName("Palm")->SetParent({});
    scene.Simulate();
    EXPECT_THAT(Named<ContactRecorder>("Tip")->TakeEvents(), ElementsAre("enter Palm"));
}

TEST(Trigger, StaysReachAListenerAddedAfterNobodyTookThem) {
    PhysicsScene scene;
    const auto quiet = scene.Add(R"({"name": "Quiet", "BoxCollider": {"trigger": true}})");
    const auto guest = scene.Add(R"({"name": "Guest", "BoxCollider": {}, "RigidBody": {"kinematic": true}})");
    scene.Simulate(3);
    const auto onZone = quiet->AddComponent<ContactRecorder>();
    scene.Simulate(3);
    // Only the steps since the recorder was added count; the three before it are not made up for.
    EXPECT_EQ(onZone->stays, 3);
    // On the body's object, while the zone's object still takes them.
    const auto onGuest = guest->AddComponent<ContactRecorder>();
    onZone->Remove();
    scene.Simulate(3);
    EXPECT_EQ(onGuest->stays, 3);
}

TEST(Trigger, AListenerMayDestroyWhatIsStillToBeReported) {
    PhysicsScene scene;
    const auto seen = scene.Add(zone)->GetComponent<ContactRecorder>();
    scene.Load(
        R"({"name": "First", "BoxCollider": {}, "RigidBody": {}}, {"name": "Second", "BoxCollider": {}, "RigidBody": {}})");
    // Both bodies enter in the same step. Once the callback has destroyed them, a query from
    // inside it must already find the zone alone, and neither Second's enter nor a stay for First
    // may follow.
    seen->onEnter = [](Collider& first) {
        FindByName("Second")->Destroy();
        first.Owner().Destroy();
        EXPECT_EQ(Physics::OverlapSphere({}, 1).size(), 1u);
    };
    scene.Simulate(3);
    EXPECT_THAT(seen->TakeEvents(), ElementsAre("enter First"));
    EXPECT_EQ(seen->stays, 0);
}

}  // namespace
}  // namespace engine
