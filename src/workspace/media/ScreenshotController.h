#pragma once

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/Image.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// Takes a picture of the main camera's view after a countdown that blinks and beeps, keeps it as a JPG in the cache
/// folder and uploads it to the media library.
class ScreenshotController : public Component {
public:
    static void Describe(Type<ScreenshotController>& type);

    static constexpr int maxWidth = 1920, maxHeight = 1080;  ///< Pixels.

    void TriggerScreenshotSequence() { StartRoutine(ScreenshotSequence()); }
    Routine ScreenshotSequence();
    Routine BlinkSequence(int blinkCount, float blinkInterval, Shared<AudioClip> beep);
    Routine Flash(float duration);
    /// The last screenshot, or none with a warning.
    Shared<Texture> LoadTemporaryScreenshot() const;
    /// "yyyy-MM-dd_HH-mm.jpg" in `folder`, or with "_1", "_2" and so on when that is taken.
    static std::filesystem::path FreeFileName(const std::filesystem::path& folder, WallTime time);
    /// Each side capped on its own.
    static std::pair<int, int> CaptureSize(Vec2 screen);

    Ref<ui::Image> redDot, redDotVR, flash;
    Ref<SceneObject> visuals, visualsVR;
    Shared<AudioClip> slowBeepSound, fastBeepSound, shutterSound;
    Ref<AudioSource> audioSource;
    int slowBlinkCount = 3, fastBlinkCount = 3;
    float slowBlinkInterval = 0.5f, fastBlinkInterval = 0.2f, flashDuration = 0.1f, captureDelay = 0.5f;  ///< Seconds.
    std::filesystem::path temporaryFilePath;

private:
    void ShowVisuals(bool shown);
    void Play(const Shared<AudioClip>& clip, float volume);
};

}  // namespace Orvane
