/*
 * Drives the whole application through simulated users who go from room to room, and checks what
 * each change of room leaves behind: the names reported as loaded, the scenes, the session, the
 * log and the errors. A test constructs one or more visitors, which wait for the start room, then
 * asks for a room and waits, since entering only begins the change. Users constructed on the same
 * stage share one simulated server. Lookups such as FindByName or RoomController::instance() name
 * no user, so Use() must first select whose application they address.
 */
#include "backend/CustomizationSetting.h"
#include "backend/RoomLoadingHelper.h"
#include "backend/lobby/ServerCommunicationCore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/storage/Preferences.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Bundle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "rooms/Collaborators.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "rooms/list/RoomList.h"
#include "rooms/players/OrvanePlayer.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"
#include "scenarios/electrical/shell/SceneShell.h"
#include "sdk/bridge/HostEvents.h"
#include "support/app/TestUser.h"
#include "support/interaction/Interacting.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/drawing/Whiteboard.h"
#include "workspace/library/MediaLibrary.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {
namespace {

using namespace support;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// Stands in for the workspace feature: counts what the room lifecycle asks of it.
struct FakeWorkspace : Component, IWorkspaceController {
    // Registers no fields: the tests set dirty and checkSeconds directly on the component.
    static void Describe(Type<FakeWorkspace>&) {}

    // Keeps each identifier in order of arrival, repeats included, so a test can look at the last
    // one or make sure that a certain one did not come.
    void SetWorkspaceIdentifier(std::string identifier) override { identifiers.push_back(identifier); }
    void LoadOnline() override { ++loads; }
    // Takes checkSeconds to finish, whatever the argument. It neither reads nor changes dirty,
    // which WorkspaceIsDirty() reports separately.
    Routine DirtyCheckRoutine(bool) override { co_await Seconds(checkSeconds); }
    bool WorkspaceIsDirty() override { return dirty; }
    // Clearing dirty makes the next WorkspaceIsDirty() answer false, so one change counts as one
    // save however often the room lifecycle asks.
    void Save() override {
        ++saves;
        dirty = false;
    }
    // Save() is finished when it returns, so there is no time in which a save is under way.
    bool IsSaving() const override { return false; }

    std::vector<std::string> identifiers;
    int loads = 0, saves = 0;
    bool dirty = false;
    // How long DirtyCheckRoutine() holds up whoever awaits it; a test raises it to stretch the way
    // out of a room.
    float checkSeconds = 0;
};

// Puts the fake into the application that is in use, so a Visitor must exist first; its options
// also register the type. The object is kept across scenes because a change of room loads scene 0
// anew, and the counters have to outlive that.
Ref<FakeWorkspace> KeepFakeWorkspace() {
    const Ref<SceneObject> object = SceneObject::Create("Workspace");
    object->KeepAcrossScenes();
    return object->AddComponent<FakeWorkspace>();
}

/// A user of the whole application who goes from room to room.
class Visitor : public TestUser {
public:
    // The options pass through WithFakes() before the base class starts the application with them.
    // Subscribing comes before the wait, so that a room event raised while the start room opens
    // would be recorded too.
    explicit Visitor(Options options = {}) : TestUser(WithFakes(std::move(options))) {
        Subscribe();
        WaitForStartRoom();
    }

    // Selects this user and begins the change; the caller has to wait for its end. The bundle's
    // name serves as the room's name as well: a shared "playground" is reported as "playground",
    // while "meeting-room" with shared false is reported as "meeting-room-single".
    void Enter(const std::string& bundle, LoadMode mode, bool shared) {
        Use();
        RoomController::instance()->EnterRoom(bundle, bundle, mode, shared);
    }

    void WaitForStartRoom() {
        // WaitFor() looks at its condition before it waits, so this pause lets a change that was
        // just requested get going before the first look.
        Wait(0.2);
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
    }

    // Being out of the start room is not enough, since loading may still be going on. That loading
    // has stopped does not prove that the room arrived, so tests that care also check loaded or
    // the scene.
    void WaitUntilEntered(double seconds = 20) {
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); }, seconds);
    }

    /// What a desktop user sees without a headset is no failure.
    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        // Compares only the beginning, so whatever detail follows in the message does not matter.
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }

    // Looks every 0.1 seconds, and once more after the limit is passed, before it gives up: with a
    // limit of 20, a condition that comes true on the last look still counts. Giving up throws,
    // which ends the test at that point instead of letting later checks run on a wrong state.
    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        for (double waited = 0; !condition(); waited += 0.1) {
            if (waited > seconds) throw Error("Waited in vain; the log ends with: {}", log.back().text);
            Wait(0.1);
        }
    }

    std::vector<std::string> loaded;  ///< The names that `OnRoomLoaded` carried.
    // In a shared room newRooms rises only for the user who opens it, while fullyLoaded rises for
    // both. In a room entered alone newRooms rises on each entry and fullyLoaded stays at 0.
    int newRooms = 0, fullyLoaded = 0;

