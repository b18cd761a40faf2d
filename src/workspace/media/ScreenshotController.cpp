/*
 * Counts down with blinks and beeps, renders the main camera into an image, writes it to the
 * profile's cache as a JPG and passes the path to the media controller. ScreenshotSequence drives
 * the steps in a fixed order: overlays on, slow blinks, fast blinks, a pause, overlays off,
 * capture, flash, save, upload. The path stays in temporaryFilePath, from which
 * LoadTemporaryScreenshot reads the picture back from disk, as the pixels are not kept in memory.
 * Visuals, dots, sound source and clips are optional and skipped when unset.
 */
#include "workspace/media/ScreenshotController.h"

#include <fstream>

#include "engine/core/storage/Profile.h"
#include "engine/core/time/DateTime.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/image/Image.h"
#include "engine/xr/Xr.h"
#include "workspace/media/MediaController.h"

namespace Orvane {

void ScreenshotController::Describe(Type<ScreenshotController>& type) {
    type.Field("redDot", &ScreenshotController::redDot);
    type.Field("redDotVR", &ScreenshotController::redDotVR);
    type.Field("flash", &ScreenshotController::flash);
    type.Field("visuals", &ScreenshotController::visuals);
    type.Field("visualsVR", &ScreenshotController::visualsVR);
    type.Field("slowBeepSound", &ScreenshotController::slowBeepSound);
    type.Field("fastBeepSound", &ScreenshotController::fastBeepSound);
    type.Field("shutterSound", &ScreenshotController::shutterSound);
    type.Field("audioSource", &ScreenshotController::audioSource);
    type.Field("slowBlinkCount", &ScreenshotController::slowBlinkCount);
    type.Field("slowBlinkInterval", &ScreenshotController::slowBlinkInterval);
    type.Field("fastBlinkCount", &ScreenshotController::fastBlinkCount);
    type.Field("fastBlinkInterval", &ScreenshotController::fastBlinkInterval);
    type.Field("flashDuration", &ScreenshotController::flashDuration);
    type.Field("captureDelay", &ScreenshotController::captureDelay);
    type.Operation("TriggerScreenshotSequence", &ScreenshotController::TriggerScreenshotSequence);
}

// The aspect ratio can change, since neither side looks at the other: 2560x1440 becomes 1920x1080,
// but 1280x1440 becomes 1280x1080.
std::pair<int, int> ScreenshotController::CaptureSize(Vec2 screen) {
    return {std::min(int(screen.x), maxWidth), std::min(int(screen.y), maxHeight)};
}

// The stamp ends at the minute, so a second picture within that minute starts the counter. If the
// plain name and "_1" exist, the result ends in "_2". In a folder that does not exist yet the
// plain name counts as free, so the caller may ask before creating it.
std::filesystem::path ScreenshotController::FreeFileName(const std::filesystem::path& folder, WallTime time) {
    const std::string stamp = FormatLocalTime(time, "yyyy-MM-dd_HH-mm");
    std::filesystem::path path = folder / (stamp + ".jpg");
    for (int counter = 1; std::filesystem::exists(path); ++counter)
        path = folder / fmt::format("{}_{}.jpg", stamp, counter);
    return path;
}

Routine ScreenshotController::ScreenshotSequence() {
    ShowVisuals(true);
    // With the default values the slow blinks take 3 * 2 * 0.5 = 3 seconds, the fast ones 3 * 2 *
    // 0.2 = 1.2, and the pause 0.5, so the picture comes about 4.7 seconds after the trigger.
    co_await BlinkSequence(slowBlinkCount, slowBlinkInterval, slowBeepSound);
    co_await BlinkSequence(fastBlinkCount, fastBlinkInterval, fastBeepSound);
    co_await Seconds(captureDelay);
    // The overlays must be off before the capture below, or they could end up in the picture.
    ShowVisuals(false);
    const auto camera = Camera::Main();
    if (!camera) co_return;

    const auto [width, height] = CaptureSize(Graphics::ScreenSize());
    const float fieldOfView = camera->fieldOfView;
    // The angle is borrowed for this one capture. No wait lies between changing and restoring it,
    // so the routine never suspends with the altered value in place.
    if (Xr::IsActive()) camera->fieldOfView = 60;
    Image picture = camera->Capture(width, height);
    camera->fieldOfView = fieldOfView;
    // Sound and flash come after the capture, so the white cannot get into the picture.
    Play(shutterSound, 0.7f);
    co_await Flash(flashDuration);

    const std::filesystem::path folder = Service<Profile>().cache / "screenshots";
    temporaryFilePath = FreeFileName(folder, Service<Clock>().Wall());
    try {
        std::filesystem::create_directories(folder);
        const std::string bytes = EncodeJpg(picture, 85);
        std::ofstream file(temporaryFilePath, std::ios::binary);
        // A stream that failed to open also fails the write, so this check covers both cases. The
        // throw joins the errors from creating the folder and encoding, and none of them reaches
        // the upload.
        if (!file.write(bytes.data(), std::streamsize(bytes.size()))) throw Error("the file could not be written");
    } catch (const std::exception& error) {
        Log::Error(this, "Screenshot could not be saved to {}: {}", temporaryFilePath.string(), error.what());
        co_return;
    }
    Log::Info(this, "Screenshot saved to: {}", temporaryFilePath.string());
    if (const auto media = Quendral::Orvane::MediaController::Instance()) media->UploadFile(temporaryFilePath);
}

// One blink lasts two intervals, one lit and one dark. The clip is taken by value, so the routine
// keeps it alive across its waits.
Routine ScreenshotController::BlinkSequence(int blinkCount, float blinkInterval, Shared<AudioClip> beep) {
    for (int i = 0; i < blinkCount; ++i) {
        for (const auto& dot : {redDot, redDotVR})
            if (dot) dot->SetEnabled(true);
        Play(beep, 0.8f);
        co_await Seconds(blinkInterval);
        for (const auto& dot : {redDot, redDotVR})
            if (dot) dot->SetEnabled(false);
        co_await Seconds(blinkInterval);
    }
}

Routine ScreenshotController::Flash(float duration) {
    if (Xr::IsActive()) {
        const auto camera = Camera::Main();
        const auto fader = camera ? camera->GetComponent<ScreenFade>() : Ref<ScreenFade>();
        if (!fader) co_return;
        const float time = fader->fadeTime;
        const Color color = fader->fadeColor;
        // The fader's own settings are saved above and put back after the wait, because other
        // fades on this camera use the same component.
        fader->fadeTime = duration;
        fader->fadeColor = Color::white;
        fader->FadeIn();
        co_await Seconds(duration);
        fader->fadeTime = time;
        fader->fadeColor = color;
        co_return;
    }
    if (!flash) co_return;
    flash->SetColor(Color::white);
    flash->SetEnabled(true);
    // Alpha falls linearly from 1: with a duration of 0.1, it is 0.5 after 0.05 seconds. A
    // duration of 0 skips the loop and so never divides by it.
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        flash->SetAlpha(1 - elapsed / duration);
        co_await NextFrame();
    }
    flash->SetEnabled(false);
}

Shared<Texture> ScreenshotController::LoadTemporaryScreenshot() const {
    if (temporaryFilePath.empty() || !std::filesystem::exists(temporaryFilePath)) {
        Log::Warning(this, "No screenshot found at: {}", temporaryFilePath.string());
        return nullptr;
    }
    return std::make_shared<Texture>(ReadImage(temporaryFilePath));
}

void ScreenshotController::ShowVisuals(bool shown) {
    for (const auto& overlay : {visuals, visualsVR})
        if (overlay) overlay->SetActive(shown);
}

// The source is looked up on first use, inactive children included, and then kept. Without a
// source or a clip the sequence goes on silently.
void ScreenshotController::Play(const Shared<AudioClip>& clip, float volume) {
    if (!audioSource) audioSource = GetComponentInChildren<AudioSource>(Inactive::Include);
    if (audioSource && clip) audioSource->PlayOnce(clip, volume);
}

}  // namespace Orvane
