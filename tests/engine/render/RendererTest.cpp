/*
 * Checks the renderers and what they build on: batches of materials, visibility, mesh lists,
 * texture settings, camera projections, skinning, lines, trails, sprites and particles. Some tests
 * look at the finished picture through Stage, others ask the DrawList, the bounds or a pick
 * directly and need no pixels. Expected points and counts follow from the sizes given in each
 * scene, with the camera 2 m before the origin. Where a state depends on an earlier frame or on
 * time, the order of drawing, Step and Run is part of what is tested.
 */
#include "engine/render/frame/DrawList.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

using testing::ElementsAre;

TEST(Renderer, OwnMaterialsAreCopiedOnceAndStillBatch) {
    Stage stage;
    stage.AddFile("paint.jsonc", R"({"type": "Material", "color": "#f00", "roughness": 0.2})");
    const auto plain = stage.Place("cube", R"("paint")"), tinted = stage.Place("cube", R"("paint")");
    stage.Place("cube", R"({"from": "paint", "color": "#0f0"})");
    // Behind the camera: it belongs to the batch but must not be among the visible.
    stage.Place("cube", R"("paint")", R"("position": [0, 0, -9])");
    // The first call makes the copy, and later calls return the same one, so the plain cube keeps
    // the red of the file.
    const Shared<Material> own = tinted->OwnMaterial();
    own->SetColor(Color::blue);
    EXPECT_EQ(own->name, "paint (Instance)");
    EXPECT_EQ(tinted->OwnMaterial(), own);
    EXPECT_EQ(plain->SharedMaterial()->GetColor(), Color::red);
    // Three different colours and still one batch, with three of its four cubes in view.
    EXPECT_THAT(stage.graphics.Prepare(*stage.camera).opaque, ElementsAre(testing::Field(&Batch::visibleCount, 3)));

    // Colour, emission, metal and roughness travel with each copy; other values split the batch for colour, but not
    // for the passes that write only depth.
    own->SetFloat(property::roughness, 1);
    own->SetFloat(property::metallic, 1);
    EXPECT_EQ(stage.graphics.Prepare(*stage.camera).opaque.size(), 1);
    // One value that does not travel with the copies: colour needs a second batch, while depth
    // alone does not depend on it and keeps all four together.
    own->SetFloat(property::normalScale, 2);
    const DrawList& split = stage.graphics.Prepare(*stage.camera);
    EXPECT_EQ(split.opaque.size(), 2);
    EXPECT_THAT(split.depthOnly, ElementsAre(testing::Field(&Batch::count, 4)));
    // A cutout leaves holes in the depth as well, so now the depth passes have to be split too.
    own->SetBlend(Material::Blend::Cutout);
    EXPECT_EQ(stage.graphics.Prepare(*stage.camera).depthOnly.size(), 2);
}

TEST(Renderer, ManyKindsStayApartInTheirBatches) {
    Stage stage;
    // Each value occurs twice, 200 quads apart, so equal materials must be brought together from
    // far apart without mixing in the others.
    for (int i = 0; i < 400; ++i) stage.Place("quad", "{}")->OwnMaterial()->SetFloat("kind", i % 200);
    const auto& batches = stage.graphics.Prepare(*stage.camera).opaque;
    EXPECT_EQ(batches.size(), 200);
    EXPECT_THAT(batches, testing::Each(testing::Field(&Batch::count, 2)));
}

// Writes down each change of visibility as one sign, so a test sees both number and order. Its
// object must already have a renderer, because OnCreate asks that one to report.
struct Watcher : Component {
    void OnCreate() override { GetComponent<Renderer>()->WatchVisibility(); }
    void OnBecameVisible() override { seen += '+'; }
    void OnBecameInvisible() override { seen += '-'; }

    std::string seen;
};

TEST(Renderer, VisibilityIsReportedWithoutADevice) {
    Stage stage;
    stage.graphics.SetDevice(nullptr);
    const auto cube = stage.Place("cube", "{}");
    const auto watcher = cube->Owner().AddComponent<Watcher>();
    // Each step starts from the state the last one left. At x = 1.6 the cube's far left edge is at
    // 1.1, and 2.5 m from the camera the view reaches 1.25; at x = 2 the edge is at 1.5 and out of
    // view.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[] {}, "+"},
        {[&] { cube->Owner().SetPosition({1.6f, 0, 0}); }, ""},  // Only its far edge is in view.
        {[&] { cube->Owner().SetPosition({2, 0, 0}); }, "-"},
        {[&] { stage.camera->Owner().LookAt({2, 0, 0}); }, "+"},
        {[&] { cube->SetEnabled(false); }, "-"},
        {[&] { cube->SetEnabled(true); }, "+"},
        {[&] { stage.camera->cullingMask = Layer::Named("UI"); }, "-"},
    };
    for (const auto& [change, expected] : steps) {
        change();
        stage.Step(2);
        // Emptied at each step, so a report that comes late or twice fails at its own step.
        EXPECT_EQ(std::exchange(watcher->seen, {}), expected);
    }
}

TEST(Mesh, ListsThatDoNotFitAreRefusedAndDrawNothing) {
    Stage stage;
    // The quad has 4 vertices and 6 indices. In turn: an index past the last vertex, a triangle of
    // two corners, a vertex without uv, a part from 3 that would end at 9, and joints without any
    // bind matrix.
    const std::function<void(Mesh&)> faults[] = {
        [](Mesh& mesh) { mesh.indices.back() = 4; },
        [](Mesh& mesh) { mesh.indices.pop_back(); },
        [](Mesh& mesh) { mesh.uvs.pop_back(); },
        [](Mesh& mesh) { mesh.parts = {{3, 6}}; },
        [](Mesh& mesh) { mesh.joints.resize(4), mesh.weights.resize(4); },
    };
    for (const auto& fault : faults) {
        // The fault goes into a copy, since the loaded quad is shared with others.
        const auto mesh = LoadAsset<Mesh>("quad")->Copy();
        fault(*mesh);
        EXPECT_THROW(mesh->Commit(), Error);
        // A refused mesh keeps no parts to draw, so its bad lists are never used.
        EXPECT_TRUE(mesh->DrawnParts().empty());
    }
}

TEST(Texture, StartsFromAnImageFile) {
    Stage stage;
    stage.AddFile("bumps.png", EncodePng(Image(4, 2)));
    const auto texture =
        stage.Place("quad", R"({"texture": {"from": "bumps.png", "srgb": false}})")->SharedMaterial()->GetTexture();
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_FALSE(texture->GetSampling().srgb);
    // The file loaded by itself keeps its own settings; the description above made a separate
    // texture.
    EXPECT_TRUE(LoadAsset<Texture>("bumps.png")->GetSampling().srgb);
}

TEST(Camera, PointsAndRaysAgreeInBothProjections) {
    Stage stage;
    stage.graphics.SetScreenSize(200, 100);
    Camera& camera = *stage.camera;
    // At 2 m the view is 1 m high and, with twice the width, 2 m wide to each side, so this is the
    // lower right corner. The depth of 2 is measured along the view, not along the slanted ray,
    // which is 3 long.
    EXPECT_THAT(camera.WorldToScreen({2, -1, 0}), IsNear(Vec3{200, 0, 2}, 0.01));
    camera.Owner().SetEulerAngles({20, 70, 10});
    // A width of 0 flattens the camera's object but must not flatten what it sees.
    camera.Owner().SetLocalScale({0, 1, 1});
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        const Vec3 point = camera.ScreenPointToRay({30, 80}).PointAt(5);
        const Vec3 screen = camera.WorldToScreen(point);
        // Depth is left out, as for a slanted ray it is less than the 5 travelled along it.
        EXPECT_THAT(screen.WithZ(0), IsNear(Vec3{30, 80, 0}, 0.01));
        EXPECT_THAT(camera.ScreenToWorld(screen), IsNear(point, 0.001));
    }
}

