/*
 * Draws small scenes and checks pixels of the result: textures, blending, light and shadow,
 * outlines, several cameras, fades, shaders and devices. Place puts a mesh with a material before
 * the stage's camera, Picture draws and returns the whole frame, and At draws and reads the pixel
 * that shows a given point of the world. Unlit materials allow exact colours to be expected; lit
 * scenes are compared with a brightness measured in the same scene. Time passes only through Step
 * and Run, which matters for fades and for smoothing at rest.
 */
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenFade.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

using testing::HasSubstr;

constexpr const char* red = R"({"shader": "Unlit", "color": "#f00"})";

/// Red and green above blue and white.
Shared<Texture> Quarters() {
    // White is what remains at (1, 1). Without smoothing and mipmaps each quarter is one flat
    // colour, so a pixel read inside it is exact.
    Image image(2, 2, {255, 255, 255});
    image.Set(0, 0, {255, 0, 0});
    image.Set(1, 0, {0, 255, 0});
    image.Set(0, 1, {0, 0, 255});
    return std::make_shared<Texture>(image, Texture::Sampling{.mipmaps = false, .smooth = false});
}

void ExpectQuarters(const Image& image) {
    // A unit quad at the origin fills the middle half of the picture, from 1/4 to 3/4, so 3/8 and
    // 5/8 are the centres of its quarters: 18 and 30 of 48 pixels. The white quarter is not
    // checked, which lets a test recolour it.
    const int left = image.width * 3 / 8, right = image.width * 5 / 8, top = image.height * 3 / 8,
              bottom = image.height * 5 / 8;
    EXPECT_THAT(image.At(left, top), IsColor("#f00"));
    EXPECT_THAT(image.At(right, top), IsColor("#0f0"));
    EXPECT_THAT(image.At(left, bottom), IsColor("#00f"));
}

TEST(Picture, TexturesAreUprightAtEveryRenderScaleAndInEveryTarget) {
    Stage stage;
    stage.Place("quad", R"({"shader": "Unlit"})")->OwnMaterial()->SetTexture(Quarters());
    const std::uint32_t eye = stage.graphics.Device()->CreateNativeTexture(48, 48);
    // At 0.5 and 2 the scene is drawn in another size than its target, so the step that brings it
    // there must keep it upright as well.
    for (const float scale : {0.5f, 1.f, 2.f}) {
        SCOPED_TRACE(scale);
        stage.graphics.SetRenderScale(scale);
        ExpectQuarters(stage.Picture());
        stage.graphics.DrawEye({.field = {-0.5f, 0.5f, -0.5f, 0.5f}, .texture = eye, .width = 48, .height = 48});
        ExpectQuarters(stage.graphics.Device()->Read({48, 48, nullptr, eye}));
    }
    ExpectQuarters(stage.camera->Capture(40, 40));
}

