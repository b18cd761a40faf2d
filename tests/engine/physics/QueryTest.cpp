/*
 * Asks the physics world about colliders through rays, sphere casts, overlaps and closest points,
 * and compares the answers with hand-worked geometry. The first test puts the same questions to
 * several shapes, so that the kinds of query must agree on one surface point and normal. Others
 * cover filtering, edits made between two queries without a physics step, precision far from a
 * collider's centre, and colliders that take their size from a mesh or have none.
 */
#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

using testing::ElementsAre;

std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
    std::vector<std::string> names;
    for (const auto& collider : colliders) names.push_back(collider->Name());
    return names;
}

TEST(Query, RaysSpheresAndClosestPointsAgreeOnEveryShape) {
    const struct {
        std::string fields;
        Vec3 point, normal;
    } cases[] = {
        {R"("scale": [1, 3, 1], "BoxCollider": {"center": [0, 1, 0]})", {0.2f, 4.5f, 0}, Vec3::up},
        {R"("scale": [1, -2, 1], "SphereCollider": {"radius": 0.5, "center": [0.2, 0, 0]})", {0.2f, 1, 0}, Vec3::up},
        {R"("CapsuleCollider": {"radius": 0.3, "height": 2, "axis": "X"})", {0.2f, 0.3f, 0}, Vec3::up},
        {R"("CapsuleCollider": {"radius": 0.25, "height": 2})", {0.2f, 0.9f, 0}, {0.8f, 0.6f, 0}},
        {fmt::format(R"("scale": [2, 2, -2], "MeshCollider": {{"mesh": {}}})", PhysicsScene::pyramid),
         {0.2f, 1.8f, 0},
         Vec3{1, 1, 0}.Normalized()},
        {fmt::format(R"("scale": 2, "MeshCollider": {{"mesh": {}, "convex": true}})", PhysicsScene::pyramid),
         {0.2f, 1.8f, 0},
         Vec3{1, 1, 0}.Normalized()},
    };
    for (const auto& [fields, point, normal] : cases) {
        SCOPED_TRACE(fields);
        PhysicsScene scene;
        const auto collider = scene.Add("{" + fields + "}")->GetComponent<Collider>();

        const auto ray = Physics::CastRay({{0.2f, 10, 0}, Vec3::down});
        ASSERT_TRUE(ray);
        EXPECT_THAT(ray->point, IsNear(point, 1e-4));
        EXPECT_THAT(ray->normal, IsNear(normal, 1e-4));
        // A limit just short of the surface must miss, so the maximum distance is honoured to a
        // millimetre.
        EXPECT_FALSE(Physics::CastRay({{0.2f, 10, 0}, Vec3::down}, ray->distance - 0.001f));

        // Starting 3 away along the normal, a ball of radius 0.5 touches after travelling 2.5.
        const auto ball = Physics::CastSphere({point + normal * 3, -normal}, 0.5f);
        ASSERT_TRUE(ball);
        EXPECT_NEAR(ball->distance, 2.5, 1e-3);
        EXPECT_THAT(ball->normal, IsNear(normal, 1e-3));

        // The centre is exactly 1 from the surface, so the two radii bracket the true distance by
        // 0.002 on either side.
        EXPECT_THAT(Physics::OverlapSphere(point + normal, 1.002f), ElementsAre(collider));
        EXPECT_THAT(Physics::OverlapSphere(point + normal, 0.998f), ElementsAre());
        // Looking along the normal makes the box's z extent point at the surface. The sizes are
        // half extents: from 0.1 away, 0.104 reaches the collider and 0.096 does not.
        const Pose above{point + normal * 0.1f, Quat::Look(normal)};
        EXPECT_THAT(Physics::OverlapBox(above, {0.1f, 0.1f, 0.104f}), ElementsAre(collider));
        EXPECT_THAT(Physics::OverlapBox(above, {0.1f, 0.1f, 0.096f}), ElementsAre());

        EXPECT_THAT(collider->ClosestPoint(point + normal), IsNear(point, 1e-4));
        collider->SetEnabled(false);
        // A disabled collider still answers for its own shape but is gone from world queries.
        EXPECT_THAT(collider->ClosestPoint(point + normal), IsNear(point, 1e-4));
        EXPECT_FALSE(Physics::CastRay({{0.2f, 10, 0}, Vec3::down}));
    }
}

TEST(Query, FiltersByLayerAndTriggerAndSkipsWhatItStartsIn) {
    PhysicsScene scene;
    scene.Load(R"({"name": "Far", "position": [0, 0, 6], "layer": "Interactable", "BoxCollider": {}},
                  {"name": "Zone", "position": [0, 0, 4], "SphereCollider": {"trigger": true}},
                  {"name": "Hidden", "position": [0, 0, 2], "layer": "Ignore Raycast", "BoxCollider": {}},
                  {"name": "Around", "CapsuleCollider": {}}, {"name": "Box around", "BoxCollider": {}})");
    // A default ray starts at the origin and points along +z, inside the last two colliders of the
    // scene.
    const Ray ray;
    std::vector<Ref<Collider>> all;
    for (const RayHit& hit : Physics::CastRayAll(ray, infinity, LayerMask::all)) all.push_back(hit.collider);
    // Hits come nearest first, and the colliders around the origin are missing because the ray
    // starts in them.
    EXPECT_THAT(Names(all), ElementsAre("Hidden", "Zone", "Far"));
    // By default triggers are hit, whereas the "Ignore Raycast" layer is passed through.
    EXPECT_EQ(Physics::CastRay(ray)->collider->Name(), "Zone");
    EXPECT_EQ(Physics::CastSphere(ray, 0.2f, 9, Physics::DefaultLayers(), Triggers::Ignore)->collider->Name(), "Far");
    EXPECT_EQ(Physics::CastRay(ray, 9, Layer::Named("Interactable"))->collider->Name(), "Far");
    // A ray without a direction hits nothing and raises no error.
    EXPECT_FALSE(Physics::CastRay({{}, Vec3::zero}));
    // A point inside a solid is its own closest point; it is not moved to the surface.
    EXPECT_EQ(Named<Collider>("Box around")->ClosestPoint({0.1f, 0.2f, 0.3f}), (Vec3{0.1f, 0.2f, 0.3f}));
}

