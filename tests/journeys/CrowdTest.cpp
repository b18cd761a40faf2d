#include <cstdlib>
#include <set>

#include "common/Snapshot.h"
#include "engine/net/NetworkObject.h"
#include "engine/scene/Search.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "social/chat/ChatController.h"
#include "support/app/TestUser.h"
#include "workspace/media/MediaController.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Orvane {
namespace {

using namespace support;

constexpr std::array rooms{"playground", "meeting-room", "workspace"};

// Under the sanitizers ten applications run ten times slower: there the crowd gathers only when asked to, with
// ORVANE_CROWD_SEEDS, and its storm is shorter.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
constexpr std::array cubes{"Instant cube", "Kinematic cube", "Force cube", "Newton cube"};

/// One of the crowd: a whole application that goes where chance sends it.
class Member : public TestUser {
public:
    Member(int number, Shared<Stage> stage) : TestUser({.stage = std::move(stage)}), number(number) {}

    /// In the start room, or in a room that has finished loading, or on the floor that a failed load leaves the
    /// user standing on, as the room lifecycle means it to.
    bool Settled() {
        Use();
        const Ref<RoomController> controller = RoomController::instance();
        if (!controller || controller->IsLoading() || controller->IsLeaving()) return false;
        if (RoomController::InStartroom()) return bool(Scenes::Find("start-room"));
        return controller->currentRoomScene ||
               (controller->BackupFloorPlane && controller->BackupFloorPlane->ActiveInHierarchy());
    }

    /// The room it stands in, or empty for the start room or while on the way.
    std::string Room() {
        if (!Settled() || RoomController::InStartroom()) return {};
        if (WorkspaceController::Instance() && !WorkspaceController::Instance()->workspaceIdentifier.empty())
            return "workspace";
        return Scenes::Find("playground") ? "playground" : Scenes::Find("meeting-room") ? "meeting-room" : "";
    }

    /// For a failure's message: the lifecycle's flags and the end of the log.
    std::string State() {
        Use();
        const Ref<RoomController> controller = RoomController::instance();
        std::string state = controller ? fmt::format("loading {} leaving {} start room {} scene {}",
                                                     controller->IsLoading(), controller->IsLeaving(),
                                                     RoomController::InStartroom(), bool(controller->currentRoomScene))
                                       : "no room controller";
        for (std::size_t line = log.size() > 8 ? log.size() - 8 : 0; line < log.size(); ++line)
            state += "\n  " + log[line].text;
        return state;
    }

    Ref<SceneObject> Rig() {
        Use();
        const Ref<SceneObject> desktop = FindByName("Player/Desktop");
        return desktop && desktop->ActiveInHierarchy() ? desktop : FindByName("Player/VR");
    }

