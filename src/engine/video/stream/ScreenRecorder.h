#pragma once

#include "engine/render/Renderer.h"
#include "engine/video/stream/VideoStreams.h"

namespace engine {

class ScreenGrabber;
class Vp8Encoder;

/// While enabled, captures the screen and sends it as a VP8 stream through `VideoStreams`. Where the screen cannot
/// be captured it says why in `Problem()` and, once, in `OnCaptureFailed`; it sends nothing and tries again every
/// second.
class ScreenRecorder : public Component {
public:
    static void Describe(Type<ScreenRecorder>& type);

    ScreenRecorder();
    ~ScreenRecorder() override;

    bool IsCapturing() const { return grabber != nullptr; }
    /// Why nothing is captured; empty while capturing.
    const std::string& Problem() const { return problem; }
    /// The latest picture sent; none before the first.
    const Shared<Texture>& Preview() const { return preview; }

    float framesPerSecond = 5;
    int bitsPerSecond = 1'200'000;
    int maxWidth = 1280;  ///< Pixels; larger screens are reduced.
    /// Unset: the first of the scene.
    Ref<VideoStreams> streams;
    /// Shows what is sent, for the one who shares.
    Ref<Renderer> previewRenderer;
    SceneEvent<std::string> OnCaptureFailed;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Open();
    Ref<VideoStreams> Streams() const;
    void Capture(VideoStreams& own);
    void Show(Image picture);

    std::unique_ptr<ScreenGrabber> grabber;
    std::unique_ptr<Vp8Encoder> encoder;
    std::optional<uint8_t> voiceId;
    Ref<VideoStreams> openedOn;
    Shared<Texture> preview;
    std::string problem;
    double nextAt = 0, retryAt = 0;
    bool toldProblem = false;
};

}  // namespace engine
