/*
 * Plays sounds through an engine whose sound device is a loopback and checks the samples that come
 * out. The fixture joins the device, a listener and a source at x = 2. Its tests change the
 * source, the head or the mixer and then call Listen, which steps the engine and renders one
 * frame's worth of sound per step. The tests outside the fixture build their own engine to steer
 * the clock or to leave the loopback out, and the last one covers the WAV coding alone.
 */
#include "engine/audio/Audio.h"

#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/Register.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

constexpr float silent = 1e-3f;

Shared<AudioClip> Tone(float seconds) {
    return std::make_shared<AudioClip>(Samples::Tone(440, seconds));
}

/// An engine whose speakers can be listened to.
class AudioTest : public testing::Test {
protected:
    /// The peak levels, left and right, once changes have settled.
    Vec2 Listen(int frames = 3) {
        Vec2 peak;
        // Frames -2 and -1 are stepped and rendered but not measured, so the default of 3 runs
        // five steps and takes the peaks of the last three.
        for (int frame = -2; frame < frames; ++frame) {
            engine.Step();
            const Samples heard = speakers->Render(TestEngine::frameTime);
            for (size_t i = 0; frame >= 0 && i < heard.values.size(); ++i) {
                // Samples are interleaved: even indices are left, odd ones right.
                peak[i % 2] = std::max(peak[i % 2], heard.values[i]);
            }
        }
        return peak;
    }

    // The order of these members matters: the engine's provide callback hands out speakers, and
    // head and source are created inside the engine.
    Shared<LoopbackSoundDevice> speakers = OpenLoopbackSoundDevice();
    TestEngine engine{{.types = RegisterAudio, .provide = [this](Engine& e) { e.Provide<SoundDevice>(speakers); }}};
    Ref<SceneObject> head = engine.Add(R"({ "AudioListener": {} })");
    Ref<AudioSource> source =
        engine.Add(R"({ "position": [2, 0, 0], "AudioSource": {} })")->GetComponent<AudioSource>();
};

TEST_F(AudioTest, SpatialSoundsHaveADirectionAndADistance) {
    source->clip = Tone(0.1f);
    source->loop = true;
    source->Play();
    const Vec2 flat = Listen();
    EXPECT_GT(flat.x, 0.1f);
    EXPECT_NEAR(flat.x, flat.y, 0.01f);

    source->spatialBlend = 1;
    const Vec2 onTheRight = Listen();
    EXPECT_GT(onTheRight.y, 3 * onTheRight.x);
    // Half a turn puts the source on the other side, so the left level must now match the earlier
    // right one.
    head->SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(Listen().x, onTheRight.y, 0.01f);
    // The distance grows from 2 to 4, which halves the level.
    head->SetPosition({-2, 0, 0});
    EXPECT_NEAR(Listen().x, onTheRight.y / 2, 0.01f);
    // With the source at x = 2 the distance is maxDistance + 2, just out of range.
    head->SetPosition({-source->maxDistance, 0, 0});
    EXPECT_LT(Listen().Length(), silent);
}

TEST_F(AudioTest, MixerLevelsAddUpAlongTheGroups) {
    source->PlayOnce(Tone(2));
    const float full = Listen().x;
    // -14 dB and -6 dB add up to -20 dB, a factor of 10^(-20/20) = 0.1. Muting the music must
    // change nothing while the source plays through another group.
    Audio::Mixer()->SetDecibels("MasterVolume", -14);
    Audio::Mixer()->SetDecibels("SFXVolume", -6);
    Audio::Mixer()->SetDecibels("MusicVolume", -infinity);
    EXPECT_NEAR(Listen().x, full / 10, 0.002f);
    // A sound that is already playing follows the change of output.
    source->output = "Music";
    EXPECT_LT(Listen().x, silent);
    EXPECT_FALSE(Audio::Mixer()->SetDecibels("Unknown", 0));
}

TEST_F(AudioTest, StreamsStartLateRecoverFromGapsAndNeverFallFarBehind) {
    for (int burst = 0; burst < 2; ++burst) {
        // Ten pieces of 0.02 s make 0.2 s of sound. The second burst comes after the stream has
        // run dry and must again start with a short silence.
        for (int piece = 0; piece < 10; ++piece) source->Feed(Samples::Tone(400, 0.02f));
        EXPECT_LT(Listen(1).x, silent);
        EXPECT_GT(Listen().x, 0.1f);
        Listen(15);
        EXPECT_LT(Listen().x, silent);
    }
    // 2 s are fed at once without a step, yet little more than 1 s may stay buffered.
    for (int piece = 0; piece < 100; ++piece) source->Feed(Samples::Tone(400, 0.02f));
    EXPECT_LT(source->BufferedSeconds(), 1.1f);
    source->Owner().SetActive(false);
    EXPECT_LT(Listen().x, silent);
}

