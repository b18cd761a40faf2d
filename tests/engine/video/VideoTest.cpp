/*
 * Plays clips through VideoPlayer in a test engine and checks its state, its pictures and its
 * sound. The sound cases give the engine a loopback device, so that what the speakers would play
 * can be read back and measured while the engine steps.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/Register.h"
#include "engine/video/Register.h"
#include "engine/video/VideoPlayer.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

void Types(Registry& registry) {
    RegisterAudio(registry);
    RegisterVideo(registry);
}

TEST(Video, ABrokenFileIsReportedAndPlaysNothing) {
    TestEngine test(Types);
    test.AddFile("clips/broken.mp4", "not a video at all");
    const Ref<VideoPlayer> player =
        test.Add(R"({ "VideoPlayer": { "url": "clips/broken.mp4" } })")->GetComponent<VideoPlayer>();
    std::vector<std::string> problems;
    // Subscribed before Play, so that the error cannot be missed. The exact list also demands that
    // it is reported only once.
    player->OnError.Subscribe(player.Get(), [&](const std::string& problem) { problems.push_back(problem); });
    player->Play();
    test.Run(0.5);
    EXPECT_THAT(problems, testing::ElementsAre("The file is no video"));
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
}

TEST(Video, TheGeneratedClipPlaysFrameAfterFrame) {
    TestEngine test(Types);
    const Ref<VideoPlayer> player =
        test.Add(R"({ "VideoPlayer": { "url": "workspace/wall/welcome.mp4", "isLooping": false } })")
            ->GetComponent<VideoPlayer>();
    player->Play();
    test.Run(1);
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->texture->Height(), 360);
    EXPECT_NEAR(player->Time(), 1, 0.1);
    const std::uint64_t revision = player->texture->Revision();
    test.Run(0.5);
    EXPECT_GT(player->texture->Revision(), revision);
    // The runs now add up to 5.5 seconds, and with looping off the clip has to be over by then.
    test.Run(4);
    EXPECT_FALSE(player->IsPlaying()) << "it stops at the end";
}

/// The wall's clip with its sound, two metres to the right of someone listening.
class VideoSound : public testing::Test {
protected:
    // Steps the engine, takes the same stretch of sound from the speakers each time and returns
    // the highest absolute sample. Calling it also moves the clip on and uses up buffered sound,
    // which is why some callers ignore the result.
    float Loudness(double seconds) {
        float peak = 0;
        for (double passed = 0; passed < seconds; passed += TestEngine::frameTime) {
            test.Step();
            for (float value : speakers->Render(TestEngine::frameTime).values) peak = std::max(peak, std::abs(value));
        }
        return peak;
    }

    // Must come before the engine, whose provide callback hands this device over. The listener and
    // the player in turn need the engine.
    Shared<LoopbackSoundDevice> speakers = OpenLoopbackSoundDevice();
    TestEngine test{{.types = Types, .provide = [this](Engine& e) { e.Provide<SoundDevice>(speakers); }}};
    Ref<SceneObject> listener = test.Add(R"({ "AudioListener": {} })");
    Ref<VideoPlayer> player =
        test.Add(R"({ "position": [2, 0, 0], "VideoPlayer": { "url": "workspace/wall/welcome.mp4" } })")
            ->GetComponent<VideoPlayer>();
};

TEST_F(VideoSound, IsHeardFromTheScreenInStepWithThePictures) {
    player->Play();
    EXPECT_GT(Loudness(1), 0.01f);
    ASSERT_TRUE(player->audioOutput);
    EXPECT_EQ(player->audioOutput->spatialBlend, 1) << "heard from where the picture is";
    EXPECT_LT(player->audioOutput->BufferedSeconds(), 0.25f) << "the sound does not run ahead of the pictures";

    test.Run(4);  // past the end of the loop
    // The scene does not set isLooping, so this relies on looping being the default.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(Loudness(0.5), 0.01f) << "the sound starts again with the pictures";
    EXPECT_LT(player->audioOutput->BufferedSeconds(), 0.25f);
}

TEST_F(VideoSound, FallsSilentWhenPausedOrMuted) {
    player->Play();
    Loudness(0.5);
    player->Pause();
    // Sound that was already buffered may still run out here, so silence is only measured
    // afterwards.
    Loudness(0.1);
    EXPECT_LT(Loudness(0.3), 1e-3f);
    player->mute = true;
    player->Play();
    Loudness(0.1);
    EXPECT_LT(Loudness(0.5), 1e-3f);
    // Muting must not stop the clip: half a second before the pause and 0.6 seconds muted bring it
    // to about 1.1.
    EXPECT_GT(player->Time(), 0.5);
}

}  // namespace
}  // namespace engine
