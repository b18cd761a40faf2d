/*
 * Works the controls of the UI gallery scene as a simulated user, running each test once with the
 * mouse and once in a headset. The fixture's bool parameter picks the mode, and all steps go
 * through its one user, so later steps depend on what earlier clicks opened. One test uses the
 * controls in turn; the other expects clicks on hidden, disabled, out-of-view or covered text to
 * throw an Error.
 */
#include "engine/render/Camera.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/xr/Xr.h"
#include "support/app/TestUser.h"

namespace {

using namespace engine;
using support::TestUser;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

template <class T>
T& Control(std::string_view name) {
    return *FindByName(name)->GetComponent<T>();
}

/// The parameter says whether the user wears a headset.
class UiGallery : public testing::TestWithParam<bool> {
protected:
    void Picture(std::string_view name) {
        if (std::getenv("ORVANE_PICTURES")) user.Screenshot(fmt::format("ui-{}{}", name, GetParam() ? "-vr" : ""));
    }
    // In a headset the user's own head turns; at the desk the main camera's owner is turned
    // directly.
    void Turn(Vec3 point) { GetParam() ? user.LookAt(point) : Camera::Main()->Owner().LookAt(point); }
    void SetUp() override {
        // A failed start ends SetUp at once, and GoogleTest then skips the test body.
        if (GetParam()) ASSERT_TRUE(Xr::Start());
        user.Step(2);
    }

    TestUser user{{.scene = "scenes/ui-gallery", .vr = GetParam()}};
};

TEST_P(UiGallery, EveryControlWorks) {
    EXPECT_THAT(user.CutOffTexts(), ElementsAre(StartsWith("A caption that is too long")));
    Picture("controls");
    user.Click("Save");
    user.WaitForText("Saved");

    user.Fill("Password", "Pa 5$");
    EXPECT_EQ(Control<ui::TextField>("Password").GetText(), "Pa 5$");
    // Five characters give five dots, while GetText() still returns the plain text.
    EXPECT_TRUE(user.Sees("•••••"));
    user.Click("Your name");
    user.Wait(0.2);
    Picture("typing");
    if (GetParam()) user.Click("close");

    user.Click("Remember me");
    user.Click("Standing");
    EXPECT_TRUE(Control<ui::Toggle>("Remember").IsOn());
    EXPECT_FALSE(Control<ui::Toggle>("Seated").IsOn());

    user.Drag(Control<ui::Slider>("Volume").Owner(), {-400, 30});
    EXPECT_EQ(Control<ui::Slider>("Volume").Value(), 0);

    user.Click("Headset");
    user.Hover("Muted");
    user.Wait(0.2);
    Picture("dropdown");
    user.Click("Muted");
    EXPECT_EQ(Control<ui::Dropdown>("Output").Value(), 2);
    EXPECT_FALSE(user.Sees("Speakers"));

    user.Click("Lists");
    // The name is out of sight here, yet the click below must reach it.
    EXPECT_FALSE(user.Sees("Hanna Horn"));
    user.Wait(0.2);
    Picture("lists");
    user.Click("Hanna Horn");
    user.WaitForText("Hello, Hanna");

    // Without this turn "Right end" is not in the picture, as the next test shows.
    Turn({1.6f, 1.6f, -1.6f});
    user.Click("Left end");
    user.WaitForText("That was left");
    user.Click("Right end");
    user.WaitForText("That was right");
    Picture("curved");
}

TEST_P(UiGallery, TheUserCannotClickWhatIsHiddenCoveredOrDisabled) {
    const auto refuses = [&](const char* text, const char* reason) {
        EXPECT_THAT([&] { user.Click(text); }, ThrowsMessage<Error>(HasSubstr(reason)));
    };
    refuses("Yes, delete", "is not shown");
    refuses("Locked", "is disabled");
    refuses("Right end", "is not in the picture");
    // The dialog reverses two results: "Save" becomes covered, and "Yes, delete", refused above,
    // can be clicked.
    user.Click("Delete");
    refuses("Save", "is covered by");
    Picture("dialog");
    user.Click("Yes, delete");
    user.WaitForText("Deleted");
}

INSTANTIATE_TEST_SUITE_P(, UiGallery, testing::Bool(), [](auto info) { return info.param ? "Controller" : "Mouse"; });

}  // namespace
