/*
 * Checks speech on its way from the talker's microphone to the listener's speaker, and separately
 * the jitter buffer that evens out arrivals. The session cases join peers with simulated
 * microphones, mostly give them a moment to settle, and then count the frames that Listen
 * collects; a frame lasts 20 ms, so a second brings about 50. Tones stand in for speech, because
 * their pitch shows who is heard and whether the sound is whole. The buffer cases need no network:
 * they push numbered frames and pull them at times of their own choosing.
 */
#include <random>

#include "engine/audio/Microphones.h"
#include "engine/voice/JitterBuffer.h"
#include "support/voice/VoiceSession.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::Gt;

// The amplitude of 0.5 is also what the level meter has to show for Ann while she is muted.
Samples Tone(float hertz = 440) {
    return Samples::Tone(hertz, 1, 0.5f);
}

class VoiceTest : public testing::Test {
protected:
    VoiceSession session;
    // Each talker has a pitch and a side of its own, so the sound tells who speaks and the
    // speaker's place can be checked. Cat has no microphone and only listens.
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
    // Reported once, not again in each step that passes without a microphone.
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
    // The limit is not zero, because Bob's voice in group 0 still goes to Cat. Counting bytes
    // shows that Ann's frames are held back before Cat's link rather than dropped on arrival.
    EXPECT_LT(cat.peer.link.BytesToClient() - before, 6000u) << "the service keeps Ann's voice from Cat";
}

TEST_F(VoiceTest, ChangingGroupsListensAsAsked) {
    cat.peer.Use();
    VoiceConnection& connection = *cat.connection;
    // The first argument names the groups to leave and the second those to join. nullopt changes
    // nothing on its side, while an empty list to leave means all of them. So 3, 4, 5 without 4 is
    // 3 and 5, and the last call clears these and leaves 7.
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
    // The meter follows the microphone and not what is sent, so it still shows the tone's full
    // amplitude.
    EXPECT_NEAR(ann.recorder->LevelMeter().CurrentPeakAmp(), 0.5, 0.01);
}

TEST_F(VoiceTest, SilenceSendsNextToNothing) {
    ann.peer.Use();
    Microphones::Simulate("Quiet", Samples::Tone(440, 1, 0.002f));
    ann.recorder->microphone = "Quiet";
    // Switched off for one step and on again, so that recording starts anew with the quiet
    // microphone.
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
    // Gives frames of the old tone that are still on their way time to play out before the pitch
    // is measured.
    session.Run(0.3);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    session.Run(0.5);
    EXPECT_NEAR(Frequency(bobHearsAnn->samples), 220, 20);
}

TEST_F(VoiceTest, SpeechStaysContinuousWhenATenthIsLost) {
    // Ann's voice crosses both links, so if losses are independent about 19 packets in 100 go
    // missing: 1 - 0.9 × 0.9.
    ann.peer.link.Conditions().loss = 0.1;
    bob.peer.link.Conditions().loss = 0.1;
    session.Run(0.5);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    session.Run(3);

    EXPECT_GE(bobHearsAnn->frames, 145) << "every frame of 20 ms is played, lost ones made up";
    // The speaker plays what it is given back to back; it must never have had nothing.
    double speakerUntil = bobHearsAnn->times.front(), dry = 0;
    for (const double at : bobHearsAnn->times) {
        // A frame that comes at 0.00 keeps the speaker busy until 0.02. If the next comes at 0.05,
        // dry grows by 0.03 and the speaker is busy until 0.07; if it comes at 0.01, dry stays and
        // the end moves to 0.04.
        dry += std::max(at - speakerUntil, 0.);
        speakerUntil = std::max(speakerUntil, at) + VoiceFrameSeconds;
    }
    EXPECT_LT(dry, 0.05) << "a few milliseconds, where several frames in a row were lost";
    EXPECT_NEAR(Frequency(bobHearsAnn->samples), 440, 30);
}