// The stage's square picture sees x and y from -1 to 1 at the origin, 2 m ahead of the camera.
TEST(Camera, APictureNarrowerThanTheLeastAspectKeepsItsWidth) {
    struct Case {
        float minAspect;
        Vec3 point;
        Vec2 expected;
    };
    // The picture's own aspect is 1, so only a least aspect of 2 changes anything: the view then
    // reaches 2 to each side and, being square, 2 up and down. Height 1 lands at 0.5 + 1 / 4 =
    // 0.75.
    for (const Case c : {Case{0, {1, 1, 0}, {1, 1}}, Case{1, {1, 1, 0}, {1, 1}}, Case{0.5f, {1, 1, 0}, {1, 1}},
                         Case{2, {2, 1, 0}, {1, 0.75f}}, Case{2, {0, -2, 0}, {0.5f, 0}}}) {
        Stage stage;
        stage.camera->minAspect = c.minAspect;
        const Vec3 seen = stage.camera->WorldToViewport(c.point);
        EXPECT_NEAR(seen.x, c.expected.x, 1e-4f) << c.minAspect;
        EXPECT_NEAR(seen.y, c.expected.y, 1e-4f) << c.minAspect;
        // The way back must use the same widened view, or picking would miss what is shown.
        const Ray ray = stage.camera->ViewportPointToRay(c.expected);
        EXPECT_LT(Distance(ray.PointAt((c.point - ray.origin).Length()), c.point), 1e-3f) << "the ray agrees";
    }
}

