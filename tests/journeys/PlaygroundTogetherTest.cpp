/*
 * Runs several users in one shared room and checks that what one of them does reaches the others.
 * The scenarios follow one path: peers enter through the host, one acts on an object found by
 * name, host.Run gives the change time to travel, and then the peers' scenes are compared. Lookups
 * without a peer argument work on the peer that last called Use, so Use has to come before them.
 * Strain does the same with random actions over a lossy link.
 */
#include "app/Types.h"
#include "engine/fsm/StateMachine.h"
#include "interaction/buttons/FlipSwitch.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"
#include "sdk/quiz/QuizManager.h"
#include "sdk/spawning/RuntimeSpawning.h"
#include "sdk/variables/NetworkVariables.h"
#include "support/sync/TestHost.h"
#include "sync/fsm/OrvaneNetworkFsm.h"
#include "sync/syncvars/GenericVar.h"

namespace Orvane {
namespace {

/// The shared playground, entered by several users at once.
struct Together : testing::Test {
    template <class T>
    static std::size_t Count(TestPeer& peer) {
        // Selects the peer first, as FindAll takes no peer argument; this peer is still selected
        // when the call returns.
        peer.Use();
        return FindAll<T>().size();
    }

    /// The labels of the answer buttons, in the order shown.
    static std::vector<std::string> Answers(TestPeer& peer) {
        const auto quiz = On<QuizManager>(peer, "Quiz");
        std::vector<std::string> labels;
        for (const Ref<SceneObject>& button : quiz->AnswerParent->Children()) {
            // Inactive buttons are passed over, so a question with fewer answers gives a shorter
            // list.
            if (button->ActiveSelf()) labels.emplace_back(button->GetComponentInChildren<ui::Text>()->GetText());
        }
        return labels;
    }

    TestHost host{R"({ "template": "rooms/playground/playground" })", 1, RegisterAllTypes};
};

TEST_F(Together, EveryoneSeesTheSameQuizAndThoseWhoSawItAllGetTheirScore) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<QuizManager>(ann, "Quiz")->LoadQuestion(0);
    ASSERT_TRUE(host.RunUntil([&] { return On<QuizManager>(bob, "Quiz")->currentQuestionIndex == 0; }));
    host.Run(1);
    EXPECT_EQ(Answers(ann), Answers(bob));
    EXPECT_EQ(Answers(ann).size(), 4u);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(On<QuizManager>(*peer, "Quiz")->counterLabel->GetText(), "1/10");

    // Enters after the second question has been answered, so this user reaches the end screen
    // without having seen the whole quiz.
    TestPeer* late = nullptr;
    for (int question = 0; question < 10; ++question) {
        // The first answer as written is the right one; the fourth question is answered wrongly.
        On<QuizManager>(question % 2 ? bob : ann, "Quiz")->CheckAnswer(question == 3 ? 1 : 0);
        host.Run(1);
        if (question == 1) late = &host.Enter();
        On<QuizManager>(ann, "Quiz")->NextQuestion();
        host.Run(1.5);
    }
    // Ann answers at even indices and Bob at odd ones, yet both must get the praise for nine right
    // out of ten, so an answer counts for everyone who was there.
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_EQ(On<QuizManager>(*peer, "Quiz")->currentQuestionIndex, QuizManager::endScreenIndex);
        EXPECT_THAT(On<QuizManager>(*peer, "Quiz")->endScreenText->GetText(),
                    testing::StartsWith("Outstanding Performance!"));
    }
    EXPECT_EQ(On<QuizManager>(*late, "Quiz")->currentQuestionIndex, QuizManager::endScreenIndex);
    EXPECT_THAT(On<QuizManager>(*late, "Quiz")->endScreenText->GetText(),
                testing::Not(testing::StartsWith("Outstanding Performance!")));
}

