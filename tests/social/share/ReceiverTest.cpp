/*
 * Tests the receiving side of screen sharing without a network: streams are announced by calling
 * the receiver's handler, and a picture is encoded on the spot and fed to the decoder it supplied.
 * The receiver keeps a player for each sharer's id, and the screen takes a started player over a
 * moment later rather than at once. Several cases concern that gap, or streams that end in an
 * awkward order. The last test covers the low-resolution copy of a screen, on an engine of its
 * own.
 */
#include "engine/video/stream/Vp8.h"
#include "shell/utilities/Extensions.h"
#include "social/SocialRoom.h"
#include "social/share/ScreensharingReceiver.h"

namespace Orvane {
namespace {

/// One receiver whose screen hides its surface and shows a stand-by object while nothing plays. Streams are
/// announced to it by hand, as the voice connection would.
class ReceiverTest : public testing::Test {
protected:
    // The receiver fills in these options when a stream is announced: a decoder if it accepts the
    // stream, and a callback for the stream's end.
    struct Stream {
        RemoteVoiceOptions options;
        Shared<VideoStreamPlayer> Player() const {
            // An unchecked downcast, right as long as the receiver makes VideoStreamPlayer
            // decoders; with no decoder it gives null.
            return std::static_pointer_cast<VideoStreamPlayer>(options.decoder);
        }
    };

    ReceiverTest() {
        test.Load(R"(
            { "name": "Voice", "VoiceConnection": {}, "VideoStreams": {} },
            { "name": "Screen", "MeshRenderer": { "mesh": { "type": "QuadMesh" }, "material": { "shader": "Unlit" } },
              "ScreenSharingScreen": { "visibilityBehaviour": 3, "notPlayingObject": "Standby" },
              "ScreensharingReceiver": { "defaultRemoteScreen": "." },
              "children": [{ "name": "Standby" }] })");
        receiver = FindFirst<ScreensharingReceiver>();
        screen = FindFirst<ScreenSharingScreen>();
    }

