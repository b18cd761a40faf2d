#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class VideoDecoder;

/// Plays a video file into a texture. The file comes from a web address (http or https only, fetched without
/// credentials) or from a path in the content. Its sound plays through `audioOutput`, kept in step with the pictures.
///
/// The codec libraries are loaded the first time a video is opened; where they are missing, `OnError` says so.
class VideoPlayer : public Component {
public:
    static void Describe(Type<VideoPlayer>& type);

    VideoPlayer();
    ~VideoPlayer() override;

    /// Fetches and opens `url`. Ends with `OnPrepareCompleted` or `OnError`; playing starts then if `playOnAwake`.
    Task<> Prepare();
    bool IsPrepared() const { return decoder != nullptr; }
    bool IsPreparing() const { return preparing; }
    void Play();
    /// Also silences what was already handed to the sound.
    void Pause();
    bool IsPlaying() const { return playing; }
    /// Seconds into the video.
    double Time() const { return shownTime; }

    std::string url;
    bool playOnAwake = true;
    bool isLooping = true;
    bool mute = false;
    /// Where the sound plays. By default the `AudioSource` of its object, one heard from the object (`spatialBlend`
    /// 1) being added to a silent object when a video with sound is prepared.
    Ref<AudioSource> audioOutput;
    /// Made when prepared, at the size of the video.
    Shared<Texture> texture;
    SceneEvent<> OnPrepareCompleted;
    SceneEvent<std::string> OnError;

private:
    void OnFrame() override;
    void Fail(const std::string& problem);
    /// False at the end or after a fault.
    bool ShowNextFrame();
    /// Hands the sound on up to a little past the time shown; the rest waits, so that it does not run ahead.
    void FeedSound(double until);
    void StartOver();

    std::string bytes;
    std::unique_ptr<VideoDecoder> decoder;
    Image frame;
    Samples pendingSound;
    double soundFed = 0;                  ///< Seconds of sound handed on since the video began.
    double playTime = 0, shownTime = -1;  ///< Seconds into the video.
    bool playing = false, preparing = false;
};

}  // namespace engine
