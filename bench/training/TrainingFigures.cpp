/*
 * Measures one client's frame in a busy training room against the reference step, and how the
 * evaluation of a quiz scales with the number of participants. Both figures build `Users`, gather
 * them at the board, start the quiz, let it settle and then time the steps of a single peer. Free
 * functions such as `FindByName` work on the current peer, so `Use` has to come before them
 * whenever another peer may have been stepped.
 */
#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "rooms/players/OrvanePlayer.h"
#include "support/training/TrainingRoom.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"

namespace Orvane {
namespace {

using Quendral::Orvane::QuizHandler;

// The head is 1.6 above the root, the height at which `GatherAt` also puts the `Eyes`.
constexpr const char* player =
    R"({"NetworkObject": {}, "NetworkTransform": {}, "OrvanePlayer": {"headTransform": "Head"},
    "children": [{"name": "Head", "position": [0, 1.6, 0]}]})";

/// Users in a room, each with a player object; `Eyes` is each one's own head, which fires the quiz zone's trigger.
struct Users {
    TestHost host;
    std::vector<TestPeer*> peers;

    // `room` must be a list of at least one JSON object without a trailing comma, since the `Eyes`
    // are appended to it after a comma.
    Users(std::string room, int count)
        : host(std::move(room) + R"(, { "name": "Eyes", "tag": "MainCamera",
            "SphereCollider": { "radius": 0.1, "trigger": true }, "RigidBody": { "kinematic": true } })",
               1, RegisterTrainingRoom) {
        host.AddFile("player.jsonc", player);
        host.AddFile("question.jsonc", R"({"type": "QuizData", "QuizQuestion": "Which?",
            "QuizAnswers": [{"Answer": "A", "IsCorrect": true}, {"Answer": "B"}, {"Answer": "C"}]})");
        // Each user is connected before its player is spawned, and the player carries that user's
        // id as input authority. The short run in between lets one arrival settle before the next.
        for (int i = 0; i < count; ++i) {
            TestPeer& peer = host.Arrive();
            host.Connect(peer);
            peer.Runner().SetPlayerObject(*peer.Spawn("player", {.inputAuthority = peer.Id()}));
            peers.push_back(&peer);
            host.Run(0.2);
        }
        host.Run(1);
    }
    /// Everyone in front of the board, in a grid of half a metre.
    void GatherAt(Vec3 centre, Vec3 across, Vec3 back) {
        // Five to a row, centred on the third, with rows 0.1 apart. User 6 has 6 % 5 = 1 and 6 / 5
        // = 1, so it stands 0.5 to the negative side of `across` and 0.1 back.
        for (std::size_t i = 0; i < peers.size(); ++i) {
            const Vec3 place =
                centre + across * (static_cast<float>(i % 5) - 2) * 0.5f + back * static_cast<float>(i / 5) * 0.1f;
            // The `Eyes` exist once in every peer's own scene, so the right peer must be current
            // before they are looked up. Head and player object move together; otherwise the quiz
            // zone and the board would see a user in two places.
            peers[i]->Use();
            FindByName("Eyes")->SetPosition(place + Vec3{0, 1.6f, 0});
            peers[i]->Runner().PlayerObject(peers[i]->Id())->Owner().SetPosition(place);
        }
        host.Run(1);
    }
    Ref<QuizHandler> Board(TestPeer& peer) { return peer.Find<QuizHandler>(); }
};

