/*
 * Turns the VP8 frames of one remote stream into the pixels of one texture. The first decoded
 * picture makes the texture and fires the ready callback, and later ones replace its pixels in
 * place, so whoever holds the texture sees each new picture. Disposing drops the decoder and the
 * callback but leaves the texture to its holders.
 */
#include "engine/video/stream/VideoStreamPlayer.h"

#include "engine/render/Shader.h"
#include "engine/video/stream/Vp8.h"

namespace engine {
Shared<VideoStreamPlayer> VideoStreamPlayer::Create(const VoiceInfo& info, ReadyCallback onReady) {
    if (info.codec != StreamCodec::VideoVP8) throw Error("Cannot show a stream of {}", engine::ToString(info.codec));
    return Shared<VideoStreamPlayer>(new VideoStreamPlayer(info, std::move(onReady)));
}

VideoStreamPlayer::VideoStreamPlayer(VoiceInfo info, ReadyCallback onReady)
    : info(info), onReady(std::move(onReady)), decoder(std::make_unique<Vp8Decoder>()) {}

VideoStreamPlayer::~VideoStreamPlayer() = default;

std::string VideoStreamPlayer::ToString() const {
    return fmt::format("VideoPlayer {} ({})", fmt::ptr(this), info.ToString());
}

void VideoStreamPlayer::Dispose() {
    disposed = true;
    decoder.reset();
    onReady = nullptr;
}

bool VideoStreamPlayer::Receive(std::span<const uint8_t> frame, bool) {
    // Checked first because `Dispose` has freed the decoder; true keeps the stream from asking for
    // key frames nobody will show.
    if (disposed) return true;
    std::optional<Image> picture = decoder->Decode(frame);
    // False makes `VideoStreams` hold back frames until a key frame comes.
    if (!picture) return false;
    const bool first = !view;
    if (first) {
        view = std::make_shared<Texture>(std::move(*picture),
                                         Texture::Sampling{.wrap = Texture::Wrap::Clamp, .mipmaps = false});
    } else {
        view->SetPixels(std::move(*picture));
    }
    // Called once, and let go of then: the callback may hold what holds this player.
    if (first && onReady) std::exchange(onReady, nullptr)(shared_from_this());
    return true;
}

Shared<Material> CreateVideoTextureMaterial3D(const Shared<Texture>& view, VideoFlip flip) {
    auto material = std::make_shared<Material>(shaders::Unlit);
    material->SetTexture(view);
    material->SetVector("_Flip", {flip.horizontal ? -1.f : 1.f, flip.vertical ? -1.f : 1.f, 0, 0});
    return material;
}

}  // namespace engine
