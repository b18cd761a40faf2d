#include <cstdlib>
#include <set>

#include "common/Snapshot.h"
#include "engine/net/NetworkObject.h"
#include "engine/scene/Search.h"
#include "presence/players/OrvaneAvatarSync.h"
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

/// What the storm may make an application report, each with its cause. Anything else fails the seed.
constexpr std::pair<std::string_view, std::string_view> explainedErrors[] = {
    {"Initializing XR Failed", "the test machine has no headset"},
    {"Guests may only save a workspace", "the last users are guests, and the workspace saves when they leave"},
    {"Could not connect to the server", "a link is down, or the server restarts"},
    {"loading for scene loading failed", "the bundle could not be fetched while the link or the server was down"},
    {"The workspace could not be loaded", "its snapshot could not be fetched while the link or the server was down"},
    {"Failed to load Avatar", "the avatar's model could not be fetched while the link or the server was down"},
};

/// Ten whole applications and their server. The users enter and leave rooms, carry cubes, place things, save and
/// chat at random, while links fail, clients die and the server restarts; afterwards, at rest, they must agree.
class Crowd : public testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        if (sanitized && !std::getenv("ORVANE_CROWD_SEEDS") && !std::getenv("ORVANE_SEED"))
            GTEST_SKIP() << "set ORVANE_CROWD_SEEDS to run it here";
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

    static void ExpectOnlyExplainedErrors(Member& user) {
        for (const std::string& error : user.TakeErrors())
            if (std::ranges::none_of(explainedErrors, [&](const auto& known) { return Contains(error, known.first); }))
                ADD_FAILURE() << "user " << user.number << " during the storm: " << error;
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

    /// Sends every user to one place and waits until all stand there.
    void Gather(const std::string& room) {
        for (const auto& user : users) {
            if (user->Room() == room) continue;
            user->Use();
            const Ref<RoomController> controller = RoomController::instance();
            if (room == "workspace")
                controller->EnterWorkspace(workspace, std::nullopt, true);
            else
                controller->EnterRoom(room, room, LoadMode::OnlinePlatform, true);
        }
        const auto arrived = [&] {
            return std::ranges::all_of(users, [&](const auto& user) { return user->Room() == room; });
        };
        for (int second = 0; second < 60 && !arrived(); ++second) Run(1);
        Run(5);
        for (const auto& user : users)
            EXPECT_EQ(user->Room(), room) << "user " << user->number << ": " << user->State();
    }

    /// In calm, a message reaches everyone in the room, and a private one its addressee alone. Both are typed, as a
    /// user would.
    void ExpectChatReachesWhomItShould() {
        const std::string everyone = fmt::format("Treffpunkt {}", GetParam()), whisper = "Nur fuer dich";
        const auto say = [](Member& user, const std::string& text) {
            user.Press(Key::Return);
            user.Type(text);
            user.Press(Key::Return);
            user.Wait(0.5);
        };
        Run(5);
        say(*users[0], everyone);
        Member& whisperer = *users[1];
        const std::string addressee = "crowd2";
        whisperer.Press(Key::Return);
        whisperer.Type("@" + addressee);
        whisperer.Wait(0.3);
        whisperer.Use();
        EXPECT_TRUE(ChatController::Instance()->IsPrivate())
            << "user 1 cannot address " << addressee << " among " << Join(ChatController::playerUniqueNames(), ", ");
        whisperer.Type(whisper);
        whisperer.Press(Key::Return);
        whisperer.Wait(0.5);
        Run(5);
        for (const auto& user : users) {
            user->Use();
            const Ref<ChatController> chat = ChatController::Instance();
            const std::string history = chat ? chat->History() : "";
            if (user.get() != users[0].get())
                EXPECT_TRUE(Contains(history, everyone)) << "user " << user->number << " missed it:\n" << history;
            if (user.get() != &whisperer)
                EXPECT_EQ(Contains(history, whisper), user->number == 2)
                    << "user " << user->number << " and the whisper to " << addressee << ":\n"
                    << history;
        }
    }

    /// One who may places an object and saves; what the server then holds is what that user was told it stored.
    void ExpectASaveStoredAsAcknowledged() {
        const auto saver = std::ranges::find_if(users, [](const auto& user) { return !user->guest; });
        ASSERT_NE(saver, users.end());
        Member& user = **saver;
        PlaceObject(user);
        Run(2);
        user.Use();
        WorkspaceController::Instance()->Save();
        for (int second = 0; second < 20; ++second) {
            Run(1);
            user.Use();
            if (!WorkspaceController::Instance()->IsSaving() && WorkspaceController::Instance()->propertiesById) break;
        }
        user.Use();
        const Ref<WorkspaceController> controller = WorkspaceController::Instance();
        ASSERT_TRUE(controller->propertiesById && !controller->IsSaving()) << "the save was not acknowledged";
        const auto told = *controller->propertiesById;
        ASSERT_FALSE(told.empty());
        std::map<std::uint32_t, WorkspaceObjectProperties> stored;
        for (auto& record :
             WorkspaceContainer::FromJson(server().Call(token, "GET", "workspaces/" + workspace + "/snapshot").json)
                 .data)
            stored[record.id] = record;
        EXPECT_EQ(stored.size(), told.size());
        for (auto [id, record] : told) {
            // A stored record without a drawing or a note reads back with empty ones.
            if (!record.drawProperties) record.drawProperties.emplace();
            if (!record.noteProperties) record.noteProperties.emplace();
            ASSERT_TRUE(stored.contains(id)) << "acknowledged object " << id << " is not stored";
            const Vec3 at = stored.at(id).position;
            EXPECT_TRUE(stored.at(id).Equals(record))
                << "object " << id << " is stored at " << at.x << " " << at.y << " " << at.z << ", acknowledged at "
                << record.position.x << " " << record.position.y << " " << record.position.z;
        }
        for (const std::uint32_t id : acknowledged)
            EXPECT_TRUE(stored.contains(id)) << "object " << id << ", acknowledged during the storm, is lost";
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
        PlaceObject(user);
    }

    void PlaceObject(Member& user) {
        user.Use();
        WorkspaceObjectProperties props{.name = "Cube", .type = WorkspaceObjectType::BuiltIn};
        props.position = {random.Range(-2.f, 2.f), 0.5f, random.Range(1.f, 3.f)};
        if (const auto media = Quendral::Orvane::MediaController::Instance())
            media->CreateWorkspaceObject(props, false);
    }

    void Chat(Member& user, const std::string& text = {}) {
        user.Use();
        if (const Ref<ChatController> chat = FindFirst<ChatController>()) {
            chat->SetMessageFieldText(text.empty() ? fmt::format("Hallo von {}", user.number) : text);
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

    /// Where each shared object of the room lies, as a user would compare by looking: the playground's by name, a
    /// workspace's by their ids.
    static std::map<std::string, Vec3> Picture(Member& user) {
        user.Use();
        std::map<std::string, Vec3> seen;
        for (const Ref<OrvaneNetworkTransform>& moving : FindAll<OrvaneNetworkTransform>())
            seen[moving->Owner().Name()] = moving->Owner().Position();
        for (const Ref<WorkspaceObject>& object : FindAll<WorkspaceObject>())
            seen[fmt::format("object {}", object->workspaceObjectId)] = object->Owner().Position();
        return seen;
    }

    /// Who holds each shared object of the room, as its state authority.
    static std::map<std::string, std::string> Holders(Member& user) {
        user.Use();
        std::map<std::string, std::string> held;
        for (const Ref<OrvaneNetworkTransform>& moving : FindAll<OrvaneNetworkTransform>())
            if (const Ref<NetworkObject> object = moving->Owner().GetComponent<NetworkObject>())
                held[moving->Owner().Name()] = object->StateAuthority().ToString();
        return held;
    }

    /// Poses travel rounded to a millimetre, so peers may differ by that much. Who holds what is the same for all.
    static void ExpectSamePicture(Member& one, Member& other) {
        EXPECT_EQ(Holders(one), Holders(other)) << "user " << other.number;
        const auto mine = Picture(one), theirs = Picture(other);
        ASSERT_EQ(mine.size(), theirs.size()) << "user " << other.number;
        for (const auto& [name, at] : mine) {
            ASSERT_TRUE(theirs.contains(name)) << name << " is missing for user " << other.number;
            EXPECT_LT(Distance(at, theirs.at(name)), 0.01f) << name << " for user " << other.number;
        }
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
    SCOPED_TRACE(fmt::format("seed {}; ORVANE_SEED={} runs it alone", GetParam(), GetParam()));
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
    for (const auto& user : users) ExpectOnlyExplainedErrors(*user);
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
    for (const std::string room : {"playground", "workspace"})
        for (Member* other : byRoom[room]) ExpectSamePicture(*byRoom[room].front(), *other);

    // The rendezvous: whatever the storm left, all meet in the playground and then in the workspace, and agree.
    Gather("playground");
    for (const auto& user : users) ExpectSamePicture(*users.front(), *user);
    ExpectChatReachesWhomItShould();
    Gather("workspace");
    ExpectASaveStoredAsAcknowledged();
    Run(3);
    for (const auto& user : users) ExpectSamePicture(*users.front(), *user);

    for (const auto& user : users) {
        std::vector<std::string> errors = user->TakeErrors();
        std::erase_if(errors, [&](const std::string& error) {
            return error.starts_with("Initializing XR Failed") ||
                   (user->guest && error.starts_with("Guests may only save a workspace"));
        });
        for (const std::string& error : errors) ADD_FAILURE() << "user " << user->number << " in calm: " << error;
    }
}

/// The suite runs four seeds; ORVANE_CROWD_SEEDS=200 runs more, and ORVANE_SEED=17 seed 17 alone.
std::vector<std::uint64_t> Seeds() {
    if (const char* one = std::getenv("ORVANE_SEED")) return {std::strtoull(one, nullptr, 10)};
    const char* wanted = std::getenv("ORVANE_CROWD_SEEDS");
    const int count = wanted ? std::max(1, std::atoi(wanted)) : sanitized ? 1 : 4;
    std::vector<std::uint64_t> seeds;
    for (int seed = 1; seed <= count; ++seed) seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(, Crowd, testing::ValuesIn(Seeds()));

}  // namespace
}  // namespace Orvane