TEST(Query, SeesChangesWithinTheFrame) {
    PhysicsScene scene;
    const auto parent = scene.Add(R"({"children": [{"name": "Box", "position": [0, 0, 5], "BoxCollider": {}}]})");
    const auto box = Named<BoxCollider>("Box");
    // A miss becomes -1, which no real hit can return, so one comparison covers hits and misses.
    // No step runs between the edits below, so each query has to pick up the change by itself.
    const auto distance = [] { return Physics::CastRay({}).value_or(RayHit{.distance = -1}).distance; };
    EXPECT_FLOAT_EQ(distance(), 4.5f);
    parent->SetPosition({0, 0, 1});
    EXPECT_FLOAT_EQ(distance(), 5.5f);
    parent->SetLocalScale({1, 1, 2});
    // Scaling the parent moves the box as well as stretching it: its centre is at 1 + 2 * 5 = 11
    // and its half depth is 1, giving 10.
    EXPECT_FLOAT_EQ(distance(), 10);
    box->SetSize({1, 1, 2});
    // The half depth is now 2 * 2 / 2 = 2, so the front face is at 9.
    EXPECT_FLOAT_EQ(distance(), 9);
    box->Owner().SetLayer(Layer::Named("Ignore Raycast"));
    EXPECT_EQ(distance(), -1);
    box->Owner().SetLayer({});
    parent->Destroy();
    // The layer was reset first, so this miss can come only from destroying the parent, which
    // takes the box with it.
    EXPECT_EQ(distance(), -1);
}

TEST(Query, TellsATenthOfADegreeOnALargeRamp) {
    PhysicsScene scene;
    scene.Add(R"({"rotation": [5.1, 30, 0], "BoxCollider": {"size": [200, 0.1, 200]}})");
    // The turn of 30 about y does not change the slope, so the normal leans by exactly 5.1
    // degrees. The hit lies far from the box's centre, where rounding errors weigh most.
    EXPECT_NEAR(Angle(Physics::CastRay({{60, 20, 40}, Vec3{1, -1, 0}.Normalized()})->normal, Vec3::up), 5.1, 0.01);
}

TEST(Collider, WithoutASizeFitsTheMeshAndKeepsThatFit) {
    PhysicsScene scene;
    const auto object = scene.Add(fmt::format(
        R"({{"position": [5, 0, 0], "scale": 2, "MeshRenderer": {{"mesh": {}}},
             "BoxCollider": {{}}, "SphereCollider": {{"radius": 3}}, "MeshCollider": {{}}}})",
        PhysicsScene::pyramid));
    const auto box = object->GetComponent<BoxCollider>();
    // The mesh spans 2 x 1 x 2 with its base at y = 0. Scaled by 2 and moved by 5, that gives
    // centre (5, 1, 0) and size (4, 2, 4).
    EXPECT_THAT(box->WorldBounds().center, IsNear(Vec3{5, 1, 0}, 1e-5));
    EXPECT_THAT(box->WorldBounds().Size(), IsNear(Vec3{4, 2, 4}, 1e-5));
    EXPECT_THAT(object->GetComponent<MeshCollider>()->WorldBounds().Size(), IsNear(Vec3{4, 2, 4}, 1e-4));
    // A given radius switches the fitting off, so the centre is not taken from the mesh.
    EXPECT_EQ(object->GetComponent<SphereCollider>()->Center(), Vec3::zero);
    box->SetSize(Vec3::one);
    // Setting a size later keeps the fitted centre, in local units.
    EXPECT_EQ(box->Center(), (Vec3{0, 0.5f, 0}));
}

TEST(Collider, SurvivesShapesWithNothingInThem) {
    PhysicsScene scene;
    scene.AddFloor();
    // Covers a mesh collider without a mesh, shapes scaled to nothing, and a flat sheet without
    // volume. The simulation must get through them, and the sheet must still fall and land.
    scene.Load(fmt::format(R"({{"MeshCollider": {{}}, "RigidBody": {{}}}},
        {{"position": [3, 1, 0], "scale": 0, "BoxCollider": {{}}, "SphereCollider": {{}}, "RigidBody": {{}}}},
        {{"position": [6, 1, 0], "scale": 0, "MeshCollider": {{"mesh": {0}}}, "RigidBody": {{}}}},
        {{"position": [6, 0, 0], "scale": 0, "MeshCollider": {{"mesh": {0}}}}},
        {{"name": "Sheet", "position": [9, 1, 0], "MeshCollider": {{"mesh": {0}}}, "RigidBody": {{}}}})",
                           PhysicsScene::square));
    scene.Simulate(100);
    EXPECT_NEAR(FindByName("Sheet")->Position().y, 0, 0.01);
}

}  // namespace
}  // namespace engine