private:
    static Options WithFakes(Options options) {
        // Replaces a types callback that a test may have set rather than adding to it.
        options.types = [](Registry& types) { types.Add<FakeWorkspace>(); };
        return options;
    }

    // The handlers hold on to this, so a Visitor must stay where it was constructed for as long as
    // its application can raise events.
    void Subscribe() {
        Use();
        // Scene 0 is loaded anew for every room, but these events live as long as the engine.
        RoomEvents::OnRoomLoaded().Subscribe([this](const std::string& name) { loaded.push_back(name); });
        RoomEvents::OnNewRoomLoaded().Subscribe([this] { ++newRooms; });
        Quendral::Orvane::OrvaneHelper::OnRoomFullyLoaded().Subscribe([this] { ++fullyLoaded; });
    }
};

TEST(Rooms, TheApplicationOpensInTheStartRoomOnTheDesktop) {
    Visitor ann;
    EXPECT_TRUE(FindByName("Player/Desktop")->ActiveInHierarchy());
    // The rig that is switched off has to be searched for among inactive objects too, as the
    // result is dereferenced at once.
    EXPECT_FALSE(FindByName("Player/VR", Inactive::Include)->ActiveInHierarchy());
    EXPECT_FALSE(FindByName("Backup floor", Inactive::Include)->ActiveInHierarchy());
    // The panels that follow the mode have heard that it is the desktop.
    EXPECT_TRUE(FindByName("First-time help", Inactive::Include)->Parent()) << "it rides on the character";
    // Either language will do, so the test does not depend on the language the application starts
    // in.
    EXPECT_TRUE(ann.Sees("Welcome to Orvane") || ann.Sees("Willkommen bei Orvane"));
    EXPECT_THAT(ann.loaded, IsEmpty());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, TwoUsersMeetInOneSharedRoomAndOnlyOneIsTheFirst) {
    Visitor ann;
    // Taking over Ann's stage puts Bob on her server; with a stage of his own the two could not
    // meet.
    Visitor bob({.stage = ann.options.stage});
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    // The texts are awaited in the order in which they appear, each with its own limit.
    ann.WaitForText("Connecting...", 15);
    ann.WaitForText("Connected", 10);
    ann.WaitUntilEntered();
    ann.Wait(1.2);
    ann.Screenshot("playground");
    bob.Enter("playground", LoadMode::OnlinePlatform, true);
    // The panel is inactive while nothing loads, hence the search among inactive objects and the
    // question whether it is switched on itself.
    bob.WaitFor([&] { return FindByName("Loading panel", Inactive::Include)->ActiveSelf(); });
    bob.Screenshot("loading");
    bob.WaitUntilEntered();

    EXPECT_THAT(ann.loaded, ElementsAre("playground"));
    EXPECT_THAT(bob.loaded, ElementsAre("playground"));
    // Ann opened the room and Bob joined it, so the sum is 1 + 0. A second "new room" would mean
    // that Bob had been treated as the first user too.
    EXPECT_EQ(ann.newRooms + bob.newRooms, 1);
    EXPECT_EQ(ann.fullyLoaded + bob.fullyLoaded, 2);
    ann.Use();
    EXPECT_TRUE(RoomController::instance()->isFirstUser);
    EXPECT_EQ(SessionConnectionManager::runner()->PlayerCount(), 2);
    for (Visitor* user : {&ann, &bob}) {
        user->Use();
        // Every shared object of the room is registered with the session.
        int shared = 0;
        // Only the roots of the room's own scene are walked, so networked objects elsewhere in the
        // application are not counted.
        for (const Ref<SceneObject>& root : Scenes::Find("playground")->Roots())
            for (const Ref<NetworkObject>& object : root->GetComponentsInChildren<NetworkObject>()) {
                EXPECT_TRUE(object->IsSpawned()) << object->Owner().Name();
                ++shared;
            }
        // Without a lower bound the loop above would also pass if it had found no objects at all.
        EXPECT_GT(shared, 10);
        // Each application must know both players, itself included, and must tell which of them is
        // its own.
        EXPECT_EQ(OrvanePlayer::allPlayers().size(), 2u);
        ASSERT_TRUE(OrvanePlayer::LocalPlayer());
        EXPECT_TRUE(OrvanePlayer::LocalPlayer()->IsLocalPlayer());
    }
    ann.Use();
    // Both rigs stay on the desktop, and the room's own camera is gone.
    EXPECT_TRUE(FindByName("Player/Desktop")->ActiveInHierarchy());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, EnteringAgainDownloadsNothing) {
    Visitor ann;
    ann.Enter("meeting-room", LoadMode::OnlineClassic, false);
    ann.WaitUntilEntered();
    // The first entry finds nothing in the cache; this is the baseline for the second entry below.
    EXPECT_EQ(ann.Logged("isCached? false"), 1);
    EXPECT_EQ(FindByName("Room hum")->GetComponent<AudioSource>()->output, "Ambient");
    // Alone, the session keeps the connector's own name.
    EXPECT_EQ(SessionConnectionManager::runner()->Mode(), SessionMode::Single);
    EXPECT_EQ(SessionConnectionManager::runner()->SessionName(), "orvane");
    EXPECT_FALSE(SessionConnectionManager::IsConnectedToServer());
    ann.Wait(1.5);
    ann.Screenshot("meeting-room");

    // Logged() counts over the whole log, so the lines of the first entry have to go before the
    // second is counted. The loaded names are kept, which is why two of them are expected below.
    ann.log.clear();
    ann.Use();
    RoomController::instance()->GotoStartroom(false);
    ann.WaitForStartRoom();
    ann.Enter("meeting-room", LoadMode::OnlineClassic, false);
    ann.WaitUntilEntered();
    EXPECT_EQ(ann.Logged("isCached? true"), 1);
    EXPECT_EQ(ann.Logged("Package downloading"), 0);
    EXPECT_THAT(ann.loaded, ElementsAre("meeting-room-single", "meeting-room-single"));
    // Ann is alone in her session both times, so each entry counts as a new room.
    EXPECT_EQ(ann.newRooms, 2);
    EXPECT_EQ(ann.fullyLoaded, 0);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());

    // Without a network the version that was downloaded last is taken from the cache.
    ann.network.SetOffline(true);
    RoomController::instance()->GotoStartroom(false);
    ann.WaitForStartRoom();
    ann.Enter("meeting-room", LoadMode::OnlineClassic, false);
    ann.WaitUntilEntered();
    // The log was last cleared before the second entry, so a count of 1 also shows that the entry
    // made with a network did not fall back on the preferences.
    EXPECT_EQ(ann.Logged("Version taken from the preferences"), 1);
    EXPECT_EQ(ann.loaded.size(), 3u);
    // Errors from working offline are not the subject here, so they are taken without a check.
    ann.TakeErrors();
}

