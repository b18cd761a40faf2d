/*
 * Checks that pictures survive the VP8 codec and that a shared screen travels from one peer to the
 * others over their voice connections. The codec cases stand alone; the others let simulated peers
 * join one session, where Ann sends and a Watcher notes what a receiving peer is told. Frames
 * cross the simulated network as the session is run or stepped, so expectations on the receiver
 * come after such a run. A texture's revision goes up with new pictures, which is how the cases
 * tell a live stream from a frozen one.
 */
#include "engine/video/Register.h"
#include "engine/video/stream/ScreenRecorder.h"
#include "engine/video/stream/Screens.h"
#include "engine/video/stream/VideoStreamPlayer.h"
#include "engine/video/stream/Vp8.h"
#include "support/voice/VoiceSession.h"

namespace engine {
namespace {

// A plain picture with a near-white block in its upper left. At 160 by 96 the block covers x below
// 53 and y below 48, so (10, 10) lies inside it and (150, 90) in the background, where red is the
// shade.
Image Pattern(int width, int height, uint8_t shade) {
    Image picture(width, height, {shade, 64, 200, 255});
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 3; ++x) picture.Set(x, y, {250, 250, 250, 255});
    return picture;
}

TEST(Vp8, APictureComesBackAtItsSizeAndNearlyItsColours) {
    Vp8Encoder encoder(160, 96, 400'000, 5);
    Vp8Decoder decoder;
    const std::vector<Vp8Encoder::Frame> frames = encoder.Encode(Pattern(160, 96, 30), false);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].key) << "a stream begins with a key frame";
    EXPECT_TRUE(IsVp8KeyFrame(frames[0].bytes));
    const std::optional<Image> picture = decoder.Decode(frames[0].bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 160);
    EXPECT_EQ(picture->height, 96);
    EXPECT_NEAR(picture->At(10, 10).r, 250, 12);
    EXPECT_NEAR(picture->At(150, 90).b, 200, 12);
    EXPECT_NEAR(picture->At(150, 90).r, 30, 12);
}

