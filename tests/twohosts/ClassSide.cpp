// One side of a class on two hosts: the trainer, on the host of the server, or the trainee, on another host. The
// script `class` beside this file starts both in network namespaces of their own and gives them:
//   ORVANE_DEPLOYMENT  the deployment file, as the README says (the trainee's is a copy)
//   ORVANE_MEET        a folder of the test's own where each side leaves what it saw at each meeting point
//   ORVANE_OUTBOX      for the trainer: the server's outbox, which holds the sign-in code
//   ORVANE_SHORT       if set, the quiz ends after its first two questions and the benches are left out
//   ORVANE_PICTURES    where the screenshots go
// Each side runs the real application offscreen, on a clock that keeps pace with real time, against the real server.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/Application.h"
#include "backend/Deployment.h"
#include "engine/core/storage/Profile.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/core/TempFolder.h"
#include "support/interaction/Interacting.h"
#include "support/render/TestGraphics.h"
#include "support/scene/TestEngine.h"
#include "support/ui/Viewer.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"
#include "training/steps/NetworkStepControllerSync.h"

namespace Orvane {
namespace {

using namespace engine;
using namespace support;
using Quendral::Orvane::QuizHandler;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) throw Error("{} is not set: run this through tests/twohosts/class", name);
    return value;
}

/// The whole application against the server of the deployment file, offscreen, at 60 frames a second of real time.
class Side : public Viewer {
public:
    Side(std::string role, std::string other)
        : Viewer(1280, 720), role(std::move(role)), other(std::move(other)), meet(Env("ORVANE_MEET")) {
        headset->pluggedIn = false;
        const Deployment deployment = Deployment::Read(Env("ORVANE_DEPLOYMENT"));
        const auto browse = [](const std::vector<std::string>&) { return true; };
        const Surroundings surroundings{.clock = clock,
                                        .seed = std::hash<std::string>{}(this->role),
                                        .profile = Profile::In(profile.Path()),
                                        .window = window,
                                        .headset = headset,
                                        .computer = {browse, powerSupplies.Path()},
                                        .provide = [this, deployment](Engine& starting) {
                                            Service<Log>().printToTerminal = std::getenv("ORVANE_TEST_LOG") != nullptr;
                                            Service<Log>().OnEntry.Subscribe([this](const LogEntry& entry) {
                                                last = entry.text;
                                                if (entry.level == LogLevel::Error)
                                                    errors.push_back(entry.text + " (" + entry.context + ")");
                                            });
                                            UseTestGraphics();
                                            deployment.ProvideTo(starting);
                                        }};
        started = std::chrono::steady_clock::now();
        application = std::make_unique<Application>(surroundings, "");
        Step();
    }

