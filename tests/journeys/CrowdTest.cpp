#include <cstdlib>

#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/net/NetworkObject.h"
#include "engine/scene/Search.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "scenarios/electrical/circuit/DravoQuizManager.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "scenarios/electrical/shell/SceneShell.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "social/chat/ChatController.h"
#include "support/app/Visitor.h"
#include "training/quiz/QuizHandler.h"
#include "training/steps/NetworkStepControllerSync.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Orvane {
namespace {

using namespace support;
using Quendral::Orvane::QuizData;
using Quendral::Orvane::QuizHandler;

constexpr std::array rooms{"playground",      "meeting-room",    "workspace",   "training-room",
                           "measuring-bench", "machine-station", "wiring-bench"};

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
class Member : public Visitor {
public:
    Member(int number, Shared<Stage> stage) : Visitor({.stage = std::move(stage)}), number(number) {}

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
        for (const char* room : rooms)
            if (Scenes::Find(room)) return room;
        return "";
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

    /// Stands in the quiz's zone, `aside` metres from the middle of the board, facing it.
    void StepUpToTheQuiz(const SceneObject& board, float aside) {
        const Vec3 feet = board.TransformPoint({aside, 0, -1.6f});
        rig().SetWorldPose({feet.WithY(rig().Position().y), board.Rotation()});
        rig().FindDescendant("Head")->LookAt(board.TransformPoint({0, 1.7f, 0}));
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
        if (Crashes()) server().RunAsProcess();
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

    /// Whatever a user's workspace has been told is stored must still be stored at the end, as it was last told.
    /// Nobody in the crowd moves or changes a placed object, so what was stored once stays so.
    void RecordAcknowledgedSaves() {
        for (const auto& user : users) {
            if (user->Room() != "workspace") continue;
            const Ref<WorkspaceController> controller = WorkspaceController::Instance();
            if (!controller || !controller->propertiesById || controller->IsSaving()) continue;
            for (const auto& [id, record] : *controller->propertiesById) {
                // A peer that heard of a save of an object it has not seen yet knows only that it is stored.
                if (record.name == "\n")
                    acknowledged.try_emplace(id);
                else
                    acknowledged[id] = record;
            }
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

    /// In calm, at the board: the quiz starts again, everyone answers its first question once, and every peer counts
    /// exactly those answers. Then one moves the step sequence on, and all stand at the same step.
    void ExpectTheQuizCountsWhatWasAnswered() {
        for (const auto& user : users)
            if (const Ref<QuizHandler> board = Board(*user))
                user->StepUpToTheQuiz(board->Owner(), -1.2f + 0.25f * float(user->number));
        Run(2);
        const Ref<QuizHandler> started = Board(*users[0]);
        ASSERT_TRUE(started) << "the board is not there for user 0";
        started->StartQuizFromBeginning();
        Run(3);
        std::array<int, QuizData::maxAnswers> chosen{};
        for (const auto& user : users) {
            const Ref<QuizHandler> board = Board(*user);
            ASSERT_TRUE(board) << "user " << user->number;
            ASSERT_EQ(board->CurrentQuestionNumber, 0) << "user " << user->number << ": " << Boards(*user);
            const int answer = random.Range(0, Answers(*board));
            board->SubmitAnswer(0, answer);
            ++chosen[answer];
        }
        Run(5);
        for (const auto& user : users) {
            const Ref<QuizHandler> board = Board(*user);
            ASSERT_TRUE(board) << "user " << user->number;
            for (int answer = 0; answer < QuizData::maxAnswers; ++answer)
                EXPECT_EQ(board->CountAnswers(answer), chosen[answer])
                    << "answer " << answer << " for user " << user->number;
        }
        // One moves the sequence on, so that the step that everyone must stand at is one that travelled.
        users[3]->Use();
        Push("Step bench/Top/Green button/Cap");
        Run(3);
        std::optional<int> firstStep;
        for (const auto& user : users) {
            user->Use();
            const Ref<Steps::NetworkStepControllerSync> steps = FindFirst<Steps::NetworkStepControllerSync>();
            ASSERT_TRUE(steps) << "user " << user->number;
            if (!firstStep) firstStep = steps->LocalStepID();
            EXPECT_EQ(steps->LocalStepID(), *firstStep) << "user " << user->number;
        }
    }

    /// One who may places an object and saves; what the server then holds is what that user was told it stored.
    void ExpectASaveStoredAsAcknowledged() {
        const auto saver = std::ranges::find_if(users, [](const auto& user) { return !user->guest; });
        ASSERT_NE(saver, users.end());
        Member& user = **saver;
        const Ref<SceneObject> drawing = PlaceObject(user, true);
        ASSERT_TRUE(drawing) << "the drawing could not be placed";
        Run(2);
        user.Use();
        const std::uint32_t id = drawing->GetComponent<WorkspaceObject>()->GetProperties().id;
        WorkspaceController::Instance()->Save();
        const auto saved = [&] {
            user.Use();
            const Ref<WorkspaceController> controller = WorkspaceController::Instance();
            return controller && !controller->IsSaving() && controller->propertiesById &&
                   controller->propertiesById->contains(id);
        };
        for (int second = 0; second < 20 && !saved(); ++second) Run(1);
        ASSERT_TRUE(saved()) << "the save of the drawing was not acknowledged";
        user.Use();
        const auto told = *WorkspaceController::Instance()->propertiesById;
        std::map<std::uint32_t, WorkspaceObjectProperties> stored;
        for (auto& record :
             WorkspaceContainer::FromJson(server().Call(token, "GET", "workspaces/" + workspace + "/snapshot").json)
                 .data)
            stored[record.id] = record;
        EXPECT_EQ(stored.size(), told.size());
        for (const auto& [id, record] : told) ExpectStoredAs(stored, id, record, "acknowledged at the end");
        for (const auto& [id, record] : acknowledged) {
            if (record)
                ExpectStoredAs(stored, id, *record, "acknowledged earlier");
            else
                EXPECT_TRUE(stored.contains(id)) << "object " << id << ", acknowledged earlier, is lost";
        }
    }

    /// The server holds the object as the user was told, by content: its pose, its drawing and its note.
    static void ExpectStoredAs(const std::map<std::uint32_t, WorkspaceObjectProperties>& stored, std::uint32_t id,
                               WorkspaceObjectProperties told, std::string_view when) {
        ASSERT_TRUE(stored.contains(id)) << "object " << id << ", " << when << ", is lost";
        // A stored record without a drawing or a note reads back with empty ones.
        if (!told.drawProperties) told.drawProperties.emplace();
        if (!told.noteProperties) told.noteProperties.emplace();
        const WorkspaceObjectProperties& held = stored.at(id);
        // A peer knows another's object by its pose as it travelled, rounded to a millimetre and a thousandth of a
        // turn; the saver stored it unrounded.
        if (Distance(held.position, told.position) < 0.002f && Angle(held.rotation, told.rotation) < 0.5f) {
            told.position = held.position;
            told.rotation = held.rotation;
        }
        EXPECT_TRUE(held.Equals(told)) << "object " << id << " (" << when << ") is stored as "
                                       << JsonRecord::Write(held).Dump() << "\nbut was told stored as "
                                       << JsonRecord::Write(told).Dump();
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

    /// A cube, a drawing in the air or a sticky note, at a random place; the final save always draws, so that the
    /// stored drawing is compared too.
    Ref<SceneObject> PlaceObject(Member& user, bool draw = false) {
        user.Use();
        WorkspaceObjectProperties props{.name = "Cube", .type = WorkspaceObjectType::BuiltIn};
        props.position = {random.Range(-2.f, 2.f), 0.5f, random.Range(1.f, 3.f)};
        switch (draw ? 1 : random.Range(0, 3)) {
        case 1: {
            props.name = "3D Draw";
            props.type = WorkspaceObjectType::DrawLine3D;
            Quendral::Orvane::DrawProperties& lines = props.drawProperties.emplace();
            lines.CurrentColor = "#D03020FF";
            for (int point = random.Range(2, 12); point > 0; --point)
                lines.DrawPoints.push_back({.isNewLineOrigin = lines.DrawPoints.empty(),
                                            .localPosition = {random.Range(-0.3f, 0.3f), random.Range(0.f, 0.4f), 0},
                                            .drawPressure = 1});
            lines.PointCount = int(lines.DrawPoints.size());
            break;
        }
        case 2:
            props.name = "StickyNote";
            props.type = WorkspaceObjectType::StickyNote;
            props.noteProperties = Quendral::Orvane::StickyNoteProperties(
                fmt::format("Notiz {}", random.Range(0, 1000)), Quendral::Orvane::StickyNote::yellow,
                Quendral::Orvane::StickyNoteProperties::Size::medium);
            break;
        default: break;
        }
        const auto media = Quendral::Orvane::MediaController::Instance();
        return media ? media->CreateWorkspaceObject(props, false) : nullptr;
    }

    void Chat(Member& user, const std::string& text = {}) {
        user.Use();
        if (const Ref<ChatController> chat = FindFirst<ChatController>()) {
            chat->SetMessageFieldText(text.empty() ? fmt::format("Hallo von {}", user.number) : text);
            chat->SubmitChat();
        }
    }

    /// The object at a path of names, each below the one before at any depth; empty if there is none.
    static Ref<SceneObject> Find(std::string_view path) {
        Ref<SceneObject> object;
        for (const std::string& name : Split(path, '/')) {
            object = object ? object->FindDescendant(name) : FindByName(name, Inactive::Include);
            if (!object) return {};
        }
        return object;
    }

    /// A push button's press and release, as a click on it makes them.
    static void Push(std::string_view button) {
        if (const Ref<SceneObject> cap = Find(button))
            if (const Ref<Tavorin::Pressable> pressable = cap->GetComponent<Tavorin::Pressable>()) {
                pressable->SetIsButtonPressed(true);
                pressable->SetIsButtonPressed(false);
            }
    }

    /// The board quiz of the training room, on this user's peer, once it is there.
    static Ref<QuizHandler> Board(Member& user) {
        user.Use();
        const Ref<QuizHandler> board = FindFirst<QuizHandler>(Inactive::Include);
        return board && board->IsSpawned() ? board : nullptr;
    }

    /// For a failure's message: the boards that this peer has, with their state authorities, and who it is.
    static std::string Boards(Member& user) {
        user.Use();
        std::string seen = fmt::format("client {};", Board(user) ? Board(user)->ClientID() : -1);
        for (const Ref<QuizHandler>& board : FindAll<QuizHandler>(Inactive::Include)) {
            const Ref<NetworkObject> object = board->Owner().GetComponent<NetworkObject>();
            seen += fmt::format(" board {} spawned {} held by {} question {};", board->Owner().Name(),
                                board->IsSpawned(), object ? object->StateAuthority().ToString() : "nobody",
                                board->IsSpawned() ? board->CurrentQuestionNumber.Get() : -2);
        }
        return seen;
    }

    /// How many answers the board's current question offers; 0 while none is asked.
    static int Answers(const QuizHandler& board) {
        const int question = board.CurrentQuestionNumber;
        return question >= 0 && question < std::ssize(board.quizData)
                   ? int(board.quizData[question]->QuizAnswers.size())
                   : 0;
    }

    /// In the training room: the step sequence's button, and the board quiz, started again, answered and moved on.
    void Train(Member& user) {
        user.Use();
        const Ref<QuizHandler> board = Board(user);
        switch (random.Range(0, 5)) {
        case 0: return Push("Step bench/Top/Green button/Cap");
        case 4:
            if (board) user.StepUpToTheQuiz(board->Owner(), random.Range(-1.2f, 1.2f));
            return;
        case 1:
            if (board) board->StartQuizFromBeginning();
            return;
        case 2:
            if (board && Answers(*board))
                board->SubmitAnswer(board->CurrentQuestionNumber, random.Range(0, Answers(*board)));
            return;
        default:
            if (board) board->NextQuestionButtonPress();
        }
    }

    /// At the measuring bench: a lead set on a measure point or lifted off, or an answer to the exercise's question.
    void Measure(Member& user) {
        user.Use();
        const auto probes = FindAll<ESim::Probe>();
        const auto points = FindAll<ESim::ProbePoint>();
        if (probes.empty() || points.empty()) return;
        const Ref<ESim::Probe> probe = probes[random.Range(0, int(probes.size()))];
        const Ref<Tavorin::Snappable> lead = probe->Owner().GetComponent<Tavorin::Snappable>();
        switch (random.Range(0, 4)) {
        case 0:
            if (lead && lead->CurrentSnapField()) lead->CurrentSnapField()->ExtReleaseObject();
            return;
        case 1:
            if (const Ref<ESim::DravoQuizManager> quiz = FindFirst<ESim::DravoQuizManager>())
                quiz->CheckAnswer(random.Range(0, 4));
            return;
        default:
            const Ref<ESim::ProbePoint> point = points[random.Range(0, int(points.size()))];
            if (lead && point->SnapField() && !point->IsProbePlaced()) point->SnapField()->ExtSnapObject(*lead);
            if (probe && probe->IsPlaced()) ++acts["a lead placed"];
        }
    }

    /// At the machine station: the starter's and the drive's buttons, the main switch and the guard.
    void Operate(Member& user) {
        user.Use();
        constexpr std::array buttons{"Star-delta board/On/Cap", "Star-delta board/Off/Cap",
                                     "Work station/Control panel/Start/Cap", "Work station/Control panel/Stop/Cap"};
        switch (random.Range(0, 6)) {
        case 0:
            if (const Ref<SceneObject> guard = Find("Work station/Cover hinge"))
                if (const auto hinge = guard->GetComponent<Electrical::ClickRotatable>())
                    hinge->ToggleOpenClosedState();
            return;
        case 1:
            if (const Ref<SceneObject> knob = Find("Work station/Control panel/Main switch/Knob"))
                if (const auto main = knob->GetComponent<Tavorin::RotarySwitch>())
                    main->steps[random.Range(0, int(main->steps.size()))].onFlip.Raise();
            return;
        default: Push(buttons[random.Range(0, int(buttons.size()))]);
        }
    }

    /// At the wiring bench: a wire dragged with the mouse from one terminal of the cabinet to another, or the check.
    void Wire(Member& user) {
        user.Use();
        constexpr std::array terminals{"X1 L1", "X1 L2", "X1 L3", "K1 1", "K1 3", "K1 5"};
        if (random.Range(0, 4) == 0) {
            if (const Ref<SceneObject> check = Find("Wiring/Check"))
                if (const auto state = check->GetComponent<Electrical::CorrectCableingStateManager>())
                    state->TestCorrectness();
            return;
        }
        const int first = random.Range(0, int(terminals.size()));
        const int second = (first + random.Range(1, int(terminals.size()))) % int(terminals.size());
        const Ref<SceneObject> from = Find(fmt::format("Cabinet/{}/Field", terminals[first]));
        const Ref<SceneObject> to = Find(fmt::format("Cabinet/{}/Field", terminals[second]));
        if (!from || !to) return;
        // Stands at the desk, as one who comes to wire does, and looks at the two terminals.
        SceneObject& rig = user.rig();
        rig.SetWorldPose({Vec3{0, rig.Position().y, 1.4f}, Quat::identity});
        rig.FindDescendant("Head")->LookAt((from->Position() + to->Position()) * 0.5f);
        user.Step(2);
        user.PointAt(from->Position());
        user.Hold(MouseButton::Left);
        user.Wait(0.2);
        user.PointAt(to->Position());
        user.Release(MouseButton::Left);
        user.Wait(0.4);
        user.Use();
        if (const Ref<SceneObject> mesh = Find(fmt::format("Cabinet/{0}/Cable {0}", terminals[first])))
            if (mesh->ActiveSelf()) ++acts["a wire laid"];
    }

    void Act(Member& user) {
        const std::string room = user.Room();
        // One who stands in the start room mostly goes somewhere, as people who start the program do.
        if (room.empty() && user.Settled() && random.Range(0, 2) == 0) return Go(user);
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
        ++acts[room.empty() ? "the start room" : room];
        if (room == "playground") CarryCube(user);
        if (room == "workspace") PlaceOrSave(user);
        if (room == "training-room") Train(user);
        if (room == "measuring-bench") Measure(user);
        if (room == "machine-station") Operate(user);
        if (room == "wiring-bench") Wire(user);
    }

    /// A third of the seeds run the real server program and crash it, at a moment that the next few hundred
    /// milliseconds pick; the others stop and start the simulated one.
    bool Crashes() const { return GetParam() % 3 == 0; }

    void RestartServer() {
        ++restarts;
        if (Crashes()) {
            server().Crash(random.Range(0.f, 0.4f));
        } else {
            server().Stop();
        }
        Run(random.Range(1.f, 6.f));
        server().Start();
    }

    /// What a user sees of one shared object: where it lies, how it is turned, and what is drawn or written on it.
    struct Seen {
        Vec3 position;
        Quat rotation;
        std::string content;
    };

    /// Each shared object of the room, as a user would compare by looking: the playground's by name, a workspace's by
    /// their ids.
    static std::map<std::string, Seen> Picture(Member& user) {
        user.Use();
        std::map<std::string, Seen> seen;
        for (const Ref<OrvaneNetworkTransform>& moving : FindAll<OrvaneNetworkTransform>())
            seen[moving->Owner().Name()] = {moving->Owner().Position(), moving->Owner().Rotation(), ""};
        for (const Ref<WorkspaceObject>& object : FindAll<WorkspaceObject>()) {
            const WorkspaceObjectProperties props = object->GetProperties();
            std::string content = props.name;
            if (props.drawProperties)
                content += fmt::format(", {} points in {}", props.drawProperties->PointCount,
                                       props.drawProperties->CurrentColor);
            if (props.noteProperties) content += fmt::format(", a note: {}", props.noteProperties->text);
            seen[fmt::format("object {}", object->workspaceObjectId)] = {object->Owner().Position(),
                                                                         object->Owner().Rotation(), content};
        }
        return seen;
    }

    /// Who holds each network object of the room's session, as its state authority: the syncers of the shared
    /// objects, the placed objects and the users' avatars. By id, as some objects carry a name of their peer's own.
    static std::map<std::string, std::string> Holders(Member& user) {
        user.Use();
        std::map<std::string, std::string> held;
        for (const Ref<NetworkObject>& object : FindAll<NetworkObject>())
            if (object->IsSpawned()) held[object->NetId().ToString()] = object->StateAuthority().ToString();
        return held;
    }

    /// Poses travel rounded to a millimetre and a thousandth of a turn, so peers may differ by that much. Who holds
    /// what, and what is drawn and written, is the same for all.
    static void ExpectSamePicture(Member& one, Member& other) {
        EXPECT_EQ(Holders(one), Holders(other)) << "user " << other.number;
        const auto mine = Picture(one), theirs = Picture(other);
        ASSERT_EQ(mine.size(), theirs.size()) << "user " << other.number;
        for (const auto& [name, seen] : mine) {
            ASSERT_TRUE(theirs.contains(name)) << name << " is missing for user " << other.number;
            EXPECT_LT(Distance(seen.position, theirs.at(name).position), 0.01f) << name << " for user " << other.number;
            EXPECT_LT(Angle(seen.rotation, theirs.at(name).rotation), 1.f) << name << " for user " << other.number;
            EXPECT_EQ(seen.content, theirs.at(name).content) << name << " for user " << other.number;
        }
    }

    /// Walking for a moment moves the user's rig: forward, or back for one who stands facing a bench.
    static bool Walks(Member& user) {
        for (const Key key : {Key::W, Key::S}) {
            const Ref<SceneObject> rig = user.Rig();
            if (!rig) return false;
            const Vec3 before = rig->Position();
            user.Hold(key);
            user.Wait(0.6);
            user.Release(key);
            user.Wait(0.2);
            if (rig && Distance(rig->Position(), before) > 0.2f) return true;
        }
        return false;
    }

    const Shared<Stage> stage = std::make_shared<Stage>();
    std::vector<std::unique_ptr<Member>> users;
    Random random{GetParam()};
    std::string workspace, token;
    /// By id, as last told stored; empty where a peer knew only that it was.
    std::map<std::uint32_t, std::optional<WorkspaceObjectProperties>> acknowledged;
    int restarts = 0;
    std::map<std::string, int> acts;  ///< By room, for the seed's summary.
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
    fmt::print("{} objects acknowledged as saved; the server {} {} times\n", acknowledged.size(),
               Crashes() ? "crashed" : "restarted", restarts);
    for (const auto& [room, count] : acts) fmt::print("{} acts in {}\n", count, room);
    for (const auto& user : users) {
        SCOPED_TRACE(fmt::format("user {}", user->number));
        ASSERT_TRUE(user->IsRunning());
        EXPECT_TRUE(user->Settled()) << user->State();
        EXPECT_TRUE(Walks(*user)) << "in " << (user->Room().empty() ? "the start room" : user->Room());
    }
    Run(5);

    std::map<std::string, std::vector<Member*>> byRoom;
    for (const auto& user : users) byRoom[user->Room()].push_back(user.get());
    for (const std::string room : {"playground", "workspace", "training-room"})
        for (Member* other : byRoom[room]) ExpectSamePicture(*byRoom[room].front(), *other);

    // The rendezvous: whatever the storm left, all meet in the playground and then in the workspace, and agree.
    // Some carry cubes there, so that the peers compare poses that travelled, and who holds what, every time.
    Gather("playground");
    for (int carried = 0; carried < 3; ++carried) CarryCube(*users[random.Range(0, int(users.size()))]);
    Run(5);
    ASSERT_FALSE(Picture(*users.front()).empty()) << "the playground's shared objects are not there";
    for (const auto& user : users) ExpectSamePicture(*users.front(), *user);
    ExpectChatReachesWhomItShould();
    Gather("training-room");
    ExpectTheQuizCountsWhatWasAnswered();
    for (const auto& user : users) ExpectSamePicture(*users.front(), *user);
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