TEST(Vp8, AFrameThatNeedsAMissingOneIsRefused) {
    Vp8Encoder encoder(64, 64, 200'000, 5);
    const auto key = encoder.Encode(Pattern(64, 64, 30), false);
    const auto delta = encoder.Encode(Pattern(64, 64, 90), false);
    ASSERT_FALSE(delta.empty());
    EXPECT_FALSE(delta[0].key);
    // Forced only after the delta was made, so that the delta still builds on the first key frame,
    // the one decoded below.
    EXPECT_TRUE(encoder.Encode(Pattern(64, 64, 90), true).at(0).key) << "asked for";
    Vp8Decoder fresh;
    EXPECT_FALSE(fresh.Decode(delta[0].bytes)) << "no key frame yet";
    EXPECT_FALSE(fresh.Decode({})) << "nothing";
    // The refusals must leave the decoder usable: the same delta is accepted once its key frame
    // has gone before.
    EXPECT_TRUE(fresh.Decode(key[0].bytes));
    EXPECT_TRUE(fresh.Decode(delta[0].bytes));
}

TEST(Vp8, PicturesOfOddOrHugeSizeAreFittedForTheCodec) {
    for (const auto& [width, height, fittedWidth, fittedHeight] :
         std::vector<std::array<int, 4>>{{1600, 900, 1280, 720}, {641, 361, 640, 360}, {1280, 720, 1280, 720}}) {
        // 1600 by 900 is scaled by 0.8 to the limit of 1280, which gives 720. 641 by 361 is below
        // the limit and only loses its odd column and row, and a size that already fits stays as
        // it is.
        const Image fitted = FitForVideo(Image(width, height), 1280);
        EXPECT_EQ(fitted.width, fittedWidth) << width;
        EXPECT_EQ(fitted.height, fittedHeight) << width;
    }
}

/// Peers whose voice connections carry video streams; Ann's screen is simulated and she shares it.
class VideoStreamTest : public testing::Test {
protected:
    // Shared between the test and the callbacks that Watch installs, which run after Watch has
    // returned. A further stream replaces the player, while the counters add up over all streams.
    struct Watcher {
        Shared<VideoStreamPlayer> player;
        std::vector<VoiceInfo> announced;
        int removed = 0, ready = 0;
    };

    // The screen object starts inactive, so nothing is shared until Share switches it on.
    static constexpr const char* voiceObject = R"({ "name": "Voice", "VoiceConnection": {}, "VideoStreams": {},
        "children": [{ "name": "Recorder", "Recorder": {} },
                     { "name": "Screen", "active": false, "ScreenRecorder": { "framesPerSecond": 10 } }] })";

    VoiceSession::Voice& Join(bool withScreen = false) {
        // Set before joining, so that the new peer gets the video components too.
        session.voiceObject = voiceObject;
        return session.Join(std::nullopt, {}, {}, [withScreen](TestPeer&) {
            if (withScreen) Screens::Simulate(640, 360);
        });
    }

    /// Shows every stream that reaches `voice` in a player of its own.
    Shared<Watcher> Watch(VoiceSession::Voice& voice) {
        auto watcher = std::make_shared<Watcher>();
        const Ref<VideoStreams> streams = Streams(voice);
        streams->OnRemoteVoiceInfo.Subscribe(
            &*streams, [watcher](int, int, uint8_t, const VoiceInfo& info, RemoteVoiceOptions& options) {
                watcher->announced.push_back(info);
                watcher->player = VideoStreamPlayer::Create(info, [watcher](const auto&) { ++watcher->ready; });
                options.decoder = watcher->player->Decoder();
                options.onRemoved = [watcher] { ++watcher->removed; };
            });
        return watcher;
    }

    // Makes the voice's peer the current one before looking anything up, and leaves it current.
    // Share needs the same step, because FindByName is not told whose scene to search.
    static Ref<VideoStreams> Streams(VoiceSession::Voice& voice) {
        voice.peer.Use();
        return voice.connection->GetComponent<VideoStreams>();
    }
    static void Share(VoiceSession::Voice& voice, bool on) {
        voice.peer.Use();
        // The search has to include inactive objects, or sharing could not be switched on in the
        // first place.
        FindByName("Screen", Inactive::Include)->SetActive(on);
    }

    // Declared before the voices, because they are made by joining it.
    VoiceSession session{RegisterVideo};
    VoiceSession::Voice& ann = Join(true);
    VoiceSession::Voice& bob = Join();
};

TEST_F(VideoStreamTest, TheOthersSeeTheSharedScreenUntilItStops) {
    const Shared<Watcher> bobSees = Watch(bob);
    Share(ann, true);
    session.Run(1);

    ASSERT_EQ(bobSees->announced.size(), 1u);
    EXPECT_EQ(bobSees->announced[0].codec, StreamCodec::VideoVP8);
    EXPECT_EQ(bobSees->announced[0].width, 640);
    EXPECT_EQ(bobSees->ready, 1);
    ASSERT_TRUE(bobSees->player->PlatformView());
    const Image& shown = bobSees->player->PlatformView()->Pixels();
    EXPECT_EQ(shown.width, 640);
    EXPECT_NEAR(shown.At(4, 4).b, 56, 16) << "the simulated desktop's colour";
    const std::uint64_t revision = bobSees->player->PlatformView()->Revision();
    session.Run(0.5);
    // At ten pictures a second, half a second brings about five; asking for three leaves room for
    // delays on the way.
    EXPECT_GE(bobSees->player->PlatformView()->Revision(), revision + 3) << "pictures keep coming";

    Share(ann, false);
    session.Run(0.2);
    EXPECT_EQ(bobSees->removed, 1);
}

TEST_F(VideoStreamTest, ALateJoinerGetsAPictureAtOnce) {
    Share(ann, true);
    session.Run(3);
    VoiceSession::Voice& cat = Join();
    const Shared<Watcher> catSees = Watch(cat);
    session.Run(0.6);
    EXPECT_EQ(catSees->ready, 1) << "long before the next regular key frame, ten seconds on";
}

