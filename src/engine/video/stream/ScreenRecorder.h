#pragma once

#include "engine/render/Renderer.h"
#include "engine/video/stream/VideoStreams.h"

namespace engine {

class ScreenGrabber;
class Vp8Encoder;

/// While enabled, captures the screen and sends it as a VP8 stream through `VideoStreams`. Where the screen cannot
/// be captured it says why in `Problem()` and, once, in `OnCaptureFailed`; it sends nothing and tries again every
/// second. A picture is taken and compressed on a worker thread, one at a time, and sent on the frame after it is
/// done, so that the frame rate does not suffer; a picture that takes longer than its turn delays the next.
class ScreenRecorder : public Component {
public:
    static void Describe(Type<ScreenRecorder>& type);

    ScreenRecorder();
    ~ScreenRecorder() override;

    bool IsCapturing() const { return capture != nullptr; }
    /// Why nothing is captured; empty while capturing.
    const std::string& Problem() const { return problem; }
    /// The latest picture sent; none before the first.
    const Shared<Texture>& Preview() const { return preview; }

    float framesPerSecond = 5;  ///< Hz.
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
    struct Capture;
    struct Taken;
    Routine TakePicture(bool key);
    void Send(VideoStreams& own, Taken& taken);
    void Show(Image picture);

    /// Shared with the picture being taken, which may finish after the recorder was disabled.
    Shared<Capture> capture;
    bool taking = false;
    std::optional<uint8_t> voiceId;
    Ref<VideoStreams> openedOn;
    Shared<Texture> preview;
    std::string problem;
    double nextAt = 0, retryAt = 0;  ///< Seconds.
    bool toldProblem = false;
};

}  // namespace engine
