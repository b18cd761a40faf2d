/*
 * Drives the player menu through clicks and direct calls, with a simulated back end and fake rooms
 * around it. The fixture loads the menu beside FakeRooms, a test opens it and lets frames pass,
 * and the result is read from which buttons and tabs are active or from what FakeRooms recorded.
 * The back end's answer is one string that a test may change between steps.
 */
#include "ShellScene.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/ui/widgets/Button.h"
#include "shell/menu/PlayerMenu.h"
#include "support/http/SimulatedHttp.h"

namespace Orvane {
namespace {

/// The menu in a room whose back end answers every request with `reply`.
class Menu : public ShellScene {
protected:
    Menu() {
        test.Use().Provide<HttpTransport>(http);
        test.Load(
            R"({ "OrvanePlatformClient": { "useTestServer": false } }, { "RoomLoadingHelper": { "assetBundleName": "lab" } },
                     { "name": "Rooms", "FakeRooms": {} },
                     { "template": "shell/player-menu", "position": [0, 1.65, 1.25], "DesktopSolver": null })");
        Step();
    }

    PlayerMenu& It() { return *FindFirst<PlayerMenu>(Inactive::Include); }
    FakeRooms& Rooms() { return *FindFirst<FakeRooms>(Inactive::Include); }
    bool Shows(std::string_view button) { return FindByName(button, Inactive::Include)->ActiveInHierarchy(); }

    std::string reply = R"({"message": "ok"})";
    // The handler reads `reply` when a request arrives, not when the transport is built, so a test
    // can assign a new body halfway through and later requests get it.
    Shared<SimulatedHttp> http = std::make_shared<SimulatedHttp>(
        [this](const HttpRequest&) { return std::optional<HttpResponse>({.status = 200, .body = reply}); });
};

TEST_F(Menu, TheRoomButtonLeadsToTheRoomsPopup) {
    It().Open();
    Step();
    ASSERT_TRUE(Shows("Room button"));
    EXPECT_FALSE(Shows("Workspace button"));
    Click("Lab");
    EXPECT_EQ(Rooms().shown, "Lab");
}

TEST_F(Menu, AWorkspaceReplyWithoutTheRecordLeavesTheButtonHidden) {
    Rooms().workspace = "ws-1";
    It().Open();
    // The two checks below expect something absent and would pass trivially before any answer
    // came. So the test waits until a request has gone out, then runs half a second more for the
    // reply to be handled.
    test.RunUntil([&] { return !http->requests.empty(); });
    test.Run(0.5);
    EXPECT_FALSE(Shows("Workspace button"));
    EXPECT_FALSE(Shows("Room button"));

    reply = R"({"message": "ok", "workspace": {"name": "Werkstatt", "identifier": "ws-1"}})";
    It().SetWorkspaceButton({.name = "Werkstatt"});
    Step();
    EXPECT_TRUE(Shows("Workspace button"));
}

// A step ahead of the camera; with no floor below, a metre under eye height.
TEST_F(Menu, APlacedObjectAppearsAStepAheadAndClosesTheMenu) {
    It().Open();
    Click(*FindByName("Objects tab"));
    Click("Crate");
    ASSERT_EQ(Rooms().placed.size(), 1u);
    EXPECT_EQ(Rooms().placed[0].name, "Crate") << "by the name the media controller knows";
    EXPECT_EQ(Rooms().placed[0].type, WorkspaceObjectType::BuiltIn);
    // The camera stands at (0, 1.65, 0) looking along +z, so one metre ahead gives z = 1 and one
    // metre below the eye gives y = 1.65 - 1 = 0.65.
    EXPECT_THAT(Rooms().placed[0].position, IsNear(Vec3{0, 0.65f, 1}, 1e-4));
    EXPECT_FALSE(It().MenuIsOpen());
}

TEST_F(Menu, OnTheDesktopItRidesOnTheCharacter) {
    const auto character = test.Add(R"({ "name": "Walker", "position": [4, 0, 2], "CharacterController": {} })");
    It().SetupPlayerMenuForDesktop();
    EXPECT_EQ(It().Owner().Parent(), character);
    // This is relative to the character, so the character's own place at (4, 0, 2) does not enter
    // into it.
    EXPECT_EQ(It().Owner().LocalPosition(), Vec3(0, 1.7f, 1.25f));
    EXPECT_FALSE(FindByName("Chat tab", Inactive::Include)->ActiveSelf());
    It().SetupPlayerMenuForXR();
    EXPECT_FALSE(It().Owner().Parent());
    EXPECT_TRUE(FindByName("Chat tab", Inactive::Include)->ActiveSelf());
}

TEST_F(Menu, ARoomWithoutAMapOffersNone) {
    // The first load finds no map, which is logged once and hides the tab. The second load, after
    // a map was added, has to bring the same tab back.
    RoomEvents::OnRoomLoaded().Raise("Lab");
    EXPECT_EQ(test.Logged("Could not find teleport map"), 1);
    EXPECT_FALSE(FindByName("Map tab", Inactive::Include)->ActiveSelf());

    test.Add(R"({ "name": "Room map", "OrvaneTeleportMap": {}, "children": [
                   { "name": "Hidden", "active": false, "OrvaneTeleportMapButton": { "buttonText": "Keller" } },
                   { "name": "Shown", "OrvaneTeleportMapButton": { "buttonText": "Dach" } } ] })");
    RoomEvents::OnRoomLoaded().Raise("Lab");
    EXPECT_TRUE(FindByName("Map tab", Inactive::Include)->ActiveSelf());
    EXPECT_TRUE(FindByName("Dach", Inactive::Include)) << "a marker becomes a button of its name";
    EXPECT_FALSE(FindByName("Keller", Inactive::Include)) << "an inactive marker does not";
    // The map object itself is moved under the menu's map root, not copied there.
    EXPECT_EQ(FindByName("Room map", Inactive::Include)->Parent(), FindByName("Map root", Inactive::Include));
}

TEST_F(Menu, CloseIgnoresAPanelThatOthersShowed) {
    // The panel is activated directly rather than through Open(), so the menu does not count
    // itself as open and Close() has nothing to undo.
    FindByName("Player menu/Panel", Inactive::Include)->SetActive(true);
    It().Close();
    EXPECT_TRUE(FindByName("Player menu/Panel", Inactive::Include)->ActiveSelf());
}

}  // namespace
}  // namespace Orvane