TEST(SkinnedMeshRenderer, BonesAndBlendShapesMoveThePictureAndTheBounds) {
    Stage stage;
    const auto mesh = LoadAsset<Mesh>("quad")->Copy();
    // All four corners follow joint 1 alone, which is the object Bone.
    mesh->joints.assign(4, {1, 0, 0, 0});
    mesh->weights.assign(4, {1, 0, 0, 0});
    // The second matrix takes away the 5 m at which Bone starts. With Bone at 50 - 49.4 = 0.6, the
    // quad appears around (0.6, 0, 0), far from its own object at x = 50.
    mesh->inverseBindMatrices = {Mat4(), Mat4::Compose({0, -5, 0}, {})};
    mesh->blendShapes = {{"Rise", std::vector(4, Vec3::up)}};
    mesh->Commit();
    const auto skin = stage
                          .Add(R"({"position": [50, 0, 0], "children": [{"name": "Bone", "position": [-49.4, 5, 0]}],
        "SkinnedMeshRenderer": {"bones": [null, "Bone"], "material": {"shader": "Unlit"}}})")
                          ->GetComponent<SkinnedMeshRenderer>();
    skin->mesh = mesh;
    EXPECT_THAT(stage.At({0.6f, -0.3f, 0}), IsColor("#fff"));
    EXPECT_THAT(stage.At({}), IsColor("#000"));

    // Half of a 1 m rise puts the quad between y = 0 and 1, so the point at -0.3 falls out of it.
    skin->SetBlendShapeWeight(mesh->FindBlendShape("Rise"), 0.5f);
    // An unknown shape is ignored and leaves the result as it was.
    skin->SetBlendShapeWeight(mesh->FindBlendShape("Missing"), 1);
    EXPECT_THAT(stage.At({0.6f, -0.3f, 0}), IsColor("#000"));
    EXPECT_THAT(skin->WorldBounds().center, IsNear(Vec3{0.6f, 0.5f, 0}, 0.001));
    // Bones and shapes belong to the renderer; the shared mesh keeps its bounds.
    EXPECT_EQ(mesh->LocalBounds().center, Vec3::zero);
    SceneObject& bone = *FindByName("Bone");
    bone.SetLocalPosition({-49.4f, 6, 0});
    EXPECT_THAT(skin->WorldBounds().center, IsNear(Vec3{0.6f, 1.5f, 0}, 0.001));

    // Culling goes by where the bones were when last placed, in this frame or the one before.
    EXPECT_FALSE(skin->IsVisible());
    bone.SetLocalPosition({-49.4f, 5, 0});
    // Moving the bone back is not enough, since no frame has placed it yet. Drawing does, and
    // shows the quad in that same picture.
    EXPECT_FALSE(skin->IsVisible());
    EXPECT_THAT(stage.At({0.6f, 0.2f, 0}), IsColor("#fff"));
    EXPECT_TRUE(skin->IsVisible());
    bone.SetLocalPosition({-49.4f, 500, 0});
    // Still judged by the last placing, although the bone is already 500 m up. Two steps later
    // that has worn off.
    EXPECT_TRUE(skin->IsVisible());
    stage.Step(2);
    EXPECT_FALSE(skin->IsVisible());
}