    ~Side() override {
        std::ofstream(meet / ("gone." + role)) << "gone";
        application.reset();
        // What a desktop user sees without a headset is no failure.
        std::erase_if(errors, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        for (const std::string& error : errors) ADD_FAILURE() << role << ": unexpected error in the log: " << error;
    }

    Engine& Use() override { return application->Use(); }

    void Step(int frames = 1) override {
        for (int frame = 0; frame < frames; ++frame) {
            clock->Advance(TestEngine::frameTime);
            application->Step();
            // Keeps the virtual clock no faster than real time, so that the link's delays count as they are.
            std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(clock->Now())));
        }
        Use();
    }

    void WaitFor(const std::function<bool()>& condition, double seconds = 30) {
        if (!WaitUntil(condition, seconds)) throw Error("{} waited in vain; the log ends with: {}", role, last);
    }

    /// Leaves what this side saw at a meeting point, waits for the other side there and gives what it saw.
    std::string Meet(const std::string& point, const std::string& seen = "here", double seconds = 120) {
        const std::filesystem::path mine = meet / (point + "." + role), theirs = meet / (point + "." + other);
        {
            std::ofstream file(mine.string() + ".part");
            file << seen;
        }
        std::filesystem::rename(mine.string() + ".part", mine);
        WaitFor(
            [&] {
                if (std::filesystem::exists(theirs)) return true;
                if (std::filesystem::exists(meet / ("gone." + other)))
                    throw Error("{} has stopped before {}", other, point);
                return false;
            },
            seconds);
        std::ifstream file(theirs);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    /// Meets, and expects both sides to have seen the same.
    void Agree(const std::string& point, const std::string& seen) {
        EXPECT_EQ(Meet(point, seen), seen) << role << " and " << other << " disagree at " << point;
    }

    void Picture(const std::string& name) {
        Use();
        KeepPicture(application->Screenshot(), role + "-" + name);
    }

    /// Goes to the start room if need be, and picks the room from the main menu's list, together with the others.
    void Enter(const std::string& room) {
        Use();
        if (!RoomController::InStartroom()) {
            RoomController::instance()->GotoStartroom(false);
            WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); }, 60);
            Wait(1);
        }
        if (!Sees("Rooms")) Press(Key::Escape);
        Click("Rooms");
        Click(room);
        WaitForText("Enter together");
        Click("Enter together");
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); }, 60);
        Wait(1);
    }
    bool SeesTheOther() {
        Use();
        return std::ranges::any_of(FindAll<OrvaneAvatarSync>(), [](const Ref<OrvaneAvatarSync>& player) {
            return player->IsSpawned() && !player->isLocalPlayer();
        });
    }

    /// The desktop rig, placed `away` metres in front of a station and looking at it, `height` above its floor.
    void GoTo(std::string_view station, float away, float height, float aside = 0) {
        Use();
        const SceneObject& place = ObjectAt(station);
        Stand(place.TransformPoint({aside, 0, -away}), place.Rotation(), place.TransformPoint({0, height, 0}));
    }
    /// The desktop rig on the floor below `feet`, turned by `turn` and looking at a point.
    void Stand(Vec3 feet, Quat turn, Vec3 lookAt) {
        Use();
        SceneObject& rig = *FindByName("Player/Desktop");
        rig.SetWorldPose({feet.WithY(rig.Position().y), turn});
        rig.FindDescendant("Head")->LookAt(lookAt);
        Step(2);
        Use();
        const Vec3 head = rig.FindDescendant("Head")->Position();
        fmt::print("{} stands at ({:.2f}, {:.2f}), eyes at {:.2f} m\n", role, rig.Position().x, rig.Position().z,
                   head.y);
    }
    const std::string role, other;
    const bool short_ = std::getenv("ORVANE_SHORT") != nullptr;

private:
    const std::filesystem::path meet;
    const Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::chrono::steady_clock::time_point started;
    const TempFolder profile, powerSupplies;
    std::string last;
    std::vector<std::string> errors;
    std::unique_ptr<Application> application;
};

/// The trainer signs in with the code from the server's outbox, which is on the trainer's host.
void SignIn(Side& trainer) {
    const std::string address = "trainer@example.org";
    trainer.WaitForText("Continue as a guest", 30);
    trainer.Wait(2);
    trainer.Fill("E-mail address...", address);
    trainer.Click("Send code");
    trainer.WaitForText("A sign-in code was sent to " + address + ".", 30);
    std::string code;
    for (const auto& mail : std::filesystem::directory_iterator(Env("ORVANE_OUTBOX"))) {
        std::ifstream file(mail.path());
        for (std::string line; std::getline(file, line);)
            if (line.starts_with("Code: ")) code = line.substr(6);
    }
    ASSERT_FALSE(code.empty()) << "no code in the outbox";
    trainer.Fill("Code", code);
    trainer.Click("login");
    // A new account is asked for its name first.
    trainer.WaitForText("How should others see you?", 30);
    for (const auto& [button, prompt, name] :
         {std::tuple{"Display name", "Display name", "Trainer"}, std::tuple{"User id", "User ID", "trainer"}}) {
        trainer.Click(button);
        trainer.Fill(prompt, name);
        trainer.Click("OK");
    }
    trainer.Wait(1);
    trainer.Click("Continue");
    trainer.WaitForText("Invite code", 30);
}