TEST_F(Together, DispensedPartsReachEveryoneAndTheBinTakesThemFromAll) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<OrvaneNetworkRuntimeSpawner>(bob, "Dispensing")->Spawn(3);
    host.Run(2);
    TestPeer& carl = host.Enter();
    // Carl entered after the parts had been dispensed and must still see all three.
    for (TestPeer* peer : {&ann, &bob, &carl}) EXPECT_EQ(Count<OrvaneNetworkSpawnable>(*peer), 3u);

    // Count has left another peer selected, so Bob is chosen again before the lookups; the part is
    // then moved in his scene and must vanish from the other two as well.
    bob.Use();
    const Vec3 bin = FindByName("Dispensing")->FindDescendant("Volume")->Position();
    FindFirst<OrvaneNetworkSpawnable>()->Owner().SetPosition(bin);
    host.Run(2);
    for (TestPeer* peer : {&ann, &bob, &carl}) EXPECT_EQ(Count<OrvaneNetworkSpawnable>(*peer), 2u);
}

TEST_F(Together, AnyonesButtonMovesTheStateMachineOnForAll) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    const auto signal = [](TestPeer& peer) {
        peer.Use();
        return LoadAsset<IntVar>("rooms/playground/shared/variables/signal")->Value();
    };
    // Bob, Ann and Bob send in turn. Three events lead round to Red with the signal at 0, and the
    // fourth, sent below, raises it to 1.
    for (int press = 0; press < 3; ++press) {
        On<OrvaneNetworkFsm>(press == 1 ? ann : bob, "Crossing")->SendEventToMaster("Next");
        host.Run(1.5);
    }
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_EQ(On<fsm::StateMachine>(*peer, "Crossing")->ActiveStateName(), "Red");
        EXPECT_EQ(signal(*peer), 0);
        EXPECT_EQ(On<OrvaneNetworkInt>(*peer, "Tally")->Value(), 1);
    }
    On<OrvaneNetworkFsm>(bob, "Crossing")->SendEventToMaster("Next");
    host.Run(1.5);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(signal(*peer), 1);
}

TEST_F(Together, OneResetPutsEverythingBackForEveryone) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    ann.Use();
    const Vec3 start = FindByName("Instant cube")->Position();
    On<OrvaneNetworkIdentity>(ann, "Instant cube")->RequestAuthority();
    host.Run(0.5);
    ann.Use();
    FindByName("Instant cube")->SetPosition(start + Vec3{0.3f, 0.5f, -0.6f});
    host.Run(2);
    bob.Use();
    // Makes sure that the move has reached Bob; without this the final check could pass although
    // the cube had never left its start in his scene.
    ASSERT_GT(Distance(FindByName("Instant cube")->Position(), start), 0.2f);

    On<fsm::StateMachine>(bob, "Room reset")->SendEvent("Reset");
    host.Run(3);
    for (TestPeer* peer : {&ann, &bob}) {
        peer->Use();
        EXPECT_THAT(FindByName("Instant cube")->Position(), IsNear(start, 0.02));
    }
}

/// Three users act at random on a poor link, and one of them leaves while holding a cube.
struct Strain : Together, testing::WithParamInterface<std::uint64_t> {
    static constexpr std::array cubes{"Instant cube", "Kinematic cube", "Force cube", "Newton cube"};

    /// Takes a cube and puts it down somewhere on the benches, or drops it from above them.
    void MoveCube(TestPeer& peer) {
        // The upper bound of an integer Range must be exclusive for this indexing: 0 to 3 for four
        // cubes.
        const char* cube = cubes[random.Range(0, int(cubes.size()))];
        On<OrvaneNetworkIdentity>(peer, cube)->RequestAuthority();
        // The wait may be shorter than the link's delay of 0.15 s, so a cube can be moved before
        // the request has gone through.
        host.Run(random.Range(0.05f, 0.4f));
        peer.Use();
        const Vec3 bench = FindByName("Grabbing")->Position();
        FindByName(cube)->SetPosition(bench + Vec3{random.Range(-0.8f, 0.8f), random.Range(1.0f, 1.4f), 0});
    }