// At a low render scale the scene is drawn smaller, while a sharp surface (a panel's text) keeps every pixel, behind
// what stands in front of it.
TEST(Picture, SharpSurfacesKeepTheScreensPixelsAtALowRenderScale) {
    Stage stage;
    // One texel for each screen pixel, as a unit quad covers half the picture's width.
    // Neighbouring pixels differ by 255 if nothing is lost; at half scale two stripes have to
    // share one drawn pixel.
    Image stripes(Stage::size / 2, 1, {0, 0, 0});
    for (int x = 0; x < stripes.width; x += 2) stripes.Set(x, 0, {255, 255, 255});
    const auto texture = std::make_shared<Texture>(stripes, Texture::Sampling{.mipmaps = false, .smooth = false});
    const auto place = [&](bool sharp, float x) {
        const auto quad = stage.Place("quad", R"({"shader": "Unlit", "blend": "Transparent"})",
                                      fmt::format(R"("position": [{}, 0, 0])", x));
        quad->OwnMaterial()->SetTexture(texture);
        quad->sharp = sharp;
    };
    place(true, -0.5f);
    place(false, 0.5f);
    // A thin red bar before the sharp quad, high enough to stay clear of the middle row that is
    // measured below.
    stage.Place("cube", R"({"shader": "Unlit", "color": "#f00"})", R"("position": [-0.5, 0.45, -0.5])")
        ->Owner()
        .SetLocalScale({1, 0.1f, 0.1f});
    stage.graphics.SetRenderScale(0.5f);
    const Image picture = stage.Picture();
    // The largest step in red between neighbours within one half of the middle row. The loop ends
    // one pixel early so that x + 1 stays in that half.
    const auto contrast = [&](int from) {
        int most = 0;
        for (int x = from; x < from + Stage::size / 2 - 1; ++x)
            most = std::max(most, std::abs(picture.At(x, Stage::size / 2).r - picture.At(x + 1, Stage::size / 2).r));
        return most;
    };
    EXPECT_GT(contrast(0), 250) << "the sharp stripes stay black and white";
    EXPECT_LT(contrast(Stage::size / 2), 200) << "the others blur";
    EXPECT_THAT(stage.At({-0.5f, 0.45f, -0.5f}), IsColor("#f00")) << "what stands in front hides the sharp one";
}

// The own body, seen from inside, is not drawn within its renderer's distance of the eye; the rest of it is.
TEST(Picture, ASurfaceIsCutAwayNearTheEye) {
    Stage stage;
    const auto quad = stage.Place("quad", red);
    EXPECT_THAT(stage.At({}), IsColor("#f00"));
    // The centre is 2 m from the eye, the point (0.45, 0.45) about 2.10 m, so the limit falls
    // between them.
    quad->hiddenNear = 2.05f;  // The camera stands 2 m away.
    EXPECT_THAT(stage.At({}), IsColor("#000")) << "the middle is within reach";
    EXPECT_THAT(stage.At({0.45f, 0.45f, 0}), IsColor("#f00")) << "the corners are not";
    // This quad is seen through the hole: the line of sight to (0.1, 0, 0.5) passes the first quad
    // at x = 0.08, 2.002 m from the eye.
    stage.Place("quad", red, R"("position": [0.1, 0, 0.5])");
    EXPECT_THAT(stage.At({0.1f, 0, 0.5f}), IsColor("#f00")) << "others beside it are drawn whole";
}

TEST(Picture, ATextureFollowsPartialUpdatesAndResizing) {
    Stage stage;
    const auto texture = Quarters();
    stage.Place("quad", R"({"shader": "Unlit"})")->OwnMaterial()->SetTexture(texture);
    // Drawing once brings the texture into use, so that the next change has to update it and is
    // not simply part of its first upload.
    stage.Picture();
    texture->SetPixels(1, 1, Image(1, 1, {10, 120, 200}));
    EXPECT_THAT(stage.At({0.25f, -0.25f, 0}), IsColor("#0a78c8"));
    ExpectQuarters(stage.Picture());
    // Column 2 lies outside a texture 2 pixels wide; a partial update never enlarges it.
    EXPECT_THROW(texture->SetPixels(2, 0, Image(1, 1)), Error);
    // Without a position the whole image is replaced, and the texture takes on its size.
    texture->SetPixels(Image(8, 4, {255, 255, 0}));
    EXPECT_THAT(stage.At({}), IsColor("#ff0"));
}

TEST(Picture, AMaterialThatGainsOrLosesATextureIsDrawnWithIt) {
    Stage stage;
    Material& material = *stage.Place("quad", R"({"shader": "Unlit", "color": "#fff"})")->OwnMaterial();
    EXPECT_THAT(stage.At({}), IsColor("#fff"));
    material.SetTexture(Quarters());
    ExpectQuarters(stage.Picture());
    material.SetTexture(nullptr);
    // This point showed the red quarter before, so white proves that the texture is gone.
    EXPECT_THAT(stage.At({-0.25f, 0.25f, 0}), IsColor("#fff"));
}

TEST(Picture, EdgesAreSmoothOnceTheCameraRests) {
    Stage stage;
    stage.Place("quad", red, R"("position": [0.015625, 0, 0])");  // Its edges run through the middles of pixels.
    // The first drawing gives the camera a picture to rest on; the second, 0.3 s later with
    // nothing moved, is the one that must be smooth.
    stage.graphics.DrawScreen();
    stage.Run(0.3);
    stage.graphics.DrawScreen();
    // The right edge is at x = 0.515625. At 32 pixels to the metre from the middle at 32 that is
    // 48.5, so the quad covers half of pixel 48 and gives half of 255.
    EXPECT_THAT(stage.graphics.Device()->Read({Stage::size, Stage::size}).At(48, 32), IsColor("#800000"));
}

TEST(Picture, OnlyFrontsShowEvenWhenMirrored) {
    Stage stage;
    // A negative scale reverses the winding of the triangles. Unless the choice of front side is
    // reversed with it, the quad would vanish here and show after the half turn.
    const auto quad = stage.Place("quad", red, R"("scale": [-1, 1, 1])");
    EXPECT_THAT(stage.At({}), IsColor("#f00"));
    quad->Owner().SetLocalEulerAngles({0, 180, 0});
    EXPECT_THAT(stage.At({}), IsColor("#000"));
    quad->OwnMaterial()->SetDoubleSided(true);
    EXPECT_THAT(stage.At({}), IsColor("#f00"));
}

TEST(Picture, BlendedSurfacesGoByOrderThenFromBackToFront) {
    Stage stage;
    // The nearer quad is placed first, so the result cannot come from the order of creation. Alpha
    // 0x80 leaves 128 of red and lets 127 of the blue through.
    stage.Place("quad", R"({"shader": "Unlit", "color": "#ff000080", "blend": "Transparent"})");
    const auto far = stage.Place("quad", R"({"shader": "Unlit", "color": "#00f", "blend": "Transparent"})",
                                 R"("position": [0, 0, 1])");
    EXPECT_THAT(stage.At({}), IsColor("#80007f"));
    // The higher order is drawn later, and its opaque blue covers the nearer red: depth does not
    // decide between blended surfaces.
    far->sortOrder = 1;
    EXPECT_THAT(stage.At({}), IsColor("#00f"));
}

TEST(Picture, TheSunCastsShadowsThatFollowTheirCasters) {
    Stage stage;
    // Turned by 45 degrees, the sun shines along (1, 0, 1), so a caster at (-3, y, -3) throws its
    // shadow on the wall at (0, y, 0).
    stage.Add(
        R"({"rotation": [0, 45, 0], "Light": {"kind": "Sun"}, "Environment": {"intensity": 0.1, "occlusion": 0}})");
    stage.Place("quad", "{}", R"("scale": 4)");
    const auto caster = stage.Place("cube", "{}", R"("position": [-3, 0, -3], "scale": 0.4)");  // Out of view.
    // The cube reaches only 0.2 up and down, so the wall at 0.8 is in full light and serves as the
    // reference.
    const int lit = stage.At({0, 0.8f, 0}).g;
    EXPECT_LT(stage.At({}).g, lit / 2);

    // Raised by 0.8, the caster must swap the two points: the old shadow gone, the reference dark.
    caster->Owner().SetPosition({-3, 0.8f, -3});
    EXPECT_NEAR(stage.At({}).g, lit, 6);
    EXPECT_LT(stage.At({0, 0.8f, 0}).g, lit / 2);
    caster->castShadows = false;
    EXPECT_NEAR(stage.At({0, 0.8f, 0}).g, lit, 2);
}

TEST(Picture, LampsReachOnlyTheirRangeAndCone) {
    Stage stage;
    stage.Place("quad", "{}", R"("scale": 4)");
    const auto lamp =
        stage.Add(R"({"position": [0, 0, -0.5], "Light": {}, "Environment": {"intensity": 0}})")->GetComponent<Light>();
    EXPECT_GT(stage.At({0.8f, 0, 0}).g, 100);
    // The point is sqrt(0.64 + 0.25) = 0.94 m from the lamp, just out of reach. With no light from
    // the environment it is fully black.
    lamp->range = 0.9f;
    EXPECT_THAT(stage.At({0.8f, 0, 0}), IsColor("#000"));
    // Long range again, so that only the cone can darken the point, which lies 58 degrees off the
    // lamp's axis.
    lamp->range = 10;
    lamp->kind = Light::Kind::Spot;
    EXPECT_GT(stage.At({}).g, 200);
    EXPECT_THAT(stage.At({0.8f, 0, 0}), IsColor("#000"));
}

TEST(Picture, SkyLightThinsOutInCornersButNotOnOpenWalls) {
    Stage stage;
    // At 96 pixels to the metre the point measured 0.04 m above the box is nearly 4 pixels from
    // it; on the default screen it would be little more than one.
    stage.graphics.SetScreenSize(192, 192);
    stage.Place("quad", "{}", R"("scale": 4)");
    // Taken before the box is there, as the brightness of an open wall.
    const int open = stage.At({0, 0.8f, 0}).g;
    stage.Place("cube", "{}", R"("position": [0, -1, 0], "scale": [4, 1, 2])");
    EXPECT_NEAR(stage.At({0, 0.8f, 0}).g, open, 3);
    EXPECT_LT(stage.At({0, -0.46f, 0}).g, open - 12);
}

TEST(Picture, AFloorIsShadedByATableOutOfViewButNotByTheCeiling) {
    Stage stage;
    stage.camera->Owner().SetWorldPose({{0, 0.6f, -0.5f}, Quat::Euler(60, 0, 0)});
    // The floor's upper side is at y = 0, where the brightness is measured.
    stage.Place("cube", "{}", R"("position": [0, -0.5, 0], "scale": [8, 1, 8])");
    const int open = stage.At({}).g;
    const auto slab = stage.Place("cube", "{}", R"("position": [0, 2, 0], "scale": [2, 0.1, 2])");
    EXPECT_NEAR(stage.At({}).g, open, 2);
    // The slab now hangs just above the camera, which looks down and cannot see it. The darkening
    // therefore cannot be worked out from the visible picture alone.
    slab->Owner().SetPosition({0, 0.8f, 0});
    EXPECT_LT(stage.At({}).g, open - 30);
}

TEST(Picture, AnOutlineSurroundsItsObjectAndObeysItsDepthTest) {
    Stage stage;
    const auto cube = stage.Place("cube", red, R"("position": [0, 0, 0.5])");
    // The faces of a cube repeat its corners with different normals. Directions taken from the
    // positions are equal for such copies, so the outline does not tear open at the edges. Commit
    // has to follow for the new list to count.
    for (const Vec3 position : cube->mesh->positions) cube->mesh->smoothNormals.push_back(position.Normalized());
    cube->mesh->Commit();
    // A copy, so that colour and width do not change the loaded asset.
    const auto fill = LoadAsset<Material>("Materials/OutlineFill")->Copy();
    fill->SetColor("_OutlineColor", Color::green);
    fill->SetFloat("_OutlineWidth", 80);
    cube->AddMaterial(fill);
    cube->AddMaterial(LoadAsset<Material>("Materials/OutlineMask"));
    EXPECT_THAT(stage.At({}), IsColor("#f00"));
    // The cube's front face ends at x = 0.5, so green at 0.6 can only be the outline.
    EXPECT_THAT(stage.At({0.6f, 0, 0}), IsColor("#0f0"));

    // The blue quad stands between camera and outline, yet the outline shows through until its
    // depth test is changed.
    stage.Place("quad", R"({"shader": "Unlit", "color": "#00f"})", R"("position": [0, 0, -1])");
    EXPECT_THAT(stage.At({0.6f, 0, 0}), IsColor("#0f0"));
    fill->SetFloat("_ZTest", 4);
    EXPECT_THAT(stage.At({0.6f, 0, 0}), IsColor("#00f"));
}

TEST(Picture, ThePanoramaTurnsAndTheMaskHidesOtherLayers) {
    Stage stage;
    stage.Place("quad", red, R"("scale": 4)");
    const auto sky = std::make_shared<Material>("Skybox/Panoramic");
    sky->SetTexture("_MainTex", Quarters());
    Environment::SetSky(sky);
    stage.camera->clear = Camera::Clear::Sky;
    // The quad is not on this layer. If it were drawn, its red would cover the whole sky.
    stage.camera->cullingMask = Layer::Named("360-Visible");
    ExpectQuarters(stage.Picture());
    // Each half of the panorama spans 180 degrees. A quarter turn brings the middle of the right
    // half straight ahead, so green stands where red was.
    sky->SetFloat("_Rotation", -90);
    EXPECT_THAT(stage.At({-0.5f, 0.5f, 0}), IsColor("#0f0"));
}

TEST(Picture, EyesDifferUnlessTheCameraHasNoWidth) {
    Stage stage;
    stage.Place("cube", red);
    const std::uint32_t texture = stage.graphics.Device()->CreateNativeTexture(32, 32);
    // Draws one eye moved sideways by x and reads it back. From the left the pixel right of the
    // centre meets the cube, from the right it looks past it.
    const auto eye = [&](float x) {
        stage.graphics.DrawEye({.offset = {{x, 0, 0}}, .texture = texture, .width = 32, .height = 32});
        return stage.graphics.Device()->Read({32, 32, nullptr, texture});
    };
    EXPECT_THAT(eye(-0.6f).At(24, 16), IsColor("#f00"));
    EXPECT_THAT(eye(0.6f).At(24, 16), IsColor("#000"));
    // No width shrinks the offset between the eyes to nothing.
    stage.camera->Owner().SetLocalScale({0, 1, 1});
    EXPECT_TRUE(eye(-0.6f) == eye(0.6f));
    // Two empty pictures would be equal too, so the cube must still be in view.
    EXPECT_THAT(eye(0.6f).At(16, 16), IsColor("#f00"));
}

TEST(Picture, ADisabledCameraDrawsItsTextureOnlyOnDemand) {
    Stage stage;
    const auto quad = stage.Place("quad", red);
    const auto camera = stage
                            .Add(R"({"position": [0, 0, -2], "active": false,
        "Camera": {"target": {"width": 16, "height": 16}, "clear": "Color", "background": "#0000"}})")
                            ->GetComponent<Camera>();
    camera->Render();
    // Changed after the drawing, so red below shows that reading alone does not draw again.
    quad->OwnMaterial()->SetColor(Color::blue);
    EXPECT_THAT(camera->target->Read().At(8, 8), IsColor("#f00"));
    EXPECT_THAT(camera->target->Read().At(0, 0), IsColor("#0000"));
    camera->RequestRender();
    // The request is met by the time the target is read; no Step is needed.
    EXPECT_THAT(camera->target->Read().At(8, 8), IsColor("#00f"));

    // White leaves the colours of the target as they are.
    quad->OwnMaterial()->SetColor(Color::white);
    quad->OwnMaterial()->SetTexture(camera->target);
    EXPECT_THAT(stage.At({}), IsColor("#00f"));
}

TEST(Picture, AFadeCoversTheSceneButNotTheOverlay) {
    Stage stage;
    stage.Place("quad", red);
    // An overlay is placed in pixels from the lower left corner. Centred at 4 and 8 wide, it
    // covers pixels 0 to 7, which the reads at 7 and 8 check.
    stage.Place("quad", R"({"shader": "Unlit", "color": "#3478f6"})", R"("position": [4, 4, 0], "scale": 8)")
        ->screenOverlay = true;
    const auto fade = stage.camera->Owner().AddComponent<ScreenFade>();
    fade->fadeTime = 1;
    fade->FadeOut();
    // Thirty steps are half of the one-second fade and leave about half of the red.
    stage.Step(30);
    EXPECT_THAT(stage.At({}), IsColor("#800000", 6));
    stage.Run(1);
    EXPECT_THAT(stage.At({}), IsColor("#000"));
    EXPECT_THAT(stage.Picture().At(7, Stage::size - 8), IsColor("#3478f6", 0));
    EXPECT_THAT(stage.Picture().At(8, Stage::size - 8), IsColor("#000"));
    // Under a whole cover, only the overlay is drawn.
    const auto meshesOfAPicture = [&] {
        // The counter keeps running, so one picture's share is the difference.
        const uint64_t before = stage.graphics.Device()->DrawCalls().meshes;
        stage.Picture();
        return stage.graphics.Device()->DrawCalls().meshes - before;
    };
    const uint64_t covered = meshesOfAPicture();
    fade->FadeIn();
    stage.Run(1.1);
    EXPECT_THAT(stage.At({}), IsColor("#f00"));
    EXPECT_LT(covered, meshesOfAPicture());
}

TEST(Picture, AddedShadersReadPropertiesAndBrokenOnesAreReportedOnce) {
    Stage stage;
    auto& library = Service<ShaderLibrary>();
    library.Add({"Mixed", "uniform float share = 1.0; uniform vec4 ink; vec4 Shade() { return ink * share; }"});
    library.Add({"Broken", "not a shader"});
    const auto quad = stage.Place("quad", R"({"shader": "Mixed", "colors": {"ink": "#369"}})");
    // This quad sets share to 0, while the first relies on the shader's own default of 1. A value
    // left over from one material would turn the other black.
    stage.Place("quad", R"({"shader": "Mixed", "floats": {"share": 0}})", R"("position": [0.9, 0.9, 1])");
    stage.Picture();
    EXPECT_THAT(stage.At({}), IsColor("#369"));
    for (const char* name : {"Broken", "Missing"}) {
        quad->OwnMaterial()->SetShader(name);
        // Two pictures with the same fault may give one error only; TakeErrors then clears the
        // list for the next name.
        stage.Picture();
        stage.Picture();
        EXPECT_THAT(stage.TakeErrors(), testing::ElementsAre(HasSubstr(name)));
    }
}

TEST(Picture, EnginesShareADeviceAndRunWithoutOne) {
    Stage first;
    first.Place("quad", red);
    const Image before = first.Picture();
    {
        Stage second;
        second.Place("cube", R"({"shader": "Unlit", "color": "#0f0"})");
        EXPECT_THAT(second.At({}), IsColor("#0f0"));
        EXPECT_EQ(second.graphics.Device(), first.graphics.Device());
        // Without a device a capture still has the size asked for, but is transparent.
        second.graphics.SetDevice(nullptr);
        EXPECT_THAT(second.camera->Capture(8, 8).At(4, 4), IsColor("#0000"));
    }
    // Makes the first engine current again after the second has gone. Its picture must not have
    // been changed by anything the second did on the shared device.
    first.Use();
    EXPECT_TRUE(first.Picture() == before);
}

TEST(GraphicsDeviceDeathTest, SaysThatOpenGlIsTooOld) {
    // In this style the test program is started anew for the child, so no graphics state of
    // earlier tests is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = [] {
        // Mesa reads this when the device is created, so it has to be set before. It is set in the
        // child alone, as start runs inside EXPECT_EXIT.
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        try {
            GraphicsDevice::CreateSurfaceless();
        } catch (const Error& error) {
            std::fputs(error.what(), stderr);
            // Ends at once, without destructors or exit handlers. If no error is thrown, start
            // returns and the expectation fails.
            std::_Exit(1);
        }
    };
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), "OpenGL 4.5 is required");
}

}  // namespace
}  // namespace engine
