/*
 * Takes one newly signed-up user through the start menu, a room's menu, a workshop and edit mode,
 * once per window size, and checks the layout at each stop. A stop names the panels of its own
 * screen; ExpectLaidOut adds the parts in `hud`, measures those that have a place on the screen
 * and compares them pair by pair. Enter leads from a menu entry into a loaded room, so measuring
 * starts only after the room has settled.
 */
#include "rooms/lifecycle/RoomController.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"

namespace Orvane {
namespace {

using namespace support;
using testing::IsEmpty;

// The parts of the window that stand on their own: the on-screen buttons and hints, and the panels of each screen.
constexpr std::string_view hud[] = {"Hints/Controls", "Hints/Enter VR",  "Sharing/Share screen",
                                    "Panels/Camera",  "Chat status/Bar", "Help overlay/Hints"};

// The shared area runs from the larger left edge to the smaller right edge, and likewise in
// height; it comes out negative where the parts stand apart. More than one pixel both ways counts,
// so a part ending at x = 100 and another starting at 99.5 merely touch.
bool Overlap(const Rect& a, const Rect& b) {
    const float width = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    const float height = std::min(a.Max().y, b.Max().y) - std::max(a.y, b.y);
    return width > 1 && height > 1;
}

/// No two of the parts shown overlap, each lies whole in the window, and no label is cut off.
void ExpectLaidOut(Visitor& user, std::string_view screen, std::vector<std::string_view> panels) {
    user.Wait(0.5);
    user.Screenshot(fmt::format("hud-{}-{}", screen, user.options.width));
    panels.insert(panels.end(), std::begin(hud), std::end(hud));
    const Rect window{0, 0, static_cast<float>(user.options.width), static_cast<float>(user.options.height)};
    std::vector<std::pair<std::string_view, Rect>> shown;
    for (std::string_view name : panels) {
        user.Use();
        const Ref<SceneObject> part = FindByName(name);
        const std::optional<Rect> rect = part ? user.ScreenRect(*part) : std::nullopt;
        // A part that is missing or has no rectangle is passed over, since not every screen shows
        // all of them.
        if (!rect) continue;
        EXPECT_TRUE(rect->x >= -1 && rect->y >= -1 && rect->Max().x <= window.width + 1 &&
                    rect->Max().y <= window.height + 1)
            << screen << " at " << window.width << ": " << name << " leaves the window";
        // Comparing only with the parts already accepted tests each pair once and never a part
        // with itself.
        for (const auto& [other, seen] : shown)
            EXPECT_FALSE(Overlap(*rect, seen))
                << screen << " at " << window.width << ": " << name << " overlaps " << other;
        shown.emplace_back(name, *rect);
    }
    // Skipped parts raise no failure, so at least four must have been measured for the checks
    // above to mean anything.
    EXPECT_GT(shown.size(), 3u) << screen;
    EXPECT_THAT(user.CutOffTexts(), IsEmpty()) << screen << " at " << window.width;
}

void Enter(Visitor& user, std::string_view place) {
    user.Click(place);
    user.Click("Enter together");
    // Leaving the start room is not enough: the next room may still be loading.
    user.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    user.Wait(2);
    // The help is clicked away only where it shows, so entering a room without it works too.
    if (user.Sees("Let's go")) user.Click("Let's go");
}

// The start room's menu, the in-room menu opened while looking up, and edit mode, at two sizes of the window.
TEST(HudLayout, NoTwoPartsOfAScreenOverlapAtEitherSize) {
    for (const auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Visitor ann({.width = width, .height = height});
        ann.WaitForText("Continue as a guest", 20);
        ann.Wait(2);
        SignUp(ann, "ann@example.org", "Ann Albers", "ann");
        ExpectLaidOut(ann, "start", {"Main menu"});

        ann.Click("Rooms");
        Enter(ann, "Playground");
        ann.Use();
        ann.rig().FindDescendant("Head")->SetLocalRotation(Quat::Euler(-35, 0, 0));
        ann.Press(Key::Escape);
        ExpectLaidOut(ann, "room-menu", {"Player menu/Panel"});
        ann.Click("Objects");
        ann.Wait(0.5);
        std::vector<Rect> tiles;
        for (std::string_view tile : {"Chair tile", "Crate tile", "Plant tile"}) {
            ann.Use();
            // Unlike the parts above, a tile without a rectangle is not skipped: value() throws
            // and ends the test.
            tiles.push_back(ann.ScreenRect(*FindByName(tile)).value());
        }
        // Only neighbours are compared: chair with crate, and crate with plant.
        EXPECT_FALSE(Overlap(tiles[0], tiles[1]) || Overlap(tiles[1], tiles[2])) << "the object tiles stand apart";
        ann.Press(Key::Escape);

        // A workshop puts its own line of keys under the hints.
        ann.Use();
        RoomController::instance()->GotoStartroom(false);
        ann.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        ann.Wait(1);
        ann.Click("Rooms");
        Enter(ann, "Measuring bench");
        ExpectLaidOut(ann, "measuring-bench", {"Host hints/Controls"});

        ann.Use();
        RoomController::instance()->GotoStartroom(false);
        ann.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        ann.Wait(1);
        ann.Click("Workspaces");
        ann.WaitForText("Nothing here yet");
        CreateWorkspace(ann, "Plan", "Studio");
        ann.WaitForText("Ann Albers (ann)");
        Enter(ann, "Plan");
        ann.Press(Key::Y);
        ExpectLaidOut(ann, "edit-mode",
                      {"Hierarchy panel", "Inspector panel", "Object list", "Scene/Toolbar", "Camera help/Pill",
                       "Edit hint/Pill"});
        EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
    }
}

}  // namespace
}  // namespace Orvane
