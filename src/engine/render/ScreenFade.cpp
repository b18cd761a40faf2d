/*
 * Stores a fade as two levels, a start time and a duration, and works out the present level only
 * when asked, so nothing has to run each frame.
 */
#include "engine/render/ScreenFade.h"

namespace engine {

void ScreenFade::Describe(Type<ScreenFade>& type) {
    type.Field("fadeTime", &ScreenFade::fadeTime);
    type.Field("fadeColor", &ScreenFade::fadeColor);
    type.Operation("FadeIn", &ScreenFade::FadeIn);
    type.Operation("FadeOut", &ScreenFade::FadeOut);
    type.Operation("SetFadeLevel", &ScreenFade::SetFadeLevel);
}

void ScreenFade::FadeIn() {
    Start(1, 0, fadeTime);
}

void ScreenFade::FadeOut() {
    // FadeLevel is read before Start overwrites the running fade, so the cover does not jump.
    Start(FadeLevel(), 1, fadeTime);
}

// A duration of 0, as after SetFadeLevel, skips the division and gives the end level at once.
float ScreenFade::FadeLevel() const {
    return duration > 0 ? Lerp(startLevel, endLevel, static_cast<float>(Time::RealNow() - startTime) / duration)
                        : endLevel;
}

void ScreenFade::SetFadeLevel(float level) {
    Start(0, Clamp01(level), 0);
}

Color ScreenFade::Cover() const {
    return activeColor.WithAlpha(activeColor.a * FadeLevel());
}

void ScreenFade::Start(float from, float to, float seconds) {
    startLevel = from;
    endLevel = to;
    duration = seconds;
    startTime = Time::RealNow();
    activeColor = fadeColor;
}

}  // namespace engine
