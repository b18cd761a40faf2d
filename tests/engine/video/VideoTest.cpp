#include "engine/video/Register.h"
#include "engine/video/VideoPlayer.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

TEST(Video, ABrokenFileIsReportedAndPlaysNothing) {
    TestEngine test(RegisterVideo);
    test.AddFile("clips/broken.mp4", "not a video at all");
    const Ref<VideoPlayer> player =
        test.Add(R"({ "VideoPlayer": { "url": "clips/broken.mp4" } })")->GetComponent<VideoPlayer>();
    std::vector<std::string> problems;
    player->OnError.Subscribe(player.Get(), [&](const std::string& problem) { problems.push_back(problem); });
    player->Play();
    test.Run(0.5);
    EXPECT_THAT(problems, testing::ElementsAre("The file is no video"));
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
}

TEST(Video, TheGeneratedClipPlaysFrameAfterFrame) {
    TestEngine test(RegisterVideo);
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
    test.Run(4);
    EXPECT_FALSE(player->IsPlaying()) << "it stops at the end";
}

}  // namespace
}  // namespace engine