TEST_F(VideoStreamTest, AReceiverThatLostAFrameAsksForAKeyFrame) {
    const Shared<Watcher> bobSees = Watch(bob);
    Share(ann, true);
    session.Run(1);
    ASSERT_EQ(bobSees->ready, 1);
    // Heavy loss for a second leaves Bob with frames that build on missing ones. The 1.5 seconds
    // after it hold about 15 pictures, of which five must be shown, so there is time for the
    // request and the new key frame.
    bob.peer.link.Conditions().loss = 0.5;
    session.Run(1);
    bob.peer.link.Conditions().loss = 0;
    const std::uint64_t revision = bobSees->player->PlatformView()->Revision();
    session.Run(1.5);
    EXPECT_GE(bobSees->player->PlatformView()->Revision(), revision + 5) << "the picture recovered";
    EXPECT_EQ(bobSees->removed, 0);
}

TEST_F(VideoStreamTest, DamagedAndStrayPiecesAreDropped) {
    const Shared<Watcher> bobSees = Watch(bob);
    Share(ann, true);
    session.Run(1);
    ASSERT_EQ(bobSees->ready, 1);
    const Ref<VoiceConnection> annVoice = ann.connection;
    ann.peer.Use();
    std::vector<std::vector<uint8_t>> bad{{}, {1}, {1, 9, 0}, {7, 1, 0, 1, 2}, std::vector<uint8_t>(1024, 0x41)};
    // A piece of a frame whose body was changed after its check was made.
    bad.push_back({1, 1, 0, 1, 1, 0, 0, 0, 1, 0x80, 2, 0x68, 1, 0x9d});
    // Six bad pieces go out twenty times each while the real stream stays open. They must neither
    // open a stream of their own nor end or freeze the real one.
    for (int round = 0; round < 20; ++round)
        for (const auto& piece : bad) annVoice->TransmitMedia(piece);
    const std::uint64_t revision = bobSees->player->PlatformView()->Revision();
    session.Run(0.5);
    EXPECT_EQ(bobSees->announced.size(), 1u) << "no stream made up of garbage";
    EXPECT_GT(bobSees->player->PlatformView()->Revision(), revision);
    EXPECT_EQ(bobSees->removed, 0);
    bob.peer.TakeErrors();
}

TEST_F(VideoStreamTest, OnePeerCannotOpenStreamsWithoutEnd) {
    const Shared<Watcher> bobSees = Watch(bob);
    session.Run(0.5);  // Until Bob's connection listens.
    const Ref<VideoStreams> annStreams = Streams(ann);
    Vp8Encoder encoder(64, 64, 100'000, 5);
    const auto frame = encoder.Encode(Pattern(64, 64, 30), true).at(0);
    // Ten streams are opened, each with a complete key frame so that none fails for want of a
    // picture, yet only four may be announced to Bob.
    for (int stream = 0; stream < 10; ++stream)
        annStreams->Send(annStreams->OpenStream({.width = 64, .height = 64}), frame.bytes, true);
    session.Run(0.5);
    EXPECT_EQ(bobSees->announced.size(), 4u);
}

TEST_F(VideoStreamTest, AKeyFrameIsSpreadOverFramesSoThatSpeechKeepsItsTurn) {
    ann.peer.Use();
    // A larger screen than the fixture's makes a larger key frame, which is what has to be spread
    // out.
    Screens::Simulate(1280, 720);
    const Ref<VideoStreams> annStreams = Streams(ann);
    std::vector<size_t> perFrame;
    size_t arrived = 0;
    const Ref<VideoStreams> bobStreams = Streams(bob);
    bob.connection->OnMediaPiece.Subscribe(&*bobStreams,
                                           [&](const wire::StreamPiece& piece) { arrived += piece.payload.size(); });
    Share(ann, true);
    for (int frame = 0; frame < 60; ++frame) {
        session.Step();
        // Takes the bytes that reached Bob in this step and sets the sum back to zero, so the
        // steps are counted apart.
        perFrame.push_back(std::exchange(arrived, 0));
    }
    ann.peer.Use();
    const size_t most = *std::ranges::max_element(perFrame);
    // One step may carry the burst, a sixtieth of the rate per second and 1024 bytes to spare. The
    // count after it keeps this from passing just because nothing came, and shows that the bytes
    // took more than five steps.
    EXPECT_LE(most, size_t(annStreams->burstBytes + annStreams->bytesPerSecond / 60 + 1024));
    EXPECT_GT(std::ranges::count_if(perFrame, [](size_t bytes) { return bytes > 0; }), 5);
}

}  // namespace
}  // namespace engine