int StepIndex(Side& side) {
    side.Use();
    const auto steps = FindFirst<Steps::NetworkStepControllerSync>();
    return steps ? steps->LocalStepID() : -1;
}
QuizHandler& Board(Side& side) {
    side.Use();
    return *FindFirst<QuizHandler>(Inactive::Include);
}
bool AnswerWindowOpen(Side& side) {
    side.Use();
    return Tavorin::QuizPopup::Instance() && Tavorin::QuizPopup::Instance()->IsPopupActive();
}
/// The board's counts for each answer, as both sides should see them once it evaluates.
std::string Counts(Side& side) {
    QuizHandler& board = Board(side);
    std::string counts = fmt::format("question {}:", int(board.CurrentQuestionNumber));
    for (int answer = 0; answer < QuizData::maxAnswers; ++answer)
        counts += fmt::format(" {}", board.CountAnswers(answer));
    return counts;
}

/// The training room: the step sequence, then the quiz, which the trainer leads.
void TrainingRoom(Side& me, bool trainer) {
    me.Enter("Training room");
    me.WaitFor([&] { return StepIndex(me) >= 0; });
    if (me.Sees("Let's go")) me.Click("Let's go");
    me.Agree("training-room", "in the room");
    me.WaitFor([&] { return me.SeesTheOther(); });

    // The welcome is spoken; then the sequence waits for the green button, which the trainee presses.
    me.WaitFor([&] { return StepIndex(me) == 1; });
    me.GoTo("Step bench", 1.6f, 1.3f, trainer ? -0.6f : 0.f);
    me.Agree("at-the-step-bench", "step 1");
    if (!trainer) {
        me.ClickAt(ObjectAt("Step bench/Top/Green button/Cap").Position());
        me.Wait(0.3);
    }
    me.WaitFor([&] { return StepIndex(me) == 2; });
    me.Wait(0.5);
    me.Use();
    const bool lit = ObjectAt("Step bench/Button lamp/Glow").ActiveInHierarchy();
    me.Picture("steps");
    me.Agree("after-the-button", fmt::format("step {}, lamp {}", StepIndex(me), lit ? "lit" : "dark"));
    EXPECT_TRUE(lit) << me.role << ": the button's lamp";

    // The quiz: both stand in its zone; the trainer starts it and moves on once the board has counted.
    me.Use();
    const SceneObject& board = Board(me).Owner();
    me.Stand(board.TransformPoint({trainer ? -0.5f : 0.5f, 0, -1.6f}), board.Rotation(),
             board.TransformPoint({0, 1.7f, 0}));
    me.Wait(0.5);
    me.Agree("at-the-quiz", "in the zone");
    // Each side counts both heads in the zone before the quiz starts, so that the board waits for both answers.
    me.WaitFor([&] { return Board(me).QuizZone->PlayerCount() == 2; });
    if (trainer) {
        me.WaitUntilGone("Put the switch on its socket");
        me.Click("Start the quiz");
    }
    const int questions = me.short_ ? 2 : 10;
    for (int question = 0; question < questions; ++question) {
        me.WaitFor([&] {
            return Board(me).CurrentQuestionNumber == question && !Board(me).ShowEvaluation && AnswerWindowOpen(me);
        });
        me.Wait(0.8);
        if (question == 0) me.Picture("quiz-window");
        me.Use();
        // The trainer takes the first answer; the trainee the second on even questions, the first on odd ones.
        if (trainer || question % 2)
            Tavorin::QuizPopup::Instance()->OnFirstButtonPressed();
        else
            Tavorin::QuizPopup::Instance()->OnSecondButtonPressed();
        me.WaitFor([&] { return Board(me).ShowEvaluation.Get(); });
        me.Wait(0.5);
        if (question == 0) me.Picture("quiz-evaluation");
        const std::string counts = Counts(me);
        EXPECT_THAT(counts, testing::StartsWith(fmt::format("question {}: {} {} 0 0", question, question % 2 ? 2 : 1,
                                                            question % 2 ? 0 : 1)))
            << me.role;
        me.Agree(fmt::format("quiz-{}", question), counts);
        if (trainer) me.Click("Next question");
    }
    if (!me.short_) {
        me.WaitForText("Quiz finished", 20);
        me.Picture("quiz-finished");
        me.Agree("quiz-finished", "finished");
    }
}

