#include "engine/video/stream/ScreenRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"
#include "engine/video/stream/Screens.h"
#include "engine/video/stream/Vp8.h"

namespace engine {
namespace {

constexpr double RetryInterval = 1;

}  // namespace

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
    toldProblem = false;
    Open();
}

void ScreenRecorder::Open() {
    problem.clear();
    grabber = Screens::Open(problem);
    nextAt = Time::RealNow();
    retryAt = Time::RealNow() + RetryInterval;
    if (grabber || std::exchange(toldProblem, true)) return;
    Log::Warning(this, "{}", problem);
    OnCaptureFailed.Raise(problem);
}

void ScreenRecorder::OnDisable() {
    if (voiceId && openedOn) openedOn->CloseStream(*voiceId);
    voiceId.reset();
    openedOn = nullptr;
    grabber.reset();
    encoder.reset();
}

void ScreenRecorder::OnFrame() {
    if (!grabber && Time::RealNow() >= retryAt) Open();
    const Ref<VideoStreams> own = Streams();
    if (!grabber || !own || Time::RealNow() < nextAt) return;
    // Behind by more than a picture: the next one is taken on time rather than several at once.
    nextAt = std::max(nextAt + 1 / std::max(framesPerSecond, 0.1f), Time::RealNow());
    Capture(*own);
}

void ScreenRecorder::Capture(VideoStreams& own) {
    std::optional<Image> grabbed = grabber->Grab();
    if (!grabbed) return;
    Image picture = FitForVideo(*grabbed, maxWidth);
    if (!encoder || encoder->Width() != picture.width || encoder->Height() != picture.height) {
        if (voiceId && openedOn) openedOn->CloseStream(*voiceId);
        encoder = std::make_unique<Vp8Encoder>(picture.width, picture.height, bitsPerSecond, framesPerSecond);
        voiceId = own.OpenStream({.codec = StreamCodec::VideoVP8, .width = picture.width, .height = picture.height});
        openedOn = &own;
    }
    const bool key = own.TakeKeyFrameRequest(*voiceId);
    for (const Vp8Encoder::Frame& frame : encoder->Encode(picture, key)) own.Send(*voiceId, frame.bytes, frame.key);
    Show(std::move(picture));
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
