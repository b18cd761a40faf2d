#include "engine/ui/pointer/Cursor.h"

#include "engine/input/Input.h"
#include "support/render/TestGraphics.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

constexpr Pixel black{0, 0, 0}, red{255, 0, 0}, white{255, 255, 255};

class CursorTest : public testing::Test, protected support::UiScene {
protected:
    engine::Image Screen() {
        Step();
        return graphics.CaptureScreen();
    }

    Graphics& graphics = UseTestGraphics();
    /// 20 x 20 pixels, red, with a white top left corner of 4 x 4 as its tip.
    Shared<Texture> arrow = [] {
        engine::Image picture(20, 20, red);
        for (int i = 0; i < 16; ++i) picture.Set(i % 4, i / 4, white);
        return std::make_shared<Texture>(picture);
    }();
};

TEST_F(CursorTest, APictureReplacesTheArrowAtThePointerUntilReset) {
    MoveMouse({100, 600});
    Cursor::SetPicture(arrow, {2, 2});
    // The pointer is 120 pixels below the top edge; the tip's middle lies under it.
    const engine::Image drawn = Screen();
    EXPECT_FALSE(window->ArrowShown());
    EXPECT_THAT((std::array{drawn.At(99, 119), drawn.At(110, 130), drawn.At(95, 130), drawn.At(120, 142)}),
                testing::ElementsAre(white, red, black, black));

    MoveMouse({300, 300});
    EXPECT_EQ(Screen().At(310, 430), red);
    EXPECT_EQ(Cursor::DrawnAt(), (Vec2{298, 302}));

    Cursor::Reset();
    EXPECT_TRUE(window->ArrowShown());
    EXPECT_EQ(Screen().At(310, 430), black);
    EXPECT_EQ(Cursor::DrawnAt(), std::nullopt);
}

TEST_F(CursorTest, ThePictureHidesWhileTheCursorIsLockedOrHiddenAndKeepsTheArrowHidden) {
    MoveMouse({300, 300});
    Cursor::SetPicture(arrow, {}, {40, 40});
    EXPECT_EQ(Screen().At(335, 455), red);

    Input::SetCursorLocked(true);
    EXPECT_EQ(Screen().At(335, 455), black);
    Input::SetCursorLocked(false);
    // Unlocking asks for a visible cursor: the picture comes back, the system's arrow does not.
    Input::SetCursorVisible(true);
    EXPECT_FALSE(window->ArrowShown());
    EXPECT_EQ(Screen().At(335, 455), red);

    Input::SetCursorVisible(false);
    EXPECT_EQ(Screen().At(335, 455), black);
    Cursor::SetPicture(nullptr);
    Input::SetCursorVisible(true);
    EXPECT_TRUE(window->ArrowShown());
}

}  // namespace
}  // namespace engine::ui
