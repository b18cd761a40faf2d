#pragma once

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/video/stream/VideoStreams.h"

namespace engine {

class Vp8Decoder;

/// Which ways a picture must be turned to stand upright.
struct VideoFlip {
    bool vertical = false, horizontal = false;
};

/// Shows a remote video stream in a texture. Hand `Decoder()` to the stream's options; `onReady` is called once, when
/// the first picture is in the texture. After `Dispose` it takes nothing more and calls nothing.
class VideoStreamPlayer : public VideoSink, public std::enable_shared_from_this<VideoStreamPlayer> {
public:
    using ReadyCallback = std::function<void(const Shared<VideoStreamPlayer>&)>;

    /// Throws an `Error` for a codec that it cannot show.
    static Shared<VideoStreamPlayer> Create(const VoiceInfo& info, ReadyCallback onReady);
    ~VideoStreamPlayer() override;

    Shared<VideoSink> Decoder() { return shared_from_this(); }
    /// The texture, once the first picture has arrived; none before.
    const Shared<Texture>& PlatformView() const { return view; }
    VideoFlip Flip() const { return {}; }
    const VoiceInfo& Info() const { return info; }
    void Dispose();
    bool IsDisposed() const { return disposed; }
    std::string ToString() const;

    bool Receive(std::span<const uint8_t> frame, bool key) override;

private:
    VideoStreamPlayer(VoiceInfo info, ReadyCallback onReady);

    VoiceInfo info;
    ReadyCallback onReady;
    std::unique_ptr<Vp8Decoder> decoder;
    Shared<Texture> view;
    bool disposed = false;
};

/// An unlit material that shows a video texture on a surface in the world, turned as `flip` says.
Shared<Material> CreateVideoTextureMaterial3D(const Shared<Texture>& view, VideoFlip flip);

}  // namespace engine