    const int number;
    bool guest = true;
    double offlineUntil = 0;
};

/// Ten whole applications and their server. The users enter and leave rooms, carry cubes, place things, save and
/// chat at random, while links fail, clients die and the server restarts; afterwards, at rest, they must agree.
class Crowd : public testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        if (sanitized && !std::getenv("ORVANE_CROWD_SEEDS")) GTEST_SKIP() << "set ORVANE_CROWD_SEEDS to run it here";
        const std::string owner = server().SignUp("owner");
        workspace = server()
                        .Call(owner, "POST", "workspaces/",
                              Form()
                                  .Add("workspace[name]", "Crowd")
                                  .Add("workspace[asset_bundle_identifier]", "workspace-studio"))
                        .json["workspace"]["identifier"]
                        .AsString();
        server().Call(owner, "PUT", "workspaces/" + workspace, Form().Add("workspace[is_public]", "true"));
        token = owner;
        for (int number = 0; number < 10; ++number) users.push_back(std::make_unique<Member>(number, stage));
        // Most have an account; the last ones stay guests, who may not save the workspace.
        for (int number = 0; number < 7; ++number) SignIn(*users[number]);
    }

    void SignIn(Member& user) {
        const std::string name = fmt::format("crowd{}", user.number);
        server().SignUp(name);
        user.WaitForText("Continue as a guest");
        user.Wait(2);
        user.Fill("E-mail address...", name + "@example.org");
        user.Click("Send code");
        user.WaitForText("A sign-in code was sent to " + name + "@example.org.");
        user.Fill("Code", server().CodeFor(name + "@example.org"));
        user.Click("login");
        user.WaitForText("Invite code");
        user.guest = false;
    }

    SimulatedServer& server() { return stage->server; }
    double Now() const { return stage->clock->Now(); }

    void Run(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            users.front()->Step();
            for (const auto& user : users) {
                if (user->offlineUntil && Now() >= user->offlineUntil) {
                    user->network.SetOffline(false);
                    user->offlineUntil = 0;
                }
            }
            RecordAcknowledgedSaves();
        }
    }

    /// Whatever a user's workspace has been told is saved must still be stored at the end.
    void RecordAcknowledgedSaves() {
        for (const auto& user : users) {
            if (user->Room() != "workspace") continue;
            const Ref<WorkspaceController> controller = WorkspaceController::Instance();
            if (controller && controller->propertiesById && !controller->IsSaving())
                for (const auto& [id, record] : *controller->propertiesById) acknowledged.insert(id);
        }
    }

    void Go(Member& user) {
        user.Use();
        const std::string room = rooms[random.Range(0, int(rooms.size()))];
        const Ref<RoomController> controller = RoomController::instance();
        if (!controller) return;
        if (random.Range(0, 4) == 0 && !RoomController::InStartroom()) return controller->GotoStartroom(false);
        if (room == "workspace") return controller->EnterWorkspace(workspace, std::nullopt, true);
        controller->EnterRoom(room, room, LoadMode::OnlinePlatform, true);
    }

    /// Takes a cube and puts it down on the benches, as carrying it there would.
    void CarryCube(Member& user) {
        user.Use();
        const Ref<SceneObject> cube = FindByName(cubes[random.Range(0, int(cubes.size()))]);
        const Ref<SceneObject> bench = FindByName("Grabbing");
        if (!cube || !bench) return;
        cube->GetComponent<OrvaneNetworkIdentity>()->RequestAuthority();
        user.Wait(random.Range(0.05f, 0.4f));
        user.Use();
        if (cube) cube->SetPosition(bench->Position() + Vec3{random.Range(-0.8f, 0.8f), random.Range(1.0f, 1.4f), 0});
    }

    void PlaceOrSave(Member& user) {
        user.Use();
        if (random.Range(0, 3) == 0) {
            if (const Ref<WorkspaceController> controller = WorkspaceController::Instance()) controller->Save();
            return;
        }
        WorkspaceObjectProperties props{.name = "Cube", .type = WorkspaceObjectType::BuiltIn};
        props.position = {random.Range(-2.f, 2.f), 0.5f, random.Range(1.f, 3.f)};
        if (const auto media = Quendral::Orvane::MediaController::Instance())
            media->CreateWorkspaceObject(props, false);
    }

    void Chat(Member& user) {
        user.Use();
        if (const Ref<ChatController> chat = FindFirst<ChatController>()) {
            chat->SetMessageFieldText(fmt::format("Hallo von {}", user.number));
            chat->SubmitChat();
        }
    }

    void Act(Member& user) {
        const std::string room = user.Room();
        switch (random.Range(0, 10)) {
        case 0:
        case 1: return Go(user);
        case 2: return Chat(user);
        case 3:
            user.network.SetOffline(true);
            user.offlineUntil = Now() + random.Range(1.f, 8.f);
            return;
        case 4:
            if (random.Range(0, 4) != 0) break;
            // The process dies: nothing it would say on the way out reaches anyone.
            user.network.SetOffline(true);
            user.Restart();
            user.network.SetOffline(false);
            return;
        default: break;
        }
        if (room == "playground") CarryCube(user);
        if (room == "workspace") PlaceOrSave(user);
    }

    void RestartServer() {
        server().Stop();
        Run(random.Range(1.f, 6.f));
        server().Start();
    }

    /// Where each shared object of the playground lies, as a user would compare by looking.
    static std::map<std::string, Vec3> PlaygroundPicture(Member& user) {
        user.Use();
        std::map<std::string, Vec3> seen;
        for (const Ref<OrvaneNetworkTransform>& moving : FindAll<OrvaneNetworkTransform>())
            seen[moving->Owner().Name()] = moving->Owner().Position();
        return seen;
    }

    /// Poses travel rounded to a millimetre, so peers may differ by that much.
    static void ExpectSamePicture(Member& one, Member& other) {
        const auto mine = PlaygroundPicture(one), theirs = PlaygroundPicture(other);
        ASSERT_EQ(mine.size(), theirs.size()) << "user " << other.number;
        for (const auto& [name, at] : mine) {
            ASSERT_TRUE(theirs.contains(name)) << name << " is missing for user " << other.number;
            EXPECT_LT(Distance(at, theirs.at(name)), 0.01f) << name << " for user " << other.number;
        }
    }

    static std::set<std::uint32_t> WorkspaceObjects(Member& user) {
        user.Use();
        std::set<std::uint32_t> ids;
        for (const Ref<WorkspaceObject>& object : FindAll<WorkspaceObject>()) ids.insert(object->workspaceObjectId);
        return ids;
    }

    /// Walking forward for a moment moves the user's rig.
    static bool Walks(Member& user) {
        const Ref<SceneObject> rig = user.Rig();
        if (!rig) return false;
        const Vec3 before = rig->Position();
        user.Hold(Key::W);
        user.Wait(0.6);
        user.Release(Key::W);
        user.Wait(0.2);
        return rig && Distance(rig->Position(), before) > 0.2f;
    }

    const Shared<Stage> stage = std::make_shared<Stage>();
    std::vector<std::unique_ptr<Member>> users;
    Random random{GetParam()};
    std::string workspace, token;
    std::set<std::uint32_t> acknowledged;
};

