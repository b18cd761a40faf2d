#include <random>

#include "engine/audio/Microphones.h"
#include "engine/voice/JitterBuffer.h"
#include "support/voice/VoiceSession.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::Gt;

Samples Tone(float hertz = 440) {
    return Samples::Tone(hertz, 1, 0.5f);
}

class VoiceTest : public testing::Test {
protected:
    VoiceSession session;
    VoiceSession::Voice& ann = session.Join(Tone(440), {-2, 0, 0});
    VoiceSession::Voice& bob = session.Join(Tone(300), {2, 0, 0});
    VoiceSession::Voice& cat = session.Join(std::nullopt);
};

TEST_F(VoiceTest, AToneReachesTheOthersFromTheTalkersPlayerObject) {
    session.Run(0.2);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann), catHearsAnn = session.Listen(cat, ann);
    session.Run(1);

    for (const Heard& heard : {*bobHearsAnn, *catHearsAnn}) {
        EXPECT_GE(heard.frames, 45);
        EXPECT_NEAR(Frequency(heard.samples), 440, 20);
    }
    const Ref<Speaker> speaker = session.SpeakerOf(bob, ann);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_EQ(speaker->audioSource->spatialBlend, 1);
    EXPECT_NEAR(speaker->audioSource->Owner().Position().x, -2, 1e-3);
}

TEST_F(VoiceTest, WithoutAMicrophoneOnlyTheRecordingIsMissing) {
    session.Run(0.2);
    const Shared<Heard> catHearsBob = session.Listen(cat, bob), annHearsCat = session.Listen(ann, cat);
    session.Run(0.5);

    EXPECT_GT(catHearsBob->frames, 20);
    EXPECT_EQ(annHearsCat->frames, 0);
    cat.peer.Use();
    EXPECT_FALSE(cat.recorder->IsRecording());
    EXPECT_EQ(cat.recorder->LevelMeter().CurrentPeakAmp(), 0);
    EXPECT_EQ(cat.peer.Logged("No microphone"), 1);
}

TEST_F(VoiceTest, AGroupIsHeardOnlyByThoseWhoListenAndGroupZeroByAll) {
    ann.peer.Use();
    ann.recorder->InterestGroup = 3;
    bob.peer.Use();
    bob.connection->OpChangeGroups(std::nullopt, std::vector<uint8_t>{3});
    session.Run(0.2);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann), catHearsAnn = session.Listen(cat, ann),
                        annHearsBob = session.Listen(ann, bob);
    const size_t before = cat.peer.link.BytesToClient();
    session.Run(0.5);

    EXPECT_GT(bobHearsAnn->frames, 20);
    EXPECT_EQ(catHearsAnn->frames, 0);
    EXPECT_GT(annHearsBob->frames, 20) << "Bob speaks in group 0";
    EXPECT_LT(cat.peer.link.BytesToClient() - before, 6000u) << "the service keeps Ann's voice from Cat";
}

TEST_F(VoiceTest, ChangingGroupsListensAsAsked) {
    cat.peer.Use();
    VoiceConnection& connection = *cat.connection;
    connection.OpChangeGroups(std::nullopt, std::vector<uint8_t>{3, 4, 5});
    connection.OpChangeGroups(std::vector<uint8_t>{4}, std::nullopt);
    EXPECT_THAT(connection.ListenedGroups(), ElementsAre(3, 5));
    connection.OpChangeGroups(std::nullopt, std::nullopt);
    EXPECT_THAT(connection.ListenedGroups(), ElementsAre(3, 5));
    connection.OpChangeGroups(std::vector<uint8_t>{}, std::vector<uint8_t>{7});
    EXPECT_THAT(connection.ListenedGroups(), ElementsAre(7));
}

TEST_F(VoiceTest, MutingStopsTransmissionButNotTheLevelMeter) {
    ann.peer.Use();
    ann.recorder->TransmitEnabled = false;
    session.Run(0.2);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    const size_t before = ann.peer.link.BytesToService();
    session.Run(1);

    EXPECT_EQ(bobHearsAnn->frames, 0);
    EXPECT_LT(ann.peer.link.BytesToService() - before, 500u);
    ann.peer.Use();
    EXPECT_FALSE(ann.recorder->IsCurrentlyTransmitting());
    EXPECT_NEAR(ann.recorder->LevelMeter().CurrentPeakAmp(), 0.5, 0.01);
}