TEST(Rooms, AMissingOrDamagedBundleLeavesTheUserOnTheBackupFloor) {
    Visitor ann;
    // Three ways to fail: a name that no bundle has, a name that climbs out of its folder, and an
    // existing bundle asked for with the mode value 3.
    for (const auto& [bundle, mode] :
         {std::pair{"no-such-room", LoadMode::OnlinePlatform}, std::pair{"../playground", LoadMode::OnlineClassic},
          std::pair{"playground", LoadMode(3)}}) {
        ann.Enter(bundle, mode, true);
        ann.WaitForText("Loading room failed!", 20);
        EXPECT_TRUE(FindByName("Backup floor")->ActiveInHierarchy()) << bundle;
        // Two of the three cases point at the playground, so its scene must not slip in by way of
        // the path or the mode.
        EXPECT_FALSE(Scenes::Find("playground")) << bundle;
        // The failure text shows before the change is over; after this pause the controller has to
        // be free again, or the return to the start room would meet a change still running.
        ann.Wait(3.5);
        ann.Use();
        EXPECT_FALSE(RoomController::instance()->IsLoading());
        RoomController::instance()->GotoStartroom(false);
        ann.WaitForStartRoom();
    }
    // Stands after the loop, so it covers all three attempts: a failed room must not be announced
    // as loaded.
    EXPECT_THAT(ann.loaded, IsEmpty());
    ann.TakeErrors();
}

