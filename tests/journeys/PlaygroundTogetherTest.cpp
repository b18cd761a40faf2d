#include "engine/anim/Register.h"
#include "engine/fsm/StateMachine.h"
#include "sdk/quiz/QuizManager.h"
#include "sdk/spawning/RuntimeSpawning.h"
#include "sdk/variables/NetworkVariables.h"
#include "support/sync/TestHost.h"
#include "sync/fsm/OrvaneNetworkFsm.h"
#include "sync/syncvars/GenericVar.h"
#include "training/Register.h"

namespace Orvane {
namespace {

/// What the playground's content needs beyond the shared state: models and the state machines' actions.
void RegisterPlayground(Registry& types) {
    RegisterSharedContent(types);
    RegisterAnim(types);
    RegisterTraining(types);
}

/// The shared playground, entered by several users at once.
struct Together : testing::Test {
    template <class T>
    static std::size_t Count(TestPeer& peer) {
        peer.Use();
        return FindAll<T>().size();
    }

    /// The labels of the answer buttons, in the order shown.
    static std::vector<std::string> Answers(TestPeer& peer) {
        const auto quiz = On<QuizManager>(peer, "Quiz");
        std::vector<std::string> labels;
        for (const Ref<SceneObject>& button : quiz->AnswerParent->Children()) {
            if (button->ActiveSelf()) labels.emplace_back(button->GetComponentInChildren<ui::Text>()->GetText());
        }
        return labels;
    }

    TestHost host{R"({ "template": "rooms/playground/playground" })", 1, RegisterPlayground};
};

TEST_F(Together, EveryoneSeesTheSameQuizAndThoseWhoSawItAllGetTheirScore) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<QuizManager>(ann, "Quiz")->LoadQuestion(0);
    ASSERT_TRUE(host.RunUntil([&] { return On<QuizManager>(bob, "Quiz")->currentQuestionIndex == 0; }));
    host.Run(1);
    EXPECT_EQ(Answers(ann), Answers(bob));
    EXPECT_EQ(Answers(ann).size(), 4u);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(On<QuizManager>(*peer, "Quiz")->counterLabel->GetText(), "1/10");

    TestPeer* late = nullptr;
    for (int question = 0; question < 10; ++question) {
        // The first answer as written is the right one; the fourth question is answered wrongly.
        On<QuizManager>(question % 2 ? bob : ann, "Quiz")->CheckAnswer(question == 3 ? 1 : 0);
        host.Run(1);
        if (question == 1) late = &host.Enter();
        On<QuizManager>(ann, "Quiz")->NextQuestion();
        host.Run(1.5);
    }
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
    for (TestPeer* peer : {&ann, &bob, &carl}) EXPECT_EQ(Count<OrvaneNetworkSpawnable>(*peer), 3u);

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
    FindByName("Instant cube")->SetPosition(start + Vec3{0.3f, 0.5f, -0.6f});
    host.Run(2);
    bob.Use();
    ASSERT_GT(Distance(FindByName("Instant cube")->Position(), start), 0.2f);

    On<fsm::StateMachine>(bob, "Room reset")->SendEvent("Reset");
    host.Run(3);
    for (TestPeer* peer : {&ann, &bob}) {
        peer->Use();
        EXPECT_THAT(FindByName("Instant cube")->Position(), IsNear(start, 0.02));
    }
}

}  // namespace
}  // namespace Orvane