TEST_F(VoiceTest, SilenceSendsNextToNothing) {
    ann.peer.Use();
    Microphones::Simulate("Quiet", Samples::Tone(440, 1, 0.002f));
    ann.recorder->microphone = "Quiet";
    ann.recorder->recordingEnabled = false;
    session.Step();
    ann.recorder->recordingEnabled = true;
    session.Run(0.5);
    const size_t before = ann.peer.link.BytesToService();
    session.Run(2);
    EXPECT_LT(ann.peer.link.BytesToService() - before, 500u) << "only the session's own heartbeat";
}

TEST_F(VoiceTest, AnotherMicrophoneIsHeardFromTheNextFrameOn) {
    session.Run(0.2);
    ann.peer.Use();
    Microphones::Simulate("Low", Samples::Tone(220, 1, 0.5f));
    ann.recorder->SetMicrophone("Low");
    session.Run(0.3);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    session.Run(0.5);
    EXPECT_NEAR(Frequency(bobHearsAnn->samples), 220, 20);
}

TEST_F(VoiceTest, SpeechStaysContinuousWhenATenthIsLost) {
    ann.peer.link.Conditions().loss = 0.1;
    bob.peer.link.Conditions().loss = 0.1;
    session.Run(0.5);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    session.Run(3);

    EXPECT_GE(bobHearsAnn->frames, 145) << "every frame of 20 ms is played, lost ones made up";
    double longestGap = 0;
    for (size_t i = 1; i < bobHearsAnn->times.size(); ++i)
        longestGap = std::max(longestGap, bobHearsAnn->times[i] - bobHearsAnn->times[i - 1]);
    EXPECT_LT(longestGap, 0.05);
    EXPECT_NEAR(Frequency(bobHearsAnn->samples), 440, 30);
}

TEST_F(VoiceTest, DamagedPiecesAreDroppedAndTheVoiceGoesOn) {
    session.Run(0.2);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    std::mt19937 random(7);
    for (int frame = 0; frame < 60; ++frame) {
        NetworkRunner& runner = ann.peer.Runner();
        std::vector<uint8_t> garbage(random() % 200);
        for (uint8_t& byte : garbage) byte = uint8_t(random());
        runner.SendStream(0, garbage);
        session.Step();
    }

    EXPECT_GE(bobHearsAnn->frames, 45);
    EXPECT_NEAR(Frequency(bobHearsAnn->samples), 440, 30);
    EXPECT_TRUE(bob.peer.Runner().IsConnected());
    EXPECT_TRUE(ann.peer.Runner().IsConnected());
}

TEST(JitterBufferTest, ReordersDropsLateAndDoublesAndConcealsGaps) {
    JitterBuffer buffer(0.02, 0.02);
    const auto frame = [](uint8_t n) { return JitterBuffer::Frame{n}; };
    buffer.Push(65534, frame(1), 0);
    buffer.Push(0, frame(3), 0.001);  // The numbers wrap.
    buffer.Push(65535, frame(2), 0.002);
    buffer.Push(65535, frame(9), 0.003);
    EXPECT_THAT(buffer.Pull(0.061), ElementsAre(frame(1), frame(2), frame(3)));
    buffer.Push(2, frame(5), 0.07);
    buffer.Push(0, frame(8), 0.07);
    EXPECT_DOUBLE_EQ(buffer.Delay(), 0.03) << "a frame that came late makes the next burst wait longer";
    EXPECT_THAT(buffer.Pull(0.101), ElementsAre(std::nullopt, frame(5)));
    EXPECT_THAT(buffer.Pull(0.2), ElementsAre(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(buffer.IsPlaying());
}

TEST(JitterBufferTest, KeepsPlayingWhenEveryFrameIsLongButStartsOverAfterAHitch) {
    JitterBuffer buffer(0.02, 0.02);
    uint16_t sequence = 0;
    double now = 0;
    size_t played = 0;
    // Three pictures a second, at both ends: fifteen frames arrive together and fall due together.
    for (int pull = 0; pull < 10; ++pull, now += 0.3) {
        for (int frame = 0; frame < 15; ++frame) buffer.Push(sequence++, {1}, now);
        for (const auto& frame : buffer.Pull(now)) played += frame.has_value();
    }
    EXPECT_GT(played, 100u);
    EXPECT_TRUE(buffer.IsPlaying());

    buffer.Push(sequence++, {1}, now);
    now += 2;
    EXPECT_THAT(buffer.Pull(now), testing::IsEmpty()) << "two seconds late, nothing of the backlog is played";
    EXPECT_FALSE(buffer.IsPlaying());
}

}  // namespace
}  // namespace engine