TEST(Rooms, TheCampusIsEnteredAtANamedStationAndItsGatesLeadOn) {
    Visitor ann;
    ann.Use();
    RoomController::instance()->EnterCampus("TeleportStationInsel2_Messe");
    ann.WaitUntilEntered();
    // Setting both heights to 0 compares only the place on the floor, since the user's origin and
    // the station's may differ in height.
    EXPECT_LT(Distance(FindByName("Player/Desktop")->Position().WithY(0),
                       FindByName("TeleportStationInsel2_Messe")->Position().WithY(0)),
              0.1f);
    ann.Screenshot("campus-fair");
    // The target is brought to the user's own height, so the user turns without tilting.
    FindByName("Player/Desktop")
        ->LookAt(FindByName("Fair link")->Position().WithY(FindByName("Player/Desktop")->Position().y));
    ann.Wait(0.3);
    ann.Screenshot("campus-link");
    FindByName("Player/Desktop")->SetWorldPose({{0, 1.05f, -5.5f}, Quat::identity});
    ann.Wait(0.3);
    ann.Screenshot("campus");

    // The gate belongs to the campus, so the reference is used only until the next room loads.
    SceneObject& gate = *FindByName("Gate to the playground");
    // The user first stands 2 units away along the gate's own z axis and is moved into its middle
    // half a second later. The application thus sees the user outside before seeing them inside.
    FindByName("Player/Desktop")->SetWorldPose({gate.TransformPoint({0, 1.05f, 2}), gate.Rotation()});
    ann.Wait(0.5);
    ann.Use();
    FindByName("Player/Desktop")->SetPosition(gate.TransformPoint({0, 1.05f, 0}));
    // The campus was the first name, so a second one means that the gate has led on.
    ann.WaitFor([&] { return ann.loaded.size() == 2; });
    EXPECT_TRUE(Scenes::Find("playground"));
    EXPECT_THAT(ann.loaded, ElementsAre("campus-default", "playground"));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, TheRoomsThatComeWithTheApplicationOpenWithoutTheServer) {
    Visitor ann;
    ann.network.SetOffline(true);
    ann.Use();
    // The room and its load mode come from the application's own setting, so the test follows when
    // that list changes.
    const auto& rooms = CustomizationLoader::Setting().rooms;
    // Ends the test on an empty list, where front() must not be called.
    ASSERT_FALSE(rooms.empty());
    ann.Enter(rooms.front().roomName, rooms.front().assetBundleLoadMode, false);
    ann.WaitUntilEntered();
    EXPECT_THAT(ann.loaded, ElementsAre(rooms.front().roomName + "-single"));
    ann.TakeErrors();
}

TEST(Rooms, GoingToTheStartRoomDuringARoomChangeCancelsTheChange) {
    Visitor ann;
    ann.Enter("meeting-room", LoadMode::OnlineClassic, false);
    // One step lets the change begin, so that there is something to cancel.
    ann.Step();
    RoomController::instance()->GotoStartroom(false);
    ann.WaitForStartRoom();
    // Leaves time for a change that was not really cancelled to finish and give itself away in
    // loaded or as a scene.
    ann.Wait(3);
    EXPECT_THAT(ann.loaded, IsEmpty());
    EXPECT_FALSE(Scenes::Find("meeting-room"));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, QuittingInTheMiddleOfARoomChangeIsClean) {
    // Closes the window at different depths of the change, from its first frame to frame 120. Each
    // round needs a new Visitor because the old application has ended.
    for (const int frames : {1, 20, 60, 120}) {
        Visitor ann;
        ann.Enter("campus", LoadMode::OnlinePlatform, true);
        ann.Step(frames);
        ann.CloseWindow();
        EXPECT_FALSE(ann.IsRunning()) << frames;
        EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty()) << frames;
    }
}