TEST_F(AudioTest, ALiveStreamFedFromAnotherThreadSoundsFromItsSourceWhileItIsEnabled) {
    source->spatialBlend = 1;
    const Shared<SoundStream> stream = source->LiveStream();
    const auto feed = [&] {
        int taken = 0;
        // The thread is joined before taken is read, so the plain int needs no lock.
        std::thread([&] {
            for (int piece = 0; piece < 10; ++piece) taken += bool(stream->Feed(Samples::Tone(400, 0.02f), 0));
        }).join();
        return taken;
    };
    EXPECT_EQ(feed(), 10);
    const Vec2 onTheRight = Listen();
    EXPECT_GT(onTheRight.y, 0.1f);
    EXPECT_GT(onTheRight.y, 3 * onTheRight.x) << "placed where its source is";

    source->Owner().SetActive(false);
    EXPECT_EQ(feed(), 0);
    EXPECT_LT(Listen().Length(), silent);
    // The same stream handle accepts sound again once its source is active; nobody has to ask for
    // a new one.
    source->Owner().SetActive(true);
    EXPECT_EQ(feed(), 10);
    EXPECT_GT(Listen().y, 0.1f);
}

TEST(AudioStream, FedOnceALongFrameItStartsAgainEachTime) {
    const auto clock = std::make_shared<VirtualClock>();
    const Shared<LoopbackSoundDevice> speakers = OpenLoopbackSoundDevice();
    TestEngine engine{
        {.types = RegisterAudio, .clock = clock, .provide = [&](Engine& e) { e.Provide<SoundDevice>(speakers); }}};
    engine.Add(R"({ "AudioListener": {} })");
    const auto source = engine.Add(R"({ "AudioSource": {} })")->GetComponent<AudioSource>();
    // Two pictures a second, and each time less than that to sound: the stream runs dry between the two.
    int sounding = 0;
    for (int frame = 0; frame < 6; ++frame) {
        // Clock and speakers both move on by 0.45 s a frame but only 0.3 s is fed, so each piece
        // must sound without waiting for a larger reserve. One silent frame of the six is allowed.
        clock->Advance(0.45);
        engine.Use().Step();
        source->Feed(Samples::Tone(400, 0.3f));  // As a voice is, after the sounds were updated.
        const Samples heard = speakers->Render(0.45);
        sounding += std::ranges::max(heard.values) > 0.1f;
    }
    EXPECT_GE(sounding, 5);
}

TEST(AudioWithoutDevice, PlaybackStillFollowsTheClock) {
    TestEngine engine(RegisterAudio);
    const auto source = engine.Add(R"({ "AudioSource": { "pitch": 2 } })")->GetComponent<AudioSource>();
    source->clip = Tone(1);
    source->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s. After 0.4 s it stands at 0.8, where the pause holds it;
    // 0.05 s more brings it to 0.9, and the final 0.15 s takes it past the end.
    engine.Run(0.4);
    source->Pause();
    engine.Run(1);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    engine.Run(0.05);
    EXPECT_TRUE(source->IsPlaying());
    engine.Run(0.15);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(Microphones, ASimulatedOneRecordsOnTheEnginesClockAtTheRateAskedFor) {
    TestEngine engine(RegisterAudio);
    EXPECT_EQ(Microphones::Open("", 16000), nullptr);
    Microphones::Simulate("Tone", Samples::Tone(100, 0.1f));
    engine.Step();
    const auto recording = Microphones::Open("", 16000);
    // 30 frames yield 8000 samples at 16000 Hz, which is half a second.
    engine.Step(30);
    const std::vector<float> heard = recording->Read();
    ASSERT_NEAR(heard.size(), 8000, 1);
    // A 100 Hz period is 160 samples here, so sample 40 is a crest. Twenty periods later is 0.2 s
    // on, beyond the 0.1 s tone, which shows that it repeats.
    EXPECT_NEAR(heard[40 + 20 * 160], 0.5f, 0.01f);
    EXPECT_TRUE(recording->Read().empty());
}

TEST(Wav, SurvivesARoundTripAndRefusesDamagedFiles) {
    const Samples tone = Samples::Tone(440, 0.001f);
    const std::string file = EncodeWav(tone);
    EXPECT_THAT(DecodeWav(file).values, testing::Pointwise(testing::FloatNear(1e-4f), tone.values));
    // Every proper prefix must be refused, from the empty one to the file less its last byte.
    for (size_t length = 0; length < file.size(); ++length) EXPECT_THROW(DecodeWav(file.substr(0, length)), Error);
    for (const size_t field : {20, 22, 34}) {  // Format, channels, bits.
        // One byte is swapped for one zero byte, so the length stays right and the field's value
        // alone causes the refusal.
        EXPECT_THROW(DecodeWav(std::string(file).replace(field, 1, 1, '\0')), Error);
    }
}

}  // namespace
}  // namespace engine
