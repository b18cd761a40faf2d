/*
 * Tests two demo components in small scenes built from JSON. The outline test reads the two
 * materials that the component adds to its own renderer and follows their colour until the outline
 * is disabled. The button test moves a simulated fingertip and sends mouse events, then compares
 * the recorded clicks and the sprite shown on the child.
 */
#include "interaction/BareHands.h"
#include "interaction/highlighting/HighlightingEffectConfiguration.h"
#include "sdk/Register.h"
#include "sync/Register.h"
#include "training/Register.h"
#include "training/demo/Variants.h"

namespace Orvane::Demo {
namespace {

using namespace Tavorin;
using testing::ElementsAre;
using testing::IsEmpty;

void RegisterDemo(Registry& types) {
    support::RegisterUpToInteraction(types);
    RegisterSdk(types);
    RegisterSync(types);
    RegisterTraining(types);
}

struct DemoVariants : BareHands {
    DemoVariants() : BareHands(RegisterDemo) {}
};

TEST_F(DemoVariants, AnOutlineWithoutChildrenLeavesThemPlainAndWaitsForAnUpdateToRecolour) {
    const auto lamp = test.Add(R"({"MeshRenderer": {"mesh": {"type": "BoxMesh"}},
        "OutlineWithoutChildrenFix": {"outlineChildren": false, "outlineColor": "#FF0000"},
        "children": [{"name": "Shade", "MeshRenderer": {"mesh": {"type": "BoxMesh"}}}]})");
    Step();
    const auto own = lamp->GetComponent<MeshRenderer>();
    const auto child = lamp->FindChild("Shade")->GetComponent<MeshRenderer>();
    // Stops the test here if the outline materials are absent, because the next lines index the
    // last two entries.
    ASSERT_GE(own->materials.size(), 2);
    const Shared<Material> fill = own->materials.back();
    EXPECT_EQ(fill->name, "OutlineFill (Instance)");
    EXPECT_EQ(own->materials.end()[-2]->name, "OutlineMask (Instance)");
    EXPECT_THAT(child->materials, testing::Not(testing::Contains(fill)));
    // The number of materials without mask and fill. The count must return to this once the
    // outline is disabled.
    const std::size_t plain = own->materials.size() - 2;
    EXPECT_EQ(fill->GetColor("_OutlineColor"), Color::red);

    auto& outline = *lamp->GetComponent<OutlineWithoutChildrenFix>();
    // The setter leaves the live material red. The colour reaches it with the next property
    // update, where the pulse's blue takes the place of this green.
    outline.SetOutlineColor(Color::green);
    EXPECT_EQ(fill->GetColor("_OutlineColor"), Color::red);
    OutlineConfig pulse;
    pulse.isPulsating = true;  // With a pulse rate of 0 the pulse stays at the gradient's start.
    pulse.pulsColors = Gradient::Between(Color::blue, Color::white);
    outline.UpdatePropertiesAndActivateOutline(pulse);
    Step(3);
    EXPECT_EQ(fill->GetColor("_OutlineColor"), Color::blue);

    outline.SetEnabled(false);
    EXPECT_EQ(own->materials.size(), plain);
}

TEST_F(DemoVariants, TheSpriteButtonSwapsItsPictureClicksOnceAPushAndTakesTheMouseOnlyWhileOn) {
    const auto object = test.Add(R"({ "position": [0, 1, 1], "SpriteRenderer": { "size": 0.2 },
        "VRButtonFixForSpriteChanging": { "touchSpriteRenderer": "Front", "defaultSprite": "textures/voice-silent.png", "clickedSprite": "textures/voice-talking.png" },
        "children": [{"name": "Front", "SpriteRenderer": {"size": 0.2}}]})");
    Step();
    auto& button = *object->GetComponent<VRButtonFixForSpriteChanging>();
    const auto front = object->FindChild("Front")->GetComponent<SpriteRenderer>();
    Note(button.OnClick, "click");
    const auto holdAt = [&](float gap) { MoveFingertip(*this, here - Vec3::forward * (gap + 0.01f), 0); };
    // The gaps come to 0.149, -0.001, 0.004 and -0.001: approach, push, draw back by 5 mm, push
    // again. So small a retreat does not end the push, hence one click.
    for (const float gap : {0.15f, 0.f, 0.005f, 0.f}) holdAt(gap - 0.001f);
    EXPECT_THAT(Heard(), ElementsAre("click"));
    EXPECT_EQ(front->sprite, LoadAsset<Texture>("textures/voice-talking.png"));

    MoveFingertip(*this, here + Vec3::up, 0);
    Wait(0.3);
    EXPECT_EQ(front->sprite, LoadAsset<Texture>("textures/voice-silent.png"));
    EXPECT_FLOAT_EQ(button.CurrentButtonHeight(), button.maxButtonHeight);

    Notify::MouseDown(*object);
    // Heard() starts afresh after being read, so this click is the mouse's and not the
    // fingertip's.
    EXPECT_THAT(Heard(), ElementsAre("click"));
    button.SetIsInteractable(false);
    Notify::MouseDown(*object);
    EXPECT_THAT(Heard(), IsEmpty());
}

}  // namespace
}  // namespace Orvane::Demo