TEST_F(VoiceTest, DamagedPiecesAreDroppedAndTheVoiceGoesOn) {
    session.Run(0.2);
    const Shared<Heard> bobHearsAnn = session.Listen(bob, ann);
    // The fixed seed gives the same garbage in each run. Lengths go from 0 to 199, so an empty
    // piece is possible too.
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

/// A tone that changes its pitch every frame of speech, through ten steps over and over, so that each frame that is
/// heard tells which it was.
constexpr int Steps = 10;
// The ten pitches run from 400 to 2650 Hz, 250 apart. The phase carries on from one step to the
// next, so the wave has no jump at a change that could add a false zero crossing.
Samples Staircase() {
    Samples sound{.sampleRate = VoiceSampleRate, .channels = 1};
    double phase = 0;
    for (int step = 0; step < Steps; ++step)
        for (int sample = 0; sample < VoiceFrameSamples; ++sample) {
            phase += 2 * M_PI * (400 + 250 * step) / VoiceSampleRate;
            sound.values.push_back(0.5f * float(std::sin(phase)));
        }
    return sound;
}

/// The step of the staircase that a frame heard holds, from its later part: the codec delays sound by some
/// milliseconds, so the frame begins with the end of the one before. The pitch is measured between the first and the
/// last zero crossing.
int StepOf(std::span<const float> frame) {
    std::vector<size_t> crossings;
    for (size_t i = 560; i < frame.size(); ++i)
        if ((frame[i - 1] < 0) != (frame[i] < 0)) crossings.push_back(i);
    // Fewer than three crossings do not hold a full cycle. The -1 never equals an expected step,
    // which lies between 0 and 9, so a silent frame fails the comparison.
    if (crossings.size() < 3) return -1;
    // Two crossings make one cycle, so five span two cycles. If the first and the last are 3.08 ms
    // apart, the pitch is about 650 Hz, and (650 - 400) / 250 gives step 1.
    const double hertz =
        double(crossings.size() - 1) / 2 * VoiceSampleRate / double(crossings.back() - crossings.front());
    return int(std::lround((hertz - 400) / 250));
}

TEST(VoiceSlowFramesTest, AtTenFramesASecondEveryFrameIsHeardOnceAndInOrder) {
    VoiceSession session;
    // A picture now takes as long as five frames of speech, so frames come in batches and the
    // buffer has to bridge the time between them.
    session.frameTime = 0.1;
    VoiceSession::Voice& ann = session.Join(Staircase());
    VoiceSession::Voice& bob = session.Join(std::nullopt);
    session.Run(1);
    const Shared<Heard> heard = session.Listen(bob, ann);
    session.Run(3);

    ASSERT_GE(heard->frames, 145);
    for (int frame = 1; frame < heard->frames; ++frame) {
        const auto at = [&](int n) {
            return std::span(heard->samples).subspan(size_t(n) * VoiceFrameSamples, VoiceFrameSamples);
        };
        // After step 9 the staircase begins again at 0. A frame that is repeated, skipped, swapped
        // or made up breaks the sequence.
        ASSERT_EQ(StepOf(at(frame)), (StepOf(at(frame - 1)) + 1) % Steps) << "frame " << frame;
        ASSERT_NEAR(heard->times[size_t(frame)], heard->times[size_t(frame) - 1] + VoiceFrameSeconds, 1e-9)
            << "the speaker never runs dry";
    }
}

/// A talker who sends in bursts and a listener who pulls at its own pace, with a speaker that plays what it is given
/// back to back and counts the time that it had nothing.
struct Conversation {
    JitterBuffer buffer{0.02, 0.015};
    uint16_t sent = 0;
    double speakerUntil = 0, dry = 0;
    std::vector<std::optional<JitterBuffer::Frame>> played;

    // Each frame holds the low byte of its number. The counter runs on over calls, and a test can
    // raise it by hand to stand for a frame lost on the way.
    void Send(int frames, double now) {
        for (int frame = 0; frame < frames; ++frame, ++sent) buffer.Push(sent, {uint8_t(sent)}, now);
    }
    void Pull(double now) {
        const auto due = buffer.Pull(now);
        if (due.empty()) return;
        // Two frames pulled at 0.10 keep the speaker busy until 0.14, so a next batch at 0.17 adds
        // 0.03 to dry. The wait before the very first frame does not count, and a pull that yields
        // nothing shows up only when the next batch comes.
        if (!played.empty()) dry += std::max(now - speakerUntil, 0.);
        speakerUntil = std::max(speakerUntil, now) + 0.02 * double(due.size());
        played.insert(played.end(), due.begin(), due.end());
    }
    // Entries without a value are frames the buffer made up, so they count as played but not as
    // heard.
    size_t Heard() const {
        return size_t(std::ranges::count_if(played, [](const auto& f) { return f.has_value(); }));
    }
};

TEST(JitterBufferTest, ReordersAndDropsDoublesAndStrays) {
    JitterBuffer buffer(0.02, 0.02);
    const auto frame = [](uint8_t n) { return JitterBuffer::Frame{n}; };
    buffer.Push(65534, frame(1), 0);
    buffer.Push(0, frame(3), 0.001);  // The numbers wrap.
    buffer.Push(65535, frame(2), 0.002);
    // This second 65535 is a double, and 30000 lies far from the numbers in play, so frames 9 and
    // 7 must not appear. Sorted across the wrap, 65534, 65535 and 0 give frames 1, 2 and 3.
    buffer.Push(65535, frame(9), 0.003);
    buffer.Push(30000, frame(7), 0.004);
    std::vector<std::optional<JitterBuffer::Frame>> played;
    for (double now = 0.02; now < 0.2; now += 0.02) std::ranges::move(buffer.Pull(now), std::back_inserter(played));
    EXPECT_THAT(played, ElementsAre(frame(1), frame(2), frame(3), std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(buffer.IsPlaying()) << "three frames made up with nothing behind them: the talker paused";
}

TEST(JitterBufferTest, MakesUpALostFrameAndWaitsForLateOnes) {
    Conversation talk;
    double now = 0;
    for (int frame = 0; frame < 40; ++frame, now += 0.02) {
        if (frame == 10) ++talk.sent;                                        // Lost on the way.
        // Steps 20 to 22 send nothing and step 23 sends four, so no number is missing but 10. At
        // the end 41 numbers are used up and 40 frames can be heard.
        if (frame < 20 || frame >= 23) talk.Send(frame == 23 ? 4 : 1, now);  // Three come late, all at once.
        talk.Pull(now);
    }
    // The talker has stopped; these pulls empty what the buffer still holds before the frames are
    // counted.
    for (int frame = 0; frame < 10; ++frame, now += 0.02) talk.Pull(now);
    EXPECT_EQ(talk.Heard(), talk.sent - 1u) << "all but the lost one, the late ones too";
    EXPECT_EQ(talk.played[10], std::nullopt);
    EXPECT_EQ(talk.dry, 0);
    EXPECT_LT(talk.buffer.Delay(), 0.02) << "nothing came after its turn";
}

TEST(JitterBufferTest, TheSpeakerDoesNotRunDryWhenBothEndsHaveLongUnevenFrames) {
    // Each machine draws its pictures at uneven times in this range, in seconds; the talker sends once a picture.
    for (const auto [shortest, longest] : {std::pair{0.01, 0.2}, {0.3, 0.5}, {0.55, 0.75}}) {
        Conversation talk;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> frameTime(shortest, longest);
        double now = 0, sendAt = 0, captured = 0;
        while (now < 60) {
            now += frameTime(random);
            // Whatever was sent up to now is pushed before the pull, in the order of its sending
            // times.
            for (; sendAt <= now; sendAt += frameTime(random)) {
                // Only whole frames go out, and the remainder waits for the next turn. At 0.05 two
                // frames are sent and captured stands at 0.04; at 0.13 the 0.09 seconds since then
                // give four more.
                const int frames = int((sendAt - captured) / 0.02);
                talk.Send(frames, sendAt);
                captured += 0.02 * frames;
            }
            talk.Pull(now);
            if (now < 10) talk.dry = 0;  // The reserve builds up at first.
        }
        EXPECT_LT(talk.dry, 1) << "in fifty seconds, with pictures of " << shortest << " to " << longest << " s";
        EXPECT_GT(double(talk.Heard()), 0.95 * talk.sent);
        EXPECT_LT(talk.buffer.Reserve(now), longest + 0.4);
    }
}

TEST(JitterBufferTest, GivesBackAReserveThatIsNotNeeded) {
    Conversation talk;
    double now = 0;
    for (; now < 1; now += 0.02) talk.Send(1, now), talk.Pull(now);
    for (const double until = now + 0.5; now < until; now += 0.02) talk.Pull(now);  // The talker's machine stalls,
    // The stall of half a second makes 25 frames of 20 ms, which now reach the buffer all at once
    // and become its reserve.
    talk.Send(25, now);  // and then sends what it recorded meanwhile.
    talk.Pull(now);
    EXPECT_GT(talk.buffer.Reserve(now), 0.4);
    for (const double until = now + 12; now < until; now += 0.02) talk.Send(1, now), talk.Pull(now);
    EXPECT_LT(talk.buffer.Reserve(now), 0.1);
    // Shrinking the reserve may cost frames, but of the roughly 675 sent fewer than a tenth may go
    // unheard.
    EXPECT_GT(double(talk.Heard()), 0.9 * talk.sent);
}

TEST(JitterBufferTest, StartsOverAfterALongPauseOfTheListener) {
    Conversation talk;
    double now = 0;
    for (; now < 1; now += 0.02) talk.Send(1, now), talk.Pull(now);
    // Sent but not pulled, so that a backlog exists when the listener stops for two seconds.
    talk.Send(1, now);
    const size_t before = talk.played.size();
    now += 2;
    talk.Pull(now);
    EXPECT_EQ(talk.played.size(), before) << "two seconds late, nothing of the backlog is played";
    EXPECT_FALSE(talk.buffer.IsPlaying());
}

}  // namespace
}  // namespace engine