TEST_P(Crowd, AfterAStormEveryoneStandsSomewhereUsefulAndAgrees) {
    SCOPED_TRACE(fmt::format("seed {}", GetParam()));
    for (const auto& user : users) {
        user->network.link->Conditions() = {.delay = 0.05, .jitter = 0.03, .loss = 0.03, .duplication = 0.02};
        Go(*user);
    }
    for (int round = 0; round < (sanitized ? 40 : 150); ++round) {
        Member& user = *users[random.Range(0, int(users.size()))];
        Act(user);
        if (random.Range(0, 40) == 0) RestartServer();
        Run(random.Range(0.1f, 1.5f));
    }

    // The storm is over: every cable is plugged in, and everyone gets to where they were going.
    for (const auto& user : users) {
        user->network.SetOffline(false);
        user->offlineUntil = 0;
        user->network.link->Conditions() = {};
    }
    Run(40);
    for (const auto& user : users) user->TakeErrors();  // What went wrong while links and the server were down.
    for (const auto& user : users)
        fmt::print("user {} is in {}\n", user->number, user->Room().empty() ? "the start room" : user->Room());
    fmt::print("{} objects acknowledged as saved\n", acknowledged.size());
    for (const auto& user : users) {
        SCOPED_TRACE(fmt::format("user {}", user->number));
        ASSERT_TRUE(user->IsRunning());
        EXPECT_TRUE(user->Settled()) << user->State();
        EXPECT_TRUE(Walks(*user)) << "in " << (user->Room().empty() ? "the start room" : user->Room());
    }
    Run(5);

    std::map<std::string, std::vector<Member*>> byRoom;
    for (const auto& user : users) byRoom[user->Room()].push_back(user.get());
    for (Member* other : byRoom["playground"]) ExpectSamePicture(*byRoom["playground"].front(), *other);
    for (Member* other : byRoom["workspace"])
        EXPECT_EQ(WorkspaceObjects(*other), WorkspaceObjects(*byRoom["workspace"].front())) << other->number;

    // Everyone leaves, which saves, and nothing that was acknowledged is missing from the store.
    for (const auto& user : users) {
        user->Use();
        if (!RoomController::InStartroom()) RoomController::instance()->GotoStartroom(false);
    }
    Run(15);
    std::set<std::uint32_t> stored;
    for (const auto& record :
         WorkspaceContainer::FromJson(server().Call(token, "GET", "workspaces/" + workspace + "/snapshot").json).data)
        stored.insert(record.id);
    for (const std::uint32_t id : acknowledged) EXPECT_TRUE(stored.contains(id)) << "saved object " << id << " lost";

    for (const auto& user : users) {
        std::vector<std::string> errors = user->TakeErrors();
        std::erase_if(errors, [&](const std::string& error) {
            return error.starts_with("Initializing XR Failed") ||
                   (user->guest && error.starts_with("Guests may only save a workspace"));
        });
        for (const std::string& error : errors) ADD_FAILURE() << "user " << user->number << ": " << error;
    }
}

/// The suite runs a few seeds; ORVANE_CROWD_SEEDS=200 runs more.
std::vector<std::uint64_t> Seeds() {
    const char* wanted = std::getenv("ORVANE_CROWD_SEEDS");
    const int count = wanted ? std::max(1, std::atoi(wanted)) : sanitized ? 1 : 2;
    std::vector<std::uint64_t> seeds;
    for (int seed = 1; seed <= count; ++seed) seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(, Crowd, testing::ValuesIn(Seeds()));

}  // namespace
}  // namespace Orvane
