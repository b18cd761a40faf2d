/*
 * Runs small visual and audio behaviours in a bare engine and samples them at chosen times. Most
 * expectations are worked out from the settings in the JSON, with a tolerance for values caught in
 * the middle of an animation and exact equality where an animation has to land on its end value.
 */
#include "support/sync/TestHost.h"
#include "training/Register.h"
#include "training/demo/Behaviours.h"

namespace Orvane::Demo {
namespace {

struct DemoBehaviours : testing::Test {
    // The two materials differ in alpha, 0 against 1, so the alpha of a blend shows how far it has
    // gone. The engine member already exists when this body runs.
    DemoBehaviours() {
        engine.AddFile("clear.jsonc", R"({"type": "Material", "color": "#FFFFFF00"})");
        engine.AddFile("dark.jsonc", R"({"type": "Material", "color": "#000000FF"})");
    }

    static void Register(Registry& types) {
        RegisterSharedContent(types);
        RegisterTraining(types);
    }

    TestEngine engine{Register};
};

TEST_F(DemoBehaviours, AScalePopStartsFromTheOtherEndEachTimeAndEndsExactly) {
    const auto object = engine.Add(
        R"({"ScaleAnimation": {"animationTime": 0.5, "bigScale": 2, "smallScale": 0.5, "startScaledDown": true}})");
    engine.Step();
    auto& pop = *object->GetComponent<ScaleAnimation>();
    EXPECT_EQ(object->LocalScale(), Vec3::one * 0.5f);
    pop.ScaleUp();
    // Half of the 0.5 seconds: the middle between 0.5 and 2 is 1.25.
    engine.Run(0.25);
    EXPECT_NEAR(object->LocalScale().x, 1.25f, 0.1f);
    pop.ScaleUp();  // A second one starts again from the small end, and ends last.
    engine.Run(0.3);
    // The second pop is 0.3 of 0.5 seconds along, so t = 0.6. Easing with 3t² - 2t³ gives 0.648,
    // and 0.5 + 1.5 * 0.648 = 1.47. The first pop would have reached 2 by now and must not show
    // through.
    EXPECT_NEAR(object->LocalScale().x, 1.47f, 0.1f);
    engine.Run(0.25);
    EXPECT_EQ(object->LocalScale(), Vec3::one * 2);
    pop.ScaleUp();  // Already big: nothing.
    engine.Step();
    EXPECT_EQ(object->LocalScale(), Vec3::one * 2);
}

TEST_F(DemoBehaviours, ABlobShadowGrowsAndDarkensAsItsCasterSinks) {
    engine.Load(R"({"name": "Ball", "position": [1, 3, 2]},
        {"name": "Shadow", "MeshRenderer": {"mesh": {"type": "QuadMesh"}}, "BlobShadow": {"caster": "/Ball",
         "minScale": 0.2, "maxScale": 1, "casterMinHeight": 0, "casterMaxHeight": 2, "trasparentMat": "clear",
         "opaqueMat": "dark"}})");
    engine.Step(2);
    SceneObject& shadow = *FindByName("Shadow");
    auto& renderer = *shadow.GetComponent<MeshRenderer>();
    // The shadow takes x and z from the ball but keeps its own height of 0.
    EXPECT_THAT(shadow.Position(), IsNear(Vec3{1, 0, 2}, 1e-4));
    EXPECT_THAT(shadow.LocalScale(), IsNear(Vec3::one * 0.2f, 1e-4));  // Above its highest: smallest, and clear.
    EXPECT_EQ(renderer.SharedMaterial(), LoadAsset<Material>("clear"));

    // At casterMinHeight the blend reaches its other end: scale 1 and the alpha of "dark".
    FindByName("Ball")->SetPosition({1, 0, 2});
    engine.Step();
    EXPECT_THAT(shadow.LocalScale(), IsNear(Vec3::one, 1e-4));
    EXPECT_NEAR(renderer.SharedMaterial()->GetColor().a, 1, 1e-4);
}

TEST_F(DemoBehaviours, AHologramBreathesAndStaysFullWhenSwitchedOff) {
    engine.AddFile("holo.jsonc", R"({"type": "Material", "color": "#00FFFF80"})");
    const auto object = engine.Add(
        R"({"HologrammAnimation": {"material": "holo", "minAlpha": 0.2, "maxAlpha": 0.8, "periodLength": 0.5}})");
    const auto material = LoadAsset<Material>("holo");
    engine.Run(0.4);
    // The phase is time over period, 0.4 / 0.5 = 0.8. |cos 0.8| is about 0.70, which gives 0.2 +
    // 0.6 * 0.70 = 0.62.
    EXPECT_NEAR(material->GetColor().a, 0.2f + 0.6f * std::abs(std::cos(0.8f)), 0.05f);
    object->GetComponent<HologrammAnimation>()->SetEnabled(false);
    // Switching off sets maxAlpha at once, with no step in between, so the material is not left at
    // a faint moment of the cycle.
    EXPECT_FLOAT_EQ(material->GetColor().a, 0.8f);
}

TEST_F(DemoBehaviours, ALoopFadesInAndAFadeOutOfASilentLoopStopsAtZero) {
    const auto object =
        engine.Add(R"({"LoopAudio": {"loop": "sounds/pen_loop.wav", "volume": 0.6, "audioFadeTime": 0.5}})");
    engine.Step();
    auto& loop = *object->GetComponent<LoopAudio>();
    const auto source = object->GetComponent<AudioSource>();
    // The JSON names no AudioSource: LoopAudio brings its own, looping and fully spatial, and
    // keeps it silent until a fade in.
    EXPECT_TRUE(source->loop && source->spatialBlend == 1 && !source->IsPlaying());

    // The volume is already 0, so a fade that just subtracted would go below it.
    loop.fadeOut();
    engine.Run(0.6);
    EXPECT_TRUE(source->volume == 0 && !source->IsPlaying());

    loop.fadeIn();
    engine.Run(0.25);
    // 0.25 of the 0.5 seconds gives half of the volume 0.6. After 0.55 seconds it must be exactly
    // 0.6, without overshooting.
    EXPECT_NEAR(source->volume, 0.3f, 0.05f);
    engine.Run(0.3);
    EXPECT_TRUE(source->volume == 0.6f && source->IsPlaying());
}

// Both rates are per second. Turned by 90 degrees about y, an object's own z axis points along the
// world's x, so the first one ends at x = 1. The second follows the world's z and turns from 90 to
// 180 meanwhile.
TEST_F(DemoBehaviours, TurnAndMoveWorkInTheirOwnSpaceOrTheWorld) {
    const auto own = engine.Add(R"({"rotation": [0, 90, 0], "Turn_Move": {"MoveZ": 1}})");
    const auto world = engine.Add(R"({"rotation": [0, 90, 0], "Turn_Move": {"MoveZ": 1, "TurnY": 90, "World": true}})");
    engine.Run(1);
    EXPECT_THAT(own->Position(), IsNear(Vec3{1, 0, 0}, 0.05));
    EXPECT_THAT(world->Position(), IsNear(Vec3{0, 0, 1}, 0.05));
    EXPECT_NEAR(world->EulerAngles().y, 180, 2);
}

}  // namespace
}  // namespace Orvane::Demo
