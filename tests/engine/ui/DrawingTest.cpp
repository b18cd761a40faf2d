/*
 * Renders small scenes and compares single pixels of the captured screen. The pixels are picked
 * where a wrong result would give another colour, such as just outside a rounded corner or on the
 * far side of a fill. The scenes are built from JSON, then changed through their components and
 * captured again, so later checks in a test rest on the changes made before them.
 */
#include "engine/core/Text.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "support/render/TestGraphics.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

constexpr Pixel black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};

class Pictures : public testing::Test, protected support::UiScene {
protected:
    /// A white image of 200 x 200 pixels in the top left corner of the screen.
    Image& Square() {
        OnScreen(R"({ "name": "Square", "Box": { "anchor": "TopLeft", "width": 200, "height": 200 }, "Image": {} })");
        return Get<Image>("Square");
    }
    engine::Image Screen() { return graphics.CaptureScreen(); }

    Graphics& graphics = UseTestGraphics();
};

TEST_F(Pictures, AnImageIsRoundedFilledFadedAndThemed) {
    Image& image = Square();
    // The pixel (195, 5) lies about 78 from the corner circle's centre at (140, 60), beyond the
    // radius, so it stays black.
    image.radius = 60;
    // 0.625 of a full turn is 225 degrees, clockwise from the top. Around the centre (100, 100)
    // the pixel (80, 180) lies at about 194 degrees and is filled, (20, 120) at about 256 and is
    // not.
    image.fillAmount = 0.625f;
    const engine::Image pie = Screen();
    EXPECT_THAT((std::array{pie.At(150, 50), pie.At(195, 5), pie.At(80, 180), pie.At(20, 120), pie.At(50, 50)}),
                testing::ElementsAre(white, black, white, black, black));

    image.color = Role::Accent;
    Service<Theme>().SetAccent(Color::red);
    EXPECT_EQ(Screen().At(150, 50), red);
    Service<Theme>().SetAccent(Color::blue);
    image.Owner().Parent()->AddComponent<Group>()->alpha = 0.5f;
    EXPECT_NEAR(Screen().At(150, 50).b, 128, 2);
    image.GetCanvas()->SetEnabled(false);
    EXPECT_EQ(Screen().At(150, 50), black);
}

TEST_F(Pictures, ASlicedImageKeepsItsEdgesAndARenderTextureIsUpright) {
    engine::Image frame(32, 32, red);
    // A blue middle of 16 x 16 inside a red border of 8 pixels. Stretched as a whole to 200, the
    // border would be 50 wide and cover x = 20; sliced, it stays 8 and that pixel is blue.
    for (int i = 0; i < 16 * 16; ++i) frame.Set(8 + i % 16, 8 + i / 16, blue);
    Image& image = Square();
    image.sprite = std::make_shared<Texture>(frame);
    image.slice = Edges::All(8);
    const engine::Image sliced = Screen();
    EXPECT_THAT((std::array{sliced.At(4, 100), sliced.At(20, 100), sliced.At(100, 196), sliced.At(201, 100)}),
                testing::ElementsAre(red, blue, red, black));

    // Only the upper half is red, so a target shown upside down would swap the two colours read
    // below.
    InWorld(R"({ "Box": { "width": 2000, "height": 2000 }, "children": [
        { "Box": { "anchor": "TopEdge", "height": 1000 }, "Image": { "color": "#f00" } }] })");
    const auto camera = test.Add(R"({ "Camera": { "clear": "Color", "background": "#00f", "target": {} } })");
    image.slice = {};
    image.sprite = camera->GetComponent<Camera>()->target;
    const engine::Image monitor = Screen();
    EXPECT_EQ(monitor.At(100, 30), red);
    EXPECT_EQ(monitor.At(100, 170), blue);
}

TEST_F(Pictures, OnlyACanvasThatAsksForItShowsThroughAWall) {
    InWorld(R"({ "Box": { "width": 900, "height": 900 }, "Image": { "color": "#f00" } })", 3);
    Canvas& behind = InWorld(R"({ "name": "Plate", "Box": { "width": 100, "height": 100 }, "Image": {} })");
    test.Add(R"({ "position": [0, 0, 1], "MeshRenderer": {
        "mesh": { "type": "SphereMesh", "radius": 0.1 }, "material": { "shader": "Unlit", "color": "#00f" } } })");
    EXPECT_LT(Screen().At(640, 360).r, 5);
    behind.alwaysOnTop = true;
    EXPECT_EQ(Screen().At(640, 360), white);

    behind.alwaysOnTop = false;
    Image& plate = Get<Image>("Plate");
    plate.material = plate.MaterialForRendering()->Copy();
    plate.material->SetDepthTest(DepthTest::Always);
    EXPECT_EQ(Screen().At(640, 360), white);
}

TEST_F(Pictures, TextStaysSharpUpCloseAndSurvivesAGrowingAtlas) {
    test.Add(R"({ "position": [0, 0, 0.2], "Text3D": { "text": "I", "fontSize": 0.3, "color": "#fff" } })");
    const engine::Image before = Screen();
    int lit = 0, blurred = 0;
    for (int x = 0; x < before.width; ++x) {
        lit += before.At(x, 360) == white;
        // Neither white nor nearly black: a pixel on a soft edge. The stem has two edges, so a
        // limit of four allows two for each.
        blurred += before.At(x, 360) != white && before.At(x, 360).r > 3;
    }
    EXPECT_GT(lit, 50);
    EXPECT_LE(blurred, 4);

    // A canvas that is painted later fills the atlas in the middle of a picture.
    std::u32string many;
    for (char32_t emoji = 0x1F400; emoji < 0x1F540; ++emoji) many += emoji;
    test.Add(R"({ "position": [0, 0, -5], "Text3D": {} })")->GetComponent<Text>()->SetText(Utf8::Encode(many));
    const engine::Image after = Screen();
    // Unless the atlas has reached a new generation, the comparison below would prove nothing.
    ASSERT_GT(Service<GlyphAtlas>().Generation(), 0);
    for (int x = 0; x < before.width; ++x) ASSERT_NEAR(after.At(x, 360).r, before.At(x, 360).r, 16);
}

}  // namespace
}  // namespace engine::ui
