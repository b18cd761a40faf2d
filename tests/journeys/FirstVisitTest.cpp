#include "engine/ui/widgets/TextField.h"
#include "engine/xr/Xr.h"
#include "rooms/lifecycle/RoomController.h"
#include "social/chat/ChatController.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Whiteboard.h"

namespace Orvane {
namespace {

using namespace support;
using testing::HasSubstr;
using testing::IsEmpty;

/// Someone who opens the application for the first time, and goes only where the menus lead.
class Newcomer : public Visitor {
public:
    explicit Newcomer(Options options = {}) : Visitor(std::move(options)) {
        WaitForText("Continue as a guest", 20);
        Wait(2);  // The welcome fades in.
    }

    void EnterFromThePopup() {
        WaitForText("Enter together");
        Click("Enter together");
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        Wait(2);
    }

    /// Opens the chat with Return, writes and sends.
    void Say(std::string_view text) {
        Press(Key::Return);
        Type(text);
        Press(Key::Return);
        Wait(0.5);
    }

    std::string ChatHistory() {
        Use();
        return ChatController::Instance()->History();
    }

    /// Draws a stroke across the room's whiteboard, after a click has given it the view.
    void DrawOnTheBoard() {
        Use();
        const Ref<SceneObject> surface =
            FindAll<Quendral::Orvane::WhiteboardController>().front()->Owner().FindDescendant("Surface");
        const auto onBoard = [&](float x, float y) { return surface->TransformPoint({x, y, 0}); };
        ClickAt(onBoard(0.3f, 0.3f));
        Wait(0.3);
        PointAt(onBoard(-0.3f, 0));
        Hold(MouseButton::Left);
        for (const float x : {-0.1f, 0.1f, 0.3f}) PointAt(onBoard(x, 0.1f), 0.15);
        Release(MouseButton::Left);
        Wait(0.3);
        Press(Key::Escape);
        Wait(0.3);
    }

    std::size_t Strokes() {
        Use();
        std::size_t lines = 0;
        for (const auto& draw : FindAll<Quendral::Orvane::Draw>(Inactive::Include)) lines += draw->Lines().size();
        return lines;
    }