/// The measuring bench: each reads the socket with the two-pole tester of their own, in sight of the other.
void MeasuringBench(Side& me, bool trainer) {
    me.Enter("Measuring bench");
    me.Agree("measuring-bench", "in the room");
    me.WaitFor([&] { return me.SeesTheOther(); });
    me.Wait(2);
    // Where the bench on its own puts its user, side by side.
    me.Stand({trainer ? -0.45f : 0.f, 0, 1.8f}, Quat{}, {0, 1.15f, 3.88f});
    me.Wait(1);
    const auto measure = [&](std::string_view lead, std::string_view point) {
        me.ClickAt(ObjectAt(lead).TransformPoint({0, 0, -0.07f}));
        me.Wait(0.3);
        me.PointAt(ObjectAt(point).Position());
        me.Wait(0.3);
        me.Press(Person::MouseButton::Left);
        me.Wait(0.5);
    };
    measure("Voltage tester L1", "Board/Socket L");
    measure("Voltage tester L2", "Board/Socket N");
    me.Use();
    const std::string volts = At<ui::Text>("Voltage tester/Volts").GetText();
    me.Picture("measuring-bench");
    me.Agree("socket-reading", volts + " V");
    EXPECT_EQ(volts, "230") << me.role;
    (void)trainer;
}

/// The wiring bench: both lay the supply, the trainer one wire short of it, and check.
void WiringBench(Side& me, bool trainer) {
    me.Enter("Wiring bench");
    me.Agree("wiring-bench", "in the room");
    me.WaitFor([&] { return me.SeesTheOther(); });
    me.Wait(2);
    me.Stand({trainer ? -0.45f : 0.f, 0, 1.4f}, Quat{}, {0.15f, 1.45f, 2.25f});
    me.Wait(1);
    me.Picture("wiring-bench-before");
    const auto field = [](std::string_view terminal) {
        return ObjectAt(fmt::format("Cabinet/{}/Field", terminal)).Position();
    };
    const auto wire = [&](std::string_view from, std::string_view to) {
        me.PointAt(field(from));
        me.Hold(Person::MouseButton::Left);
        me.Wait(0.2);
        me.PointAt((field(from) + field(to)) * 0.5f + Vec3{0.02f, 0, 0});
        me.PointAt(field(to));
        me.Release(Person::MouseButton::Left);
        me.Wait(0.6);
    };
    wire("X1 L1", "K1 1");
    wire("X1 L2", "K1 3");
    if (!trainer) wire("X1 L3", "K1 5");
    me.Click("Prüfen");
    me.Wait(0.3);
    me.Use();
    std::string result;
    for (const Ref<ui::Text>& text : FindAll<ui::Text>())
        if (text->Owner().Name() == "Result" && text->Owner().Parent()->Name() == "Panel") result = text->GetText();
    me.Picture("wiring-bench");
    const std::string mine = fmt::format("{}: {}", me.role, result);
    const std::string expected =
        trainer ? "Noch nicht richtig: Falsche oder fehlende zeigen." : "Alles richtig verdrahtet.";
    EXPECT_EQ(result, expected) << me.role;
    const std::string theirs = me.Meet("wiring-check", mine);
    EXPECT_EQ(theirs, trainer ? "trainee: Alles richtig verdrahtet."
                              : "trainer: Noch nicht richtig: Falsche oder fehlende zeigen.");
}

/// The trainee comes as a guest.
void EnterAsGuest(Side& trainee) {
    trainee.WaitForText("Continue as a guest", 30);
    trainee.Wait(1);
    trainee.Click("Continue as a guest");
    trainee.Fill("Name...", "Trainee");
    trainee.Click("OK");
    trainee.WaitForText("Trainee (Gast)", 30);
}

void RunClass(Side& me, bool trainer) {
    trainer ? SignIn(me) : EnterAsGuest(me);
    me.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); }, 60);
    me.Wait(2);  // The rooms' pictures arrive.
    me.Picture("start");
    TrainingRoom(me, trainer);
    if (me.short_) return;
    MeasuringBench(me, trainer);
    WiringBench(me, trainer);
}

TEST(Class, Trainer) {
    Side me("trainer", "trainee");
    RunClass(me, true);
}

TEST(Class, Trainee) {
    Side me("trainee", "trainer");
    RunClass(me, false);
}

}  // namespace
}  // namespace Orvane