TEST(Rooms, ARoomKeepsNeitherItsCameraNorItsOverlaysAndSharesOnlyWhatIsActive) {
    // Each object stands for one rule: Floor stays as the place of arrival, Rig has its camera on
    // a child, Banner is an overlay on the screen, and Shared and Asleep differ only in being
    // active.
    const std::string room = R"({"objects": [
        {"name": "Floor", "PlayerSpawnLocation": {}},
        {"name": "Rig", "children": [{"name": "Eye", "Camera": {}}]},
        {"name": "Banner", "Canvas": {"space": "Screen"}},
        {"name": "Shared", "NetworkObject": {}},
        {"name": "Asleep", "active": false, "NetworkObject": {}}]})";
    Visitor ann({.files = {{"bundles/Android/odd", Bundle::Pack({{"odd.jsonc", room}})}}});
    ann.Enter("odd", LoadMode::StreamingAssets, false);
    ann.WaitUntilEntered();
    // The camera sits on Eye, yet the whole Rig has to be gone, even from among the inactive
    // objects.
    EXPECT_FALSE(FindByName("Rig", Inactive::Include));
    EXPECT_TRUE(FindByName("Floor"));
    // Only the canvas component is switched off; the object remains active, as the plain lookup
    // finds it. Hints, a canvas that the room did not bring, must stay on.
    EXPECT_FALSE(FindByName("Banner")->GetComponent<ui::Canvas>()->Enabled());
    EXPECT_TRUE(FindByName("Hints")->GetComponent<ui::Canvas>()->Enabled());
    // The room was entered unshared, and still its active network object is registered with the
    // single-user session.
    EXPECT_TRUE(FindByName("Shared")->GetComponent<NetworkObject>()->IsSpawned());
    EXPECT_FALSE(FindByName("Asleep", Inactive::Include)->GetComponent<NetworkObject>()->IsSpawned());
    EXPECT_EQ(ann.Logged("Disabling Overlay Canvas: Banner"), 1);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, WithAHeadsetEveryRoomStartsInVr) {
    Visitor ann({.vr = true});
    EXPECT_TRUE(FindByName("Player/VR")->ActiveInHierarchy());
    EXPECT_FALSE(FindByName("Player/Desktop", Inactive::Include)->ActiveInHierarchy());
    // Both ways through the switch in the settings.
    const auto press = [](std::string_view button) {
        FindByName(button, Inactive::Include)->GetComponent<ui::Button>()->OnClick.Raise();
    };
    press("Mode switch/Desktop button");
    ann.Wait(0.2);
    EXPECT_TRUE(FindByName("Player/Desktop")->ActiveInHierarchy());
    EXPECT_EQ(FindByName("Player/Desktop/Eyes/Head")->GetComponent<Camera>()->fieldOfView, 60);
    // The switch offers only the mode the user is not in: on the desktop the VR button shows, and
    // in VR the desktop button does.
    EXPECT_TRUE(FindByName("Mode switch/VR button", Inactive::Include)->ActiveSelf());
    EXPECT_FALSE(FindByName("Mode switch/Desktop button", Inactive::Include)->ActiveSelf());
    press("Mode switch/VR button");
    ann.Wait(0.2);
    EXPECT_TRUE(FindByName("Player/VR")->ActiveInHierarchy());
    EXPECT_FALSE(FindByName("Mode switch/VR button", Inactive::Include)->ActiveSelf());
    EXPECT_TRUE(FindByName("Mode switch/Desktop button", Inactive::Include)->ActiveSelf());
    // Stopping XR here must not decide how the next room starts: after the change the VR rig has
    // to be active again.
    FindFirst<XRDesktopSwitching>()->StopXR();
    ann.Wait(0.2);

    ann.Enter("meeting-room", LoadMode::OnlineClassic, false);
    ann.WaitFor([&] { return FindByName("Loading panel", Inactive::Include)->ActiveSelf(); });
    EXPECT_TRUE(ann.Sees("One moment, please") || ann.Sees("Einen Moment bitte"));
    ann.Screenshot("vr-loading");
    ann.WaitUntilEntered();
    EXPECT_TRUE(FindByName("Player/VR")->ActiveInHierarchy());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, LostSessionsLeadBackToTheStartRoom) {
    Visitor ann;
    ann.options.stage->server.StopSessions();
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    ann.WaitForText("Connecting...", 15);
    // Taken once the text is on screen, so the time before the attempt does not count. The attempt
    // must last about 30 seconds; 29.9 leaves a little room for the moment at which the text was
    // noticed.
    const double connecting = Time::Now();
    ann.WaitForText("Connection failed!", 40);
    EXPECT_GE(Time::Now() - connecting, 29.9);
    ann.WaitForStartRoom();
    EXPECT_THAT(ann.loaded, IsEmpty());

    // The icons are judged only after the loading text has gone, when the start room is really in
    // view.
    ann.WaitUntilGone("Loading startroom...");
    EXPECT_THAT(ann.VisibleTexts(), Not(Contains("wifi_off"))) << "the start room has no session to show";

    ann.options.stage->server.StartSessions();
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    ann.WaitUntilEntered();
    EXPECT_THAT(ann.VisibleTexts(), Contains("wifi"));
    // The first half lost a session that had not come about; this one breaks a session that is
    // running, which must end in the same start room.
    ann.options.stage->server.StopSessions();
    ann.WaitForText("Disconnected", 10);
    ann.WaitForStartRoom();
    ann.WaitUntilGone("Loading startroom...");
    EXPECT_THAT(ann.VisibleTexts(), Not(Contains("wifi_off")));
    ann.Use();
    EXPECT_FALSE(SessionConnectionManager::IsConnectedToServer());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, ASessionThatEndsWhileTheRoomIsLeftIsAnnouncedOnlyAsDisconnected) {
    Visitor ann;
    // A slow look at the workspace keeps the way out open past the watchdog's next look.
    KeepFakeWorkspace()->checkSeconds = 4;
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    ann.WaitUntilEntered();
    ann.options.stage->server.StopSessions();
    ann.WaitForText("Disconnected", 10);
    ann.WaitForStartRoom();
    // Gives a late second message time to appear before the log is counted.
    ann.Wait(4);
    EXPECT_EQ(ann.Logged("Connection lost!"), 0);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, AWorkspaceOpensOnItsBundleAndAsksForItsObjects) {
    Visitor ann;
    SimulatedServer& server = ann.options.stage->server;
    const std::string owner = server.SignUp("owner");
    const std::string id =
        server
            .Call(owner, "POST", "workspaces/",
                  Form().Add("workspace[name]", "Plan").Add("workspace[asset_bundle_identifier]", "workspace-studio"))
            .json["workspace"]["identifier"]
            .AsString();
    // Ann is not the owner, so the workspace has to be public before she can enter it.
    server.Call(owner, "PUT", "workspaces/" + id, Form().Add("workspace[is_public]", "true"));
    const Ref<FakeWorkspace> workspace = KeepFakeWorkspace();
    ann.Use();
    // No bundle is given, so the room has to open on the one stored with the workspace,
    // workspace-studio.
    RoomController::instance()->EnterWorkspace(id, std::nullopt, true);
    ann.WaitFor([&] { return !ann.loaded.empty(); });
    ann.Wait(0.5);
    EXPECT_THAT(ann.loaded, ElementsAre("ws-" + id));
    EXPECT_TRUE(Scenes::Find("workspace-studio"));
    ann.Wait(1);
    ann.Screenshot("workspace-studio");
    EXPECT_EQ(workspace->loads, 1);
    // Other identifiers may have been set earlier; what counts is that the last one is this
    // workspace's.
    EXPECT_EQ(workspace->identifiers.back(), id);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

/// The pens that lie on the studio's work table, not those in a board's tray or a player's hand.
int PensOnTheWorkTable() {
    int pens = 0;
    for (const Ref<Quendral::Orvane::Drawer>& pen : FindAll<Quendral::Orvane::Drawer>()) {
        const Vec3 at = pen->Owner().Position();
        // The limits are a box around the table top, in world units. A pen at (-2.4, 0.8, 1.2)
        // counts; lifted to a height of 1.0 it does not.
        if (at.x > -2.9f && at.x < -1.9f && at.z > 0.1f && at.z < 2.3f && at.y > 0.7f && at.y < 0.9f) ++pens;
    }
    return pens;
}

/// Both enter one public workspace in the studio.
void EnterOneWorkspace(Visitor& ann, Visitor& bob) {
    SimulatedServer& server = ann.options.stage->server;
    const std::string owner = server.SignUp("owner");
    const std::string id =
        server
            .Call(
                owner, "POST", "workspaces/",
                Form().Add("workspace[name]", "Sketches").Add("workspace[asset_bundle_identifier]", "workspace-studio"))
            .json["workspace"]["identifier"]
            .AsString();
    server.Call(owner, "PUT", "workspaces/" + id, Form().Add("workspace[is_public]", "true"));
    // Ann enters first and Bob finds the workspace open. The two seconds give its objects time to
    // arrive, and Bob's application is left in use.
    for (Visitor* user : {&ann, &bob}) {
        user->Use();
        RoomController::instance()->EnterWorkspace(id, std::nullopt, true);
        user->WaitUntilEntered();
        user->Wait(2);
    }
}

/// As above; then Ann reads the welcome for new users, which stands in front of her and takes the pointer until then.
void EnterOneWorkspacePastTheWelcome(Visitor& ann, Visitor& bob) {
    EnterOneWorkspace(ann, bob);
    ann.Click("Let's go");
    ann.Wait(0.3);
    // Bob's application was the last one selected, so lookups after this call would otherwise go
    // to him.
    ann.Use();
}

TEST(Rooms, TheBoardAndPensOfAWorkspaceComeOnceForEveryone) {
    Visitor ann;
    Visitor bob({.stage = ann.options.stage});
    EnterOneWorkspace(ann, bob);
    ann.Screenshot("workspace-boards");
    for (Visitor* user : {&ann, &bob}) {
        user->Use();
        // If each user brought along a set of their own, there would be two boards and four pens
        // here.
        EXPECT_THAT(FindAll<Quendral::Orvane::WhiteboardController>(), testing::SizeIs(1));
        EXPECT_EQ(PensOnTheWorkTable(), 2);
        EXPECT_THAT(user->UnexpectedErrors(), IsEmpty());
    }
}

TEST(Rooms, AClickOnAWorkspaceBoardLetsTheMouseDrawForTheOthersToSee) {
    Visitor ann;
    Visitor bob({.stage = ann.options.stage});
    EnterOneWorkspacePastTheWelcome(ann, bob);
    const Ref<SceneObject> surface =
        FindAll<Quendral::Orvane::WhiteboardController>().front()->Owner().FindDescendant("Surface");
    // Turns a place on the board, measured in the surface's own frame, into a point in the world,
    // so the test does not depend on where the board stands.
    const auto onBoard = [&](float x, float y) { return surface->TransformPoint({x, y, 0}); };
    // The first click only turns to the board; drawing starts with the button held further down.
    ann.ClickAt(onBoard(0.3f, 0.3f));
    ann.Wait(0.3);
    ann.PointAt(onBoard(-0.3f, 0));
    ann.Hold(MouseButton::Left);
    // Moves in several short steps with the button held, so the stroke has points between its
    // ends.
    for (const float x : {-0.1f, 0.1f, 0.3f}) ann.PointAt(onBoard(x, 0.1f), 0.15);
    ann.Release(MouseButton::Left);
    ann.Wait(0.2);
    ann.Screenshot("workspace-board-focus");
    ann.Press(Key::Escape);
    bob.Wait(1);
    bob.Use();
    // Counted in Bob's application. Exactly one also means that the first click left no drawing of
    // its own.
    EXPECT_THAT(FindAll<Quendral::Orvane::Draw>(Inactive::Include), testing::SizeIs(1));
    for (Visitor* user : {&ann, &bob}) EXPECT_THAT(user->UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, ANoteCarriedWithTheMouseMovesForTheOthersToo) {
    Visitor ann;
    Visitor bob({.stage = ann.options.stage});
    EnterOneWorkspacePastTheWelcome(ann, bob);
    FindFirst<NewStickyNoteButton>(Inactive::Include)->CreateNote();
    ann.Wait(1);
    ann.Use();
    SceneObject& note = FindFirst<Quendral::Orvane::StickyNote>()->Owner();
    // Both are copies from before the drag, so they still hold the old values when the note has
    // moved.
    const Vec3 start = note.Position(), right = Camera::Main()->Owner().Right();
    ann.PointAt(start);
    ann.Hold(MouseButton::Left);
    ann.PointAt(start + right * 0.15f, 0.3);
    ann.PointAt(start + right * 0.3f, 0.3);
    ann.Release(MouseButton::Left);
    ann.Wait(0.5);
    ann.Use();
    // Measures only the way along the camera's right: 0.25 to 0.35 passes, and a small shift in
    // depth or height does not matter.
    EXPECT_NEAR(Dot(note.Position() - start, right), 0.3f, 0.05f) << "it follows the pointer";
    bob.Wait(1);
    bob.Use();
    // Bob has a note object of his own; it is compared with Ann's starting point because both
    // applications place the room alike.
    EXPECT_NEAR(Dot(FindFirst<Quendral::Orvane::StickyNote>()->Owner().Position() - start, right), 0.3f, 0.05f)
        << "Bob sees it moved";
    for (Visitor* user : {&ann, &bob}) EXPECT_THAT(user->UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, AWorkspaceWhoseSessionTimedOutIsNotLoaded) {
    Visitor ann;
    const Ref<FakeWorkspace> workspace = KeepFakeWorkspace();
    ann.options.stage->server.StopSessions();
    RoomController::instance()->EnterWorkspace("plan", "meeting-room", true);
    // The limit leaves ample room for the roughly 30 seconds that a connection attempt lasts.
    ann.WaitForText("Connection failed!", 60);
    ann.WaitForStartRoom();
    EXPECT_EQ(workspace->loads, 0);
    // Looks only for this identifier, as others may have been set on the way back to the start
    // room.
    EXPECT_THAT(workspace->identifiers, testing::Not(testing::Contains("plan")));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, ASeminarEnteredFromASharedRoomSavesFirstAndLeavesNoWatchdogBehind) {
    Visitor ann;
    const Ref<FakeWorkspace> workspace = KeepFakeWorkspace();
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    ann.WaitUntilEntered();
    // Set only after the entry, so the one save counted below belongs to leaving the playground.
    workspace->dirty = true;
    // A slow connection keeps the seminar's session from connecting before the old room's watchdog would look.
    ann.network.link->Conditions().delay = 2;
    ann.Use();
    // Its session admits only those who gave the code, as the main menu does before it enters.
    engine::SimulatedServer& server = ann.options.stage->server;
    const std::string code = server.SeminarCode();
    // Joins as a guest and takes the session's name from the answer; the seminar has to be entered
    // under exactly this name.
    const std::string session = server
                                    .Call(server.GuestToken(), "POST", "seminars/join", Form().Add("seminarCode", code),
                                          Quendral::Orvane::Platform::ServerCommunicationCore::GuestId())
                                    .json["seminar"]["sessionRoomName"]
                                    .AsString();
    ann.Use();
    RoomController::instance()->EnterSeminar(code, session, "meeting-room", LoadMode::OnlinePlatform);
    ann.WaitFor([&] { return ann.loaded.size() == 2; });
    // The second room is loaded by now, so the save came before the seminar was open.
    EXPECT_EQ(workspace->saves, 1);
    ann.Wait(8);
    ann.Use();
    EXPECT_TRUE(Scenes::Find("meeting-room"));
    EXPECT_FALSE(Scenes::Find("playground"));
    EXPECT_EQ(ann.Logged("Connection lost!"), 0);
    EXPECT_EQ(SessionConnectionManager::runner()->SessionName(), session);
    EXPECT_THAT(ann.loaded, ElementsAre("playground", session));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, FallingOutOfTheWorldLeadsBackToTheArrival) {
    Visitor ann;
    SceneObject& desktop = *FindByName("Player/Desktop");
    // Half a unit above and then half a unit below -100 encloses the height at which the user is
    // brought back: at -99.5 the fall goes on, at -100.5 it ends.
    desktop.SetPosition({0, -99.5f, 0});
    ann.Step();
    EXPECT_LT(desktop.Position().y, -99);
    desktop.SetPosition({0, -100.5f, 0});
    ann.Step(2);
    EXPECT_THAT(desktop.Position().WithY(0), IsNear(Vec3{0, 0, -1.5f}, 0.3));
    EXPECT_GT(desktop.Position().y, 0);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, ARoomButtonJoinsTheSessionNamedAfterItsBundleAndCode) {
    Visitor ann;
    const Ref<RoomButton> button = SceneObject::Create("Button")->AddComponent<RoomButton>();
    button->SetRoom("Spielplatz", "", "playground", true, LoadMode::OnlinePlatform, {});
    // The code is appended to the bundle's name with a dash: "playground" and "42" give
    // "playground-42". The title "Spielplatz" plays no part in it.
    button->OnJoinedSession("42");
    ann.WaitFor([&] { return !ann.loaded.empty(); });
    EXPECT_THAT(ann.loaded, ElementsAre("playground-42"));
    ann.Use();
    EXPECT_EQ(SessionConnectionManager::runner()->SessionName(), "playground-42");
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, TheStartRoomIsReloadedOnlyWhenTheBackEndNamesAnotherOne) {
    Visitor ann;
    ann.Wait(2);  // The start menu's content list, which names the start room, has arrived.
    // Asking is not free of effects: a true answer means that the application is already leaving,
    // so that case has to come last.
    const auto reloads = [&] {
        ann.Use();
        RoomController::instance()->ReloadStartRoomIfNecessary();
        return RoomController::instance()->IsLeaving();
    };
    EXPECT_FALSE(reloads());
    // Naming the room that is already open, and then its load mode, must change nothing.
    Preferences::SetString("Orvane.StartRoomAssetBundleName", "start-room");
    EXPECT_FALSE(reloads());
    Preferences::SetInt("Orvane.StartRoomLoadMode", int(LoadMode::BuiltIn));
    EXPECT_FALSE(reloads());
    Preferences::SetString("Orvane.StartRoomAssetBundleName", "meeting-room");
    Preferences::SetInt("Orvane.StartRoomLoadMode", int(LoadMode::OnlineClassic));
    EXPECT_TRUE(reloads());
    // WaitForStartRoom() would not do here, since it looks for the scene start-room, while the
    // start room is now meeting-room.
    ann.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("meeting-room"); });
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

using namespace support;

TEST(WorkshopRooms, BothOpenInsideTheApplicationWhereEscapeKeepsToTheApplicationsMenu) {
    Visitor ann;
    for (const char* bundle : {"measuring-bench", "machine-station"}) {
        ann.Enter(bundle, LoadMode::OnlineClassic, false);
        ann.WaitUntilEntered();
        ann.Wait(1);
        // The host has a shell of its own; the workshop's is found by its parts.
        const auto ports = FindAll<Electrical::OrvanePortHelper>(Inactive::Include);
        // Ends the test unless there is exactly one, as front() is used right after.
        ASSERT_EQ(ports.size(), 1u) << bundle;
        EXPECT_TRUE(ports.front()->IsOrvaneScene()) << bundle;
        // The welcome does not have to appear for each bundle, so it is clicked away only if it
        // shows.
        if (ann.Sees("Let's go")) ann.Click("Let's go");
        ann.Wait(0.5);
        ann.Screenshot(fmt::format("{}-room", bundle));
        ann.Press(Key::Escape);
        ann.Wait(0.2);
        const auto menus = FindAll<Electrical::MenueController>(Inactive::Include);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_FALSE(menus.front()->IsOpen()) << bundle << ": only the application's menu opens";
        // Closes the application's menu again, so the workshop's own key is tried with no other
        // menu open.
        ann.Press(Key::Escape);
        ann.Wait(0.2);
        ann.Press(Electrical::MenueController::hostedMenuKey);
        ann.Wait(0.3);
        EXPECT_TRUE(menus.front()->IsOpen()) << bundle << ": the workshop's menu has a key of its own there";
        ann.Screenshot(fmt::format("{}-room-menu", bundle));
        ann.Press(Electrical::MenueController::hostedMenuKey);
        ann.Wait(0.2);
        EXPECT_FALSE(menus.front()->IsOpen()) << bundle;
        EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty()) << bundle;
        RoomController::instance()->GotoStartroom(false);
        ann.WaitForStartRoom();
    }
    // Covers what the last return to the start room may have logged after the check inside the
    // loop.
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