/// One client's frame in the training room with ten users, the quiz's answer window open and twenty cables bending.
FIGURE(training_room_frame_steps) {
    Users users(R"({ "template": "rooms/training-room/training-room" },
                   { "name": "Quiz spawner", "QuizSpawner": { "quizPrefab": "training/quiz-board",
                                                              "quizPopupPrefab": "training/quiz-window" } })",
                10);
    // The last to arrive is timed, so it joined a room where the other nine already were.
    TestPeer& client = *users.peers.back();
    const auto board = users.Board(client);
    // Only x and z are taken from the zone, because players stand at height 0. The rows run along
    // z and follow each other along x.
    const Vec3 front = board->QuizZone->Owner().Position();
    users.GatherAt({front.x, 0, front.z}, {0, 0, 1}, {1, 0, 0});
    client.Use();
    board->StartQuizFromBeginning();
    users.host.Run(2);
    client.Use();
    // Without the open window the frame would be cheaper than the one this figure is about, so the
    // run stops instead of reporting it.
    if (!Tavorin::QuizPopup::Instance() || !Tavorin::QuizPopup::Instance()->IsPopupActive())
        throw Error("no answer window");

    std::string cables;
    // Cables stand 0.5 apart from x = -4.5 to x = 4, where i = 17 gives -4.5 + 8.5. Doubled braces
    // come out of the format as single ones, and the comma is left out before the first object
    // only.
    for (int i = 0; i < 18; ++i) {
        cables += fmt::format(R"({}{{"name": "Bench cable {}", "position": [{}, 1, -2.5],
            "CurveCalculation": {{"anchor0": "A", "anchor1": "B"}}, "DrawCable": {{"cableWidth": 0.012}}, "Cable": {{}},
            "children": [{{"name": "A"}}, {{"name": "B", "position": [0.6, 0, 0]}}]}})",
                              i ? "," : "", i, -4.5 + 0.5 * i);
    }
    client.Load(cables);
    std::vector<Ref<SceneObject>> ends;
    for (int i = 0; i < 18; ++i) ends.push_back(FindByName(fmt::format("Bench cable {}/B", i)));
    // Two cable ends that the loaded text does not contain bring the 18 up to twenty.
    for (const char* end : {"Short B", "Long A"}) ends.push_back(FindByName(end));
    std::vector<Vec3> rests;
    // The movement is added to these resting places and not to the last position, so the ends
    // swing without drifting away.
    for (const auto& end : ends) rests.push_back(end->LocalPosition());

    client.frozen = true;
    double best = infinity;
    for (int round = 0; round < 8; ++round) {
        double seconds = 0;
        constexpr int frames = 30;
        for (int frame = 0; frame < frames; ++frame) {
            users.host.Step();
            client.Use();
            // The ends move in every frame, before the clock is read, so the timed step has to
            // bend each cable anew while the moving itself is not counted. Adding i to the phase
            // puts the ends out of step with each other along x.
            const float phase = static_cast<float>(Time::Now()) * 2;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                ends[i]->SetLocalPosition(rests[i] +
                                          Vec3{0.1f * std::sin(phase + float(i)), 0.15f * std::cos(phase), 0.1f});
            }
            const double start = bench::ThreadSeconds();
            client.Use().Step();
            seconds += bench::ThreadSeconds() - start;
        }
        // Each round yields the mean of its 30 frames, and the least of the eight means counts.
        best = std::min(best, seconds / frames);
    }
    // Dividing by the reference step takes out most of the speed of the machine.
    bench::Report("training_room_frame_steps", best / bench::ReferenceStepSeconds(), 0.5);
}

/// The board's state authority, from the moment the answers of `count` participants arrive until it shows their
/// evaluation.
double AuthoritySeconds(int count) {
    Users users(R"({ "name": "Quiz place", "position": [0, 0, 3], "QuizHolder": { "quizData": ["question"] } },
                   { "name": "Quiz spawner", "QuizSpawner": { "quizPrefab": "training/quiz-board",
                                                              "quizPopupPrefab": "training/quiz-window" } })",
                count);
    // The first to arrive is the peer whose steps are timed as the board's authority.
    TestPeer& authority = *users.peers.front();
    const auto board = users.Board(authority);
    users.GatherAt({0, 0, 1.4f}, {1, 0, 0}, {0, 0, -1});
    authority.Use();
    board->StartQuizFromBeginning();
    users.host.Run(2);
    // Everyone answers before the first timed frame. The remainder of the id spreads the users
    // over the three answers: id 7 picks answer 1.
    for (TestPeer* peer : users.peers) {
        peer->Use();
        users.Board(*peer)->SubmitAnswer(0, static_cast<int>(peer->Id().value) % 3);
    }
    authority.frozen = true;
    double seconds = 0;
    // The limit of 600 frames ends the loop even if the evaluation never shows; the check below
    // then tells the two endings apart.
    for (int frame = 0; frame < 600 && !board->ShowEvaluation; ++frame) {
        users.host.Step();
        const double start = bench::ThreadSeconds();
        authority.Use().Step();
        seconds += bench::ThreadSeconds() - start;
    }
    authority.Use();
    // A board that evaluated fewer answers did less work, which would make the larger group look
    // too cheap.
    if (!board->ShowEvaluation || board->PlayerAnswers.Size() != count) throw Error("the answers did not all arrive");
    return seconds;
}

// Each round builds its users anew, so no answers carry over from one measurement to the next.
FIGURE(quiz_vote_scaling) {
    const auto best = [](int count) {
        double least = infinity;
        for (int round = 0; round < 3; ++round) least = std::min(least, AuthoritySeconds(count));
        return least;
    };
    bench::Report("quiz_vote_scaling", best(100) / best(10), 12);
}

}  // namespace
}  // namespace Orvane
