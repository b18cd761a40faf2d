#include "engine/video/VideoPlayer.h"

#include "engine/core/time/Time.h"
#include "engine/http/WebRequest.h"
#include "engine/scene/content/Library.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

bool IsWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

void VideoPlayer::Describe(Type<VideoPlayer>& type) {
    type.Field("url", &VideoPlayer::url);
    type.Field("playOnAwake", &VideoPlayer::playOnAwake);
    type.Field("isLooping", &VideoPlayer::isLooping);
    type.Field("mute", &VideoPlayer::mute);
    type.Field("OnPrepareCompleted", &VideoPlayer::OnPrepareCompleted);
    type.Field("OnError", &VideoPlayer::OnError);
    type.Operation("Prepare", &VideoPlayer::Prepare);
    type.Operation("Play", &VideoPlayer::Play);
    type.Operation("Pause", &VideoPlayer::Pause);
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

Task<> VideoPlayer::Prepare() {
    if (preparing || decoder) co_return;
    preparing = true;
    const Ref<VideoPlayer> self = this;
    std::optional<std::string> fetched;
    if (IsWebAddress(url)) {
        fetched = co_await DownloadBytes(url);
    } else if (!url.empty()) {
        fetched = Service<Library>().FileBytes(url);
    }
    if (!self) co_return;
    preparing = false;
    if (!fetched) {
        Fail(fmt::format("The video {} could not be fetched", url));
        co_return;
    }
    bytes = std::move(*fetched);
    try {
        decoder = VideoDecoder::Open(bytes);
    } catch (const Error& error) {
        Fail(error.what());
        co_return;
    }
    texture = std::make_shared<Texture>(Image(decoder->Width(), decoder->Height()),
                                        Texture::Sampling{.wrap = Texture::Wrap::Clamp, .mipmaps = false});
    playTime = 0;
    shownTime = -1;
    ShowNextFrame();
    OnPrepareCompleted.Raise();
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    if (decoder) {
        playing = true;
    } else if (!preparing) {
        playOnAwake = true;
        Prepare();
    }
}

void VideoPlayer::Fail(const std::string& problem) {
    decoder.reset();
    playing = false;
    Log::Warning(this, "{}", problem);
    OnError.Raise(problem);
}

bool VideoPlayer::ShowNextFrame() {
    double seconds = 0;
    try {
        if (!decoder->Next(frame, seconds)) return false;
    } catch (const Error& error) {
        Fail(error.what());
        return false;
    }
    // A file whose times stand still or run back is shown at its frame rate.
    shownTime = seconds > shownTime ? seconds : shownTime + 1 / decoder->FrameRate();
    texture->SetPixels(std::move(frame));
    return true;
}

void VideoPlayer::OnFrame() {
    if (!playing || !decoder) return;
    playTime += Time::Delta();
    // Decode at most a few pictures a frame, so that a slow machine drops pictures instead of falling behind.
    for (int step = 0; step < 4 && shownTime + 1 / decoder->FrameRate() <= playTime; ++step) {
        if (ShowNextFrame()) continue;
        if (!decoder) return;
        if (!isLooping || !decoder->Rewind()) {
            playing = false;
            return;
        }
        playTime = 0;
        shownTime = -1;
    }
}

}  // namespace engine