// The skinned meshes of one picture share one upload of their bones, and each draws with its own.
TEST(SkinnedMeshRenderer, MeshesInOnePictureKeepTheirOwnBones) {
    Stage stage;
    const auto mesh = LoadAsset<Mesh>("quad")->Copy();
    mesh->joints.assign(4, {1, 0, 0, 0});
    mesh->weights.assign(4, {1, 0, 0, 0});
    mesh->inverseBindMatrices = {Mat4(), Mat4::Compose({0, -5, 0}, {})};
    mesh->Commit();
    // Both renderers use one mesh and differ only in where their bone stands. With the bones of
    // one used for both, one of the two places would stay black.
    for (const float x : {0.6f, -0.6f}) {
        stage
            .Add(fmt::format(R"({{"position": [50, 0, 0], "children": [{{"name": "Bone", "position": [{}, 5, 0]}}],
                "SkinnedMeshRenderer": {{"bones": [null, "Bone"], "material": {{"shader": "Unlit"}}}}}})",
                             x - 50))
            ->GetComponent<SkinnedMeshRenderer>()
            ->mesh = mesh;
    }
    EXPECT_THAT(stage.At({0.6f, -0.3f, 0}), IsColor("#fff"));
    EXPECT_THAT(stage.At({-0.6f, -0.3f, 0}), IsColor("#fff"));
    EXPECT_THAT(stage.At({0, 0.7f, 0}), IsColor("#000"));
}

TEST(LineRenderer, WidthAndColourRunAlongItsLength) {
    Stage stage;
    // The repeated point makes a segment of no length, which has no direction of its own and must
    // not spoil the line.
    const auto line = stage
                          .Add(R"({"LineRenderer": {"points": [[-0.8, 0, 0], [-0.7, 0, 0], [-0.7, 0, 0], [0.6, 0, 0]],
        "capVertices": 4, "material": {"shader": "Unlit"}}})")
                          ->GetComponent<LineRenderer>();
    line->SetWidths(0.1f, 0.6f);
    line->SetColors(Color::red, Color::blue);
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        line->flat = flat;
        EXPECT_GT(stage.At({-0.75f, 0, 0}).r, 220);
        // A seventh of the way along, the line is about 0.17 wide, so 0.2 above its middle is
        // outside.
        EXPECT_THAT(stage.At({-0.6f, 0.2f, 0}), IsColor("#000"));
        EXPECT_GT(stage.At({0.5f, 0.2f, 0}).b, 220);
        // Past the last point at 0.6, inside the round cap of radius 0.3.
        EXPECT_THAT(stage.At({0.8f, 0, 0}), IsColor("#00f"));
        // 0.39 from the last point: a square end would cover it, a round one does not.
        EXPECT_THAT(stage.At({0.88f, 0.27f, 0}), IsColor("#000"));
    }
    // A single point makes no segment, so nothing is drawn.
    line->points.resize(1);
    EXPECT_THAT(stage.At({-0.75f, 0, 0}), IsColor("#000"));
}

TEST(LineRenderer, APickNamesTheNearestPlaceAlongTheRayWithinReachOfTheDrawnEdge) {
    Stage stage;
    const auto object = stage.Add(R"({"position": [0, 0, 1], "LineRenderer": {"width": 0.02, "worldSpace": false,
        "points": [[0, 0, 0], [1, 0, 0], [1, 0, 2]]}})");
    // The points are in the object's space, so its z = 1 is added: the first segment lies at z =
    // 1, and a ray from z = -4 meets it after 5. Half the width is 0.01, which leaves a gap of
    // 0.01 to a ray 0.02 above; a tolerance of 0.005 misses it, 0.011 reaches it.
    const LineRenderer& line = *object->GetComponent<LineRenderer>();
    const struct {
        Ray ray;
        float tolerance;
        std::optional<float> along;
    } cases[] = {
        {{{0.5f, 0, -4}, Vec3::forward}, 0, 5},            // straight through the first segment
        {{{0.5f, 0.02f, -4}, Vec3::forward}, 0.005f, {}},  // 2 cm above it, past the edge and the tolerance
        {{{0.5f, 0.02f, -4}, Vec3::forward}, 0.011f, 5},
        {{{0.5f, 0, -4}, Vec3::back}, 0.01f, {}},  // it lies behind the ray
        {{{1, 3, 2}, Vec3::down}, 0, 3},           // down onto the second segment, placed by the object
        {{{2, 0, 1.5f}, Vec3::left}, 0, 1},        // along the second segment's side: its nearest place
    };
    for (const auto& [ray, tolerance, along] : cases) {
        const auto picked = line.Pick(ray, tolerance);
        // ASSERT leaves the test here, so that an empty result is never read below.
        ASSERT_EQ(picked.has_value(), along.has_value()) << ToText(ray.origin);
        if (along) EXPECT_NEAR(*picked, *along, 1e-4) << ToText(ray.origin);
    }
}

