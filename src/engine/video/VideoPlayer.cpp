/*
 * Fetches a video's bytes, opens a decoder over them, then on each frame advances a clock of its
 * own and decodes pictures until they catch up with it. A decoder exists once Prepare has
 * succeeded; Play starts that preparation when it is still needed. Sound comes along as pictures
 * are decoded, waits in pendingSound and is handed on in pieces measured against the same clock. A
 * decoding fault goes through Fail, which drops the decoder and stops playing.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Text.h"
#include "engine/core/time/Time.h"
#include "engine/http/WebRequest.h"
#include "engine/scene/content/Library.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

constexpr double soundLead = 0.1;  ///< Seconds of sound handed on ahead of the picture.
constexpr double longestSoundTail = 0.25;

void Append(Samples& to, Samples&& more) {
    if (more.values.empty()) return;
    if (to.values.empty()) {
        to = std::move(more);
    } else {
        to.values.insert(to.values.end(), more.values.begin(), more.values.end());
    }
}

/// The first `seconds` of `samples`, taken out.
Samples TakeFront(Samples& samples, double seconds) {
    // Whole sample frames are counted before multiplying by the channels, so a cut cannot split a
    // stereo pair: 0.25 s at 48000 Hz in stereo is 12000 frames, or 24000 values. Negative seconds
    // count as 0.
    const size_t count =
        std::min(samples.values.size(), size_t(std::max(seconds, 0.0) * samples.sampleRate) * size_t(samples.channels));
    Samples front{
        samples.sampleRate, samples.channels, {samples.values.begin(), samples.values.begin() + std::ptrdiff_t(count)}};
    samples.values.erase(samples.values.begin(), samples.values.begin() + std::ptrdiff_t(count));
    return front;
}

}  // namespace

void VideoPlayer::Describe(Type<VideoPlayer>& type) {
    type.Field("url", &VideoPlayer::url);
    type.Field("playOnAwake", &VideoPlayer::playOnAwake);
    type.Field("isLooping", &VideoPlayer::isLooping);
    type.Field("mute", &VideoPlayer::mute);
    type.Field("audioOutput", &VideoPlayer::audioOutput);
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
    // The component may be gone when the download returns, so this is checked before a member is
    // touched.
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
    // The decoder reads these bytes in place, so they stay in a member and must not change while
    // it is open.
    bytes = std::move(*fetched);
    try {
        decoder = VideoDecoder::Open(bytes);
    } catch (const Error& error) {
        Fail(error.what());
        co_return;
    }
    texture = std::make_shared<Texture>(Image(decoder->Width(), decoder->Height()),
                                        Texture::Sampling{.wrap = Texture::Wrap::Clamp, .mipmaps = false});
    if (decoder->HasSound() && !audioOutput) {
        audioOutput = Owner().GetComponent<AudioSource>();
        if (!audioOutput)
            audioOutput = Owner().AddComponent<AudioSource>([](AudioSource& source) { source.spatialBlend = 1; });
    }
    StartOver();
    ShowNextFrame();
    OnPrepareCompleted.Raise();
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    if (decoder) {
        playing = true;
    } else if (!preparing) {
        // Prepare ends by calling Play when this is set, which carries the request across the
        // wait.
        playOnAwake = true;
        Prepare();
    }
}

void VideoPlayer::Pause() {
    playing = false;
    if (audioOutput) audioOutput->Stop();
}

void VideoPlayer::StartOver() {
    playTime = 0;
    // Below any normal first time, so that a picture stamped 0 still counts as later.
    shownTime = -1;
    soundFed = 0;
    pendingSound = {};
}

void VideoPlayer::FeedSound(double until) {
    Append(pendingSound, decoder->TakeSound());
    if (pendingSound.values.empty()) return;
    Samples piece = TakeFront(pendingSound, until - soundFed);
    // Counted even when muted, so that unmuting picks the sound up in step with the pictures.
    soundFed += piece.Seconds();
    if (audioOutput && !mute) audioOutput->Feed(piece);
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
        // No decoder means a fault that was already reported; with one, the video has simply
        // ended.
        if (!decoder) return;
        // Hands on up to 0.25 s of remaining sound before Rewind and StartOver discard it.
        FeedSound(soundFed + longestSoundTail);
        if (!isLooping || !decoder->Rewind()) {
            playing = false;
            return;
        }
        StartOver();
    }
    if (decoder) FeedSound(playTime + soundLead);
}

}  // namespace engine
