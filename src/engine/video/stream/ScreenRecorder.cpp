/*
 * Grabs the screen at a set pace, compresses each picture on a worker and passes the resulting
 * frames to a VideoStreams and a preview. OnFrame decides when a picture is due and starts
 * TakePicture, which waits for the worker and then calls Send and Show. The taking flag keeps
 * pictures to one at a time, so the encoder is not used by two workers at once. Replacing or
 * dropping capture is how a picture still in flight learns that it is no longer wanted.
 */
#include "engine/video/stream/ScreenRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/time/Task.h"
#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"
#include "engine/video/stream/Screens.h"
#include "engine/video/stream/Vp8.h"

namespace engine {
namespace {

constexpr double RetryInterval = 1;

}  // namespace

/// The screen and its encoder, which only the picture in flight uses.
struct ScreenRecorder::Capture {
    std::unique_ptr<ScreenGrabber> grabber;
    std::unique_ptr<Vp8Encoder> encoder;
    int maxWidth, bitsPerSecond;
    float framesPerSecond;
};

/// One picture, as the worker leaves it.
struct ScreenRecorder::Taken {
    std::optional<Image> picture;
    std::vector<Vp8Encoder::Frame> frames;
    bool restarted = false;  ///< A new encoder of another size: the stream starts anew.

    // Runs on the worker, so it touches the capture and its own results, not the component. When
    // nothing was grabbed, picture stays empty and nothing is sent.
    void Take(Capture& capture, bool key) {
        std::optional<Image> grabbed = capture.grabber->Grab();
        if (!grabbed) return;
        picture = FitForVideo(*grabbed, capture.maxWidth);
        const Vp8Encoder* encoder = capture.encoder.get();
        // Compares with the reduced size, so a change of the screen's size that still reduces to
        // the same picture keeps the encoder.
        if (!encoder || encoder->Width() != picture->width || encoder->Height() != picture->height) {
            capture.encoder = std::make_unique<Vp8Encoder>(picture->width, picture->height, capture.bitsPerSecond,
                                                           capture.framesPerSecond);
            restarted = true;
        }
        frames = capture.encoder->Encode(*picture, key);
    }
};

void ScreenRecorder::Describe(Type<ScreenRecorder>& type) {
    type.Field("framesPerSecond", &ScreenRecorder::framesPerSecond);
    type.Field("bitsPerSecond", &ScreenRecorder::bitsPerSecond);
    type.Field("maxWidth", &ScreenRecorder::maxWidth);
    type.Field("streams", &ScreenRecorder::streams);
    type.Field("previewRenderer", &ScreenRecorder::previewRenderer);
    type.Field("OnCaptureFailed", &ScreenRecorder::OnCaptureFailed);
}

ScreenRecorder::ScreenRecorder() = default;
ScreenRecorder::~ScreenRecorder() = default;

Ref<VideoStreams> ScreenRecorder::Streams() const {
    return streams ? streams : FindFirst<VideoStreams>(Inactive::Include);
}

void ScreenRecorder::OnEnable() {
    // Each enabling may report a failure once more.
    toldProblem = false;
    Open();
}

void ScreenRecorder::Open() {
    problem.clear();
    // The settings are copied here for the worker to read. A later change of maxWidth or
    // bitsPerSecond waits for the next Open, while OnFrame reads its pace from the field directly.
    if (std::unique_ptr<ScreenGrabber> grabber = Screens::Open(problem))
        capture = std::make_shared<Capture>(Capture{.grabber = std::move(grabber),
                                                    .maxWidth = maxWidth,
                                                    .bitsPerSecond = bitsPerSecond,
                                                    .framesPerSecond = framesPerSecond});
    nextAt = Time::RealNow();
    retryAt = Time::RealNow() + RetryInterval;
    // The first failure sets the flag and goes on to report; the retries after it return quietly.
    // Success does not touch the flag.
    if (capture || std::exchange(toldProblem, true)) return;
    Log::Warning(this, "{}", problem);
    OnCaptureFailed.Raise(problem);
}

void ScreenRecorder::OnDisable() {
    if (voiceId && openedOn) openedOn->CloseStream(*voiceId);
    voiceId.reset();
    openedOn = nullptr;
    // A worker still running holds its own share of the capture, so this does not pull the encoder
    // away from under it.
    capture.reset();
    taking = false;
}

// At 5 pictures a second a turn comes every 0.2 s. If nextAt was 10.0 and it is now 10.7, it
// becomes 10.7 rather than 10.2, so missed turns are dropped. Rates below 0.1 count as 0.1, which
// also avoids dividing by zero.
void ScreenRecorder::OnFrame() {
    if (!capture && Time::RealNow() >= retryAt) Open();
    const Ref<VideoStreams> own = Streams();
    if (!capture || !own || taking || Time::RealNow() < nextAt) return;
    // Behind by more than a picture: the next one is taken on time rather than several at once.
    nextAt = std::max(nextAt + 1 / std::max(framesPerSecond, 0.1f), Time::RealNow());
    taking = true;
    StartRoutine(TakePicture(voiceId && own->TakeKeyFrameRequest(*voiceId)));
}

Routine ScreenRecorder::TakePicture(bool key) {
    const Shared<Capture> used = capture;
    auto taken = std::make_shared<Taken>();
    try {
        co_await RunOnWorker([used, taken, key] { taken->Take(*used, key); });
    } catch (const std::exception& error) {
        Log::Warning(this, "{}", error.what());
        // Encoding may fail after the picture was stored; clearing it keeps a picture without
        // frames from being sent.
        taken->picture.reset();
    }
    // After a quick disable and enable, taking belongs to the new capture, so this must return
    // before clearing it.
    if (used != capture) co_return;  // Disabled meanwhile: the stream is closed.
    taking = false;
    const Ref<VideoStreams> own = Streams();
    if (!taken->picture || !own) co_return;
    // Send reads the picture's size, so it comes before Show, which takes the picture away.
    Send(*own, *taken);
    Show(std::move(*taken->picture));
}

void ScreenRecorder::Send(VideoStreams& own, Taken& taken) {
    // A stream has one fixed size and one owner, so a new encoder or another VideoStreams closes
    // the old stream and opens a new one.
    if (taken.restarted || !voiceId || openedOn != &own) {
        if (voiceId && openedOn) openedOn->CloseStream(*voiceId);
        voiceId = own.OpenStream(
            {.codec = StreamCodec::VideoVP8, .width = taken.picture->width, .height = taken.picture->height});
        openedOn = &own;
    }
    for (const Vp8Encoder::Frame& frame : taken.frames) own.Send(*voiceId, frame.bytes, frame.key);
}

void ScreenRecorder::Show(Image picture) {
    if (!previewRenderer) return;
    if (!preview) {
        preview = std::make_shared<Texture>(std::move(picture),
                                            Texture::Sampling{.wrap = Texture::Wrap::Clamp, .mipmaps = false});
        const Shared<Material> material = previewRenderer->OwnMaterial();
        material->SetTexture(preview);
        material->SetColor(Color::white);  // The picture as it is, not tinted by the surface's colour before it.
    } else {
        preview->SetPixels(std::move(picture));
    }
}

}  // namespace engine