TEST(TrailRenderer, FollowsItsObjectAndRunsOut) {
    Stage stage;
    const auto object = stage.Add(R"({"position": [-0.8, 0, 0], "TrailRenderer": {"width": 0.2, "time": 0.5}})");
    // Lets the trail begin at the old place. Without this step there would be no stretch across
    // the middle.
    stage.Step();
    object->SetPosition({0.8f, 0, 0});
    stage.Step();
    EXPECT_THAT(stage.At({}), IsColor("#fff"));
    // Longer than the trail's 0.5 s, with the object at rest, so no part of it is left.
    stage.Run(0.6);
    EXPECT_THAT(stage.At({}), IsColor("#000"));
}

TEST(SpriteRenderer, KeepsItsCornersAndItsSlicedBorder) {
    Stage stage;
    const auto sprite = stage.Add(R"({"SpriteRenderer": {"size": [1.8, 1], "color": "#ff0", "cornerRadius": 0.4}})")
                            ->GetComponent<SpriteRenderer>();
    EXPECT_THAT(stage.At({0.8f, 0, 0}), IsColor("#ff0"));
    // The corner's circle has its centre at (0.5, 0.1); this point is 0.51 from it, beyond the
    // radius of 0.4, though inside the rectangle.
    EXPECT_THAT(stage.At({0.86f, 0.46f, 0}), IsColor("#000"));

    Image frame(3, 3, {255, 0, 0});
    frame.Set(1, 1, {0, 255, 0});
    sprite->sprite = std::make_shared<Texture>(frame, Texture::Sampling{.mipmaps = false, .smooth = false});
    // One pixel of the frame becomes a border 0.1 wide, and green fills the rest up to x = 0.8 and
    // y = 0.4. Simply stretched, the red would be 0.6 wide and cover the first point.
    sprite->borderPixels = 1;
    sprite->borderWidth = 0.1f;
    EXPECT_THAT(stage.At({0.72f, 0.32f, 0}), IsColor("#0f0"));
    EXPECT_THAT(stage.At({0.85f, 0, 0}), IsColor("#f00"));
}

TEST(ParticleEmitter, BurstsEmitsForItsDurationAndDiesDown) {
    Stage stage;
    const auto emitter = stage
                             .Add(R"({"ParticleEmitter": {"playOnEnable": false, "loop": false, "burst": 5, "rate": 30,
        "duration": 0.5, "lifetime": 1, "variation": 0, "speed": 0, "size": 0.5, "startColors": "#0f0"}})")
                             ->GetComponent<ParticleEmitter>();
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->Play();
    // The burst is there as soon as Play is called, and without speed it stays at the origin.
    EXPECT_THAT(stage.At({}), IsColor("#0f0"));
    stage.Run(0.8);
    // 5 from the burst and 30 * 0.5 = 15 from the rate. At 0.8 s none has reached its lifetime of
    // 1 s.
    EXPECT_NEAR(emitter->Count(), 20, 1);
    stage.Run(0.8);
    // The last particle is emitted at 0.5 s and gone by 1.5 s; at 1.6 s the emitter has ended by
    // itself.
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_THAT(stage.At({}), IsColor("#000"));
}

}  // namespace
}  // namespace engine