    void GoToTheStartRoom() {
        Use();
        RoomController::instance()->GotoStartroom(false);
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Wait(1);
    }
};

// One registers and one comes as a guest; they meet in the playground, hand over a cube, chat, draw in Ann's
// workspace, leave, and find the drawing again when they return.
TEST(FirstVisit, ARegisteredUserAndAGuestMeetWorkTogetherAndFindTheirWorkAgain) {
    Newcomer ann;
    Newcomer bea({.stage = ann.options.stage});
    SignUp(ann, "ann@example.org", "Ann Albers", "ann");
    EnterAsGuest(bea, "Bea");
    bea.WaitForText("Bea (Gast)");
    for (Newcomer* user : {&ann, &bea}) {
        user->Click("Rooms");
        if (user == &ann) {
            ann.Wait(2);  // The rooms' pictures arrive.
            ann.Screenshot("first-visit-menu");
        }
        user->Click("Playground");
        user->EnterFromThePopup();
        user->Click("Let's go");  // The help for new users.
    }

    ann.GoTo("Stations/Grabbing");
    bea.GoTo("Stations/Grabbing", 1.1f);
    ann.Take(ann.Where("Instant cube"));
    ann.CarryBy({0.1f, 0.25f, 0});
    bea.Take(bea.Where("Instant cube"));
    bea.Wait(0.5);
    EXPECT_TRUE(bea.Holds()) << "Bea takes the cube out of Ann's hand";
    EXPECT_FALSE(ann.Holds());
    bea.LetGo();
    ann.LetGo();

    ann.Say("Hallo Bea");
    EXPECT_THAT(bea.ChatHistory(), HasSubstr("Hallo Bea"));
    bea.Say("Hallo Ann");
    EXPECT_THAT(ann.ChatHistory(), HasSubstr("Hallo Ann"));
    bea.Screenshot("first-visit-chat");

    // Ann makes a workspace, and gives Bea its invite code.
    ann.GoToTheStartRoom();
    ann.Click("Workspaces");
    ann.WaitForText("Nothing here yet");
    CreateWorkspace(ann, "Sketches");
    ann.WaitForText("Ann Albers (ann)");
    ann.Click("Sketches");
    ann.Click("key", "Enter together");
    ann.Click("Make a new code");
    std::string code;
    ASSERT_TRUE(ann.WaitUntil([&] {
        ann.Use();
        return !(code = FindByName("Invite code field")->GetComponent<ui::TextField>()->GetText()).empty();
    }));
    ann.Click("Sketches");
    ann.EnterFromThePopup();

    bea.GoToTheStartRoom();
    bea.Click("Invite code");
    Answer(bea, "Invite Code...", code);
    bea.EnterFromThePopup();
    ann.DrawOnTheBoard();
    bea.Wait(1);
    EXPECT_EQ(bea.Strokes(), 1u) << "Bea sees Ann's stroke";

    // Both leave, which saves; Ann comes back to her drawing.
    for (Newcomer* user : {&ann, &bea}) user->GoToTheStartRoom();
    ann.Click("Workspaces");
    ann.Click("Sketches");
    ann.EnterFromThePopup();
    ann.Wait(2);
    EXPECT_EQ(ann.Strokes(), 1u) << "the stroke is there again";

    for (Newcomer* user : {&ann, &bea}) EXPECT_THAT(user->UnexpectedErrors(), IsEmpty());
}

// The same visit with a headset: the guest finds her way through the menus with the controller's ray, takes the cube
// out of a desktop user's hand, and comes back after leaving.
TEST(FirstVisit, AHeadsetGuestGetsInWithTheRayAndTakesTheCubeOutOfADesktopUsersHand) {
    Newcomer ann;
    Newcomer bea({.vr = true, .stage = ann.options.stage});
    EnterAsGuest(ann, "Ann");
    EnterAsGuest(bea, "Bea");
    bea.WaitForText("Bea (Gast)");
    for (Newcomer* user : {&ann, &bea}) {
        user->Click("Rooms");
        user->Click("Playground");
        user->EnterFromThePopup();
        user->Click("Let's go");
    }
    bea.Use();
    ASSERT_TRUE(Xr::IsActive()) << "the headset user stays in VR";

    ann.GoTo("Stations/Grabbing");
    bea.GoTo("Stations/Grabbing", 0.5f);
    ann.Take(ann.Where("Instant cube"));
    ann.CarryBy({0, 0.2f, 0});
    bea.MoveHand(HandSide::Right, bea.Where("Instant cube"));
    bea.Hold(HandSide::Right, DeviceButton::Grip);
    bea.Wait(0.5);
    bea.MoveHand(HandSide::Right, bea.Where("Instant cube") + Vec3{0.2f, 0, 0}, 0.4);
    ann.Wait(0.5);
    ann.Screenshot("first-visit-headset");
    EXPECT_FALSE(ann.Holds()) << "Ann's hand lets go";
    EXPECT_THAT(ann.Where("Instant cube"), IsNear(bea.Where("Instant cube"), 0.01)) << "and she sees it in Bea's";
    bea.Release(HandSide::Right, DeviceButton::Grip);
    ann.LetGo();

    bea.GoToTheStartRoom();
    bea.Click("Rooms");
    bea.Click("Playground");
    bea.EnterFromThePopup();
    bea.Use();
    EXPECT_TRUE(Scenes::Find("playground") && Xr::IsActive());
    for (Newcomer* user : {&ann, &bea}) EXPECT_THAT(user->UnexpectedErrors(), IsEmpty());
}

}  // namespace
}  // namespace Orvane