    Stream Announce(int playerId, StreamCodec codec = StreamCodec::VideoVP8) {
        Stream stream;
        // Only player and codec vary, so announcing the same player twice stands for a restart of
        // that sharer's stream.
        receiver->OnRemoteVoiceInfoAction(0, playerId, 1, {.codec = codec, .width = 64, .height = 64}, stream.options);
        return stream;
    }
    /// The stream's first picture arrives.
    void Start(const Stream& stream, uint8_t shade) {
        Vp8Encoder encoder(64, 64, 200'000, 5);
        // The first frame of a fresh VP8 encoder is a key frame, which a decoder needs to start.
        const auto frames = encoder.Encode(Image(64, 64, {shade, shade, shade, 255}), true);
        // A failed ASSERT ends only this helper, and the calling test goes on.
        ASSERT_TRUE(stream.options.decoder->Receive(frames.at(0).bytes, true));
    }
    static auto& Players() { return ScreensharingReceiver::videoPlayerByPlayerIds(); }

    TestEngine test{RegisterSocialRoom};
    Ref<ScreensharingReceiver> receiver;
    Ref<ScreenSharingScreen> screen;
};

TEST_F(ReceiverTest, OnlyVideoStreamsGetAPlayer) {
    EXPECT_FALSE(Announce(1, StreamCodec::AudioOpus).options.decoder);
    EXPECT_TRUE(Players().empty());
    const Stream video = Announce(2);
    EXPECT_TRUE(video.options.decoder);
    EXPECT_EQ(Players().at(2), video.Player());
}

TEST_F(ReceiverTest, TheScreenSwapsItsSurfaceAndStandByWhilePlaying) {
    EXPECT_FALSE(screen->screenRenderer->Enabled());
    EXPECT_TRUE(screen->notPlayingObject->ActiveSelf());
    const Stream stream = Announce(1);
    Start(stream, 200);
    // The screen takes the player over only after a short wait, hence the run; the removal below
    // acts at once.
    test.Run(0.1);
    EXPECT_TRUE(screen->isRendering);
    EXPECT_TRUE(screen->screenRenderer->Enabled());
    EXPECT_FALSE(screen->notPlayingObject->ActiveSelf());
    EXPECT_EQ(screen->screenRenderer->SharedMaterial()->GetTexture(), stream.Player()->PlatformView());

    stream.options.onRemoved();
    EXPECT_FALSE(screen->isRendering);
    EXPECT_FALSE(screen->screenRenderer->Enabled());
    EXPECT_TRUE(screen->notPlayingObject->ActiveSelf());
    EXPECT_EQ(screen->screenRenderer->SharedMaterial(), screen->initialMaterial);
    EXPECT_TRUE(Players().empty());
}

TEST_F(ReceiverTest, ASharerWhoRestartsKeepsTheNewPlayerWhenTheOldStreamEnds) {
    const Stream first = Announce(1);
    Start(first, 50);
    test.Run(0.1);
    // Reusing id 1 disposes the first player during the announcement, with no step in between.
    const Stream second = Announce(1);
    EXPECT_TRUE(first.Player()->IsDisposed()) << "before the new one is made";
    Start(second, 200);
    test.Run(0.1);

    // Both streams had id 1, so removal by id alone would throw out the second player; the old
    // callback must act only on its own.
    first.options.onRemoved();
    EXPECT_FALSE(second.Player()->IsDisposed());
    EXPECT_EQ(Players().at(1), second.Player()) << "the new entry stays";
    EXPECT_EQ(screen->currentVideoPlayer, second.Player());
    EXPECT_TRUE(screen->isRendering);
}

TEST_F(ReceiverTest, APlayerWhoseStreamEndsDuringTheWaitIsNotShown) {
    const Stream stream = Announce(1);
    Start(stream, 120);
    // Ends the stream before any step, while the player still waits to be shown.
    stream.options.onRemoved();
    test.Run(0.1);
    EXPECT_FALSE(screen->isRendering);
    EXPECT_FALSE(screen->currentVideoPlayer);
}

TEST_F(ReceiverTest, OfTwoSharersTheLaterShownStaysWhenTheEarlierStops) {
    const Stream ann = Announce(1), bob = Announce(2);
    Start(ann, 50);
    test.Run(0.1);
    Start(bob, 200);
    test.Run(0.1);
    EXPECT_EQ(screen->currentVideoPlayer, bob.Player());
    EXPECT_EQ(test.Logged("Screen reused by another player"), 1);

    ann.options.onRemoved();
    EXPECT_TRUE(screen->isRendering);
    EXPECT_EQ(screen->currentVideoPlayer, bob.Player());
    EXPECT_EQ(test.Logged("Not stopping playback"), 1);
}

TEST_F(ReceiverTest, CleanupDisposesEveryPlayer) {
    const Stream ann = Announce(1), bob = Announce(2);
    receiver->Owner().Destroy();
    // The step lets the destruction run its course. The local streams keep the players alive, so
    // that their disposal can still be read.
    test.Step();
    EXPECT_TRUE(ann.Player()->IsDisposed());
    EXPECT_TRUE(bob.Player()->IsDisposed());
    EXPECT_TRUE(Players().empty());
}

TEST(ScreenLod, TheCopyIsRefreshedAtItsRateAndOnlyWhileInView) {
    TestEngine test{RegisterSocialRoom};
    test.Load(R"(
        { "name": "Screen", "MeshRenderer": { "mesh": { "type": "QuadMesh" } }, "ScreenSharingScreen": {} },
        { "name": "Copy", "ScreenSharingScreenLODHandler": { "screen": "/Screen", "lowerResFPS": 2 },
          "children": [
            { "name": "Copy camera", "Camera": { "target": { "width": 64, "height": 36 } } },
            { "name": "Far", "MeshRenderer": { "mesh": { "type": "QuadMesh" } }, "Orvane.RendererVisible": {} } ] })");
    const Ref<ScreenSharingScreenLODHandler> copy = FindFirst<ScreenSharingScreenLODHandler>();
    const Ref<ScreenSharingScreen> screen = FindFirst<ScreenSharingScreen>();
    EXPECT_EQ(copy->cameraTexture->Width(), 64) << "the camera's own target gives the size";
    const auto captures = [&](double seconds) {
        int count = 0;
        // A capture moves nextCapture on, so counting its changes counts captures. std::exchange
        // hands back the previous value for the comparison and stores the new one in one go.
        for (double last = copy->nextCapture, end = Time::Now() + seconds; Time::Now() < end; test.Step())
            if (copy->nextCapture != std::exchange(last, copy->nextCapture)) ++count;
        return count;
    };
    EXPECT_EQ(captures(2), 0) << "nothing plays";
    screen->ToggleScreenVisibility(true);
    copy->lowResRendererVisible->isVisible = true;
    test.Step();
    EXPECT_TRUE(copy->lowResRenderer->Enabled());
    // At a rate of 2 per second, 3 s give 6; one more or less depends on where the interval
    // starts.
    EXPECT_NEAR(captures(3), 6, 1);
    copy->lowResRendererVisible->isVisible = false;
    EXPECT_EQ(captures(2), 0) << "out of view";
    screen->ToggleScreenVisibility(false);
    test.Step();
    EXPECT_FALSE(copy->lowResRenderer->Enabled());
}

}  // namespace
}  // namespace Orvane