    void Act(TestPeer& peer) {
        switch (random.Range(0, 4)) {
        case 0: return MoveCube(peer);
        case 1: {
            const auto flip = On<Tavorin::FlipSwitch>(peer, "Switch");
            return flip->IsUp() ? flip->FlipDown() : flip->FlipUp();
        }
        case 2: return On<OrvaneNetworkFsm>(peer, "Crossing")->SendEventToMaster("Next");
        default: return On<OrvaneNetworkRuntimeSpawner>(peer, "Dispensing")->Spawn(1);
        }
    }

    /// What a user would compare by looking: where each shared object lies and what the controls show.
    struct Seen {
        std::vector<std::pair<std::string, Vec3>> objects;
        std::vector<std::string> controls;
    };

    static Seen Picture(TestPeer& peer) {
        peer.Use();
        Seen seen;
        for (const Ref<OrvaneNetworkTransform>& moving : FindAll<OrvaneNetworkTransform>())
            seen.objects.emplace_back(moving->Owner().Name(), moving->Owner().Position());
        seen.controls.push_back(
            fmt::format("switch {}", FindByName("Switch")->GetComponent<Tavorin::FlipSwitch>()->IsUp()));
        seen.controls.push_back(
            fmt::format("signal {}", FindByName("Crossing")->GetComponent<fsm::StateMachine>()->ActiveStateName()));
        return seen;
    }

    /// The objects of `a` that lie nowhere near an object of the same name in `b`. Poses agree to about a centimetre:
    /// a proxy's last thousandths may differ from its authority's.
    static std::vector<std::string> Unmatched(const Seen& a, Seen b) {
        // `b` is taken by value because each match is removed from it, so one object cannot stand
        // for two: if `a` has two parts of one name in a spot where `b` has one, the second is
        // reported. A gap of 0.015 m matches, 0.025 m does not. Objects left over in `b` go
        // unreported, so the caller compares the sizes as well.
        std::vector<std::string> unmatched;
        for (const auto& [name, at] : a.objects) {
            const auto match = std::ranges::find_if(b.objects, [&](const auto& other) {
                return other.first == name && Distance(other.second, at) < 0.02f;
            });
            if (match == b.objects.end()) {
                unmatched.push_back(fmt::format("{} {:.3f} {:.3f} {:.3f}", name, at.x, at.y, at.z));
            } else {
                b.objects.erase(match);
            }
        }
        return unmatched;
    }

    // Seeded by the test parameter, so a seed repeats the same sequence of draws.
    Random random{GetParam()};
};

TEST_P(Strain, EveryoneEndsWithTheSamePlayground) {
    SCOPED_TRACE(fmt::format("seed {}", GetParam()));
    // Set before anyone enters, so that joining has to cope with the poor link too.
    host.conditions = {.delay = 0.15, .jitter = 0.05, .loss = 0.1, .duplication = 0.1};
    std::array<TestPeer*, 3> peers{&host.Enter(), &host.Enter(), &host.Enter()};
    for (int action = 0; action < 40; ++action) {
        Act(*peers[random.Range(0, 3)]);
        host.Run(random.Range(0.0f, 0.3f));
    }
    MoveCube(*peers[2]);
    // Shorter than the 0.15 s delay, so the third user leaves while the cube's last messages may
    // still be on their way.
    host.Run(0.1);
    peers[2]->Runner().Shutdown();
    host.Run(15);
    const Seen seen = Picture(*peers[0]), other = Picture(*peers[1]);
    // Keeps two empty pictures from passing as equal.
    EXPECT_GT(seen.objects.size(), 20u);
    EXPECT_EQ(seen.objects.size(), other.objects.size());
    EXPECT_THAT(Unmatched(seen, other), testing::IsEmpty());
    EXPECT_EQ(seen.controls, other.controls);
}

INSTANTIATE_TEST_SUITE_P(, Strain, testing::Values(1, 2, 3));

}  // namespace
}  // namespace Orvane
