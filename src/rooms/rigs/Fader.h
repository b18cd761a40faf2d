#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/ScreenFade.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/Prelude.h"

namespace XR {

using namespace engine;

/// On a camera: darkens its view with a quad. Here "in" means towards dark. Durations are seconds, and -1 stands for
/// the default one. A new fade takes over from a running one.
class Fader : public Component {
public:
    static void Describe(Type<Fader>& type);

    /// 0 hides the quad.
    void SetFade(float level);
    Routine Fade(float duration, float sourceAlpha, float targetAlpha);
    Routine FadeIn(float duration = -1) { return Fade(OrDefault(duration, blinkDurationIn), 0, 1); }
    Routine FadeOut(float duration = -1) { return Fade(OrDefault(duration, blinkDurationOut), 1, 0); }
    Routine WaitBlinkDuration(float durationSpentIn = -1);
    Routine Blink(float durationIn = -1, float durationSpentIn = -1, float durationOut = -1);

    void LaunchBlink() { StartRoutine(Blink()); }
    void AnimateFadeIn(float duration = -1);
    void AnimateFadeOut(float duration = -1);

    Ref<Renderer> target;
    Color fadeColor = Color::black;
    float startFadeLevel = 0;  ///< 0..1.
    std::string colorNameMaterialProperty = "_Color";
    float blinkDurationIn = 0.1f, blinkDurationSpentIn = 0.1f, blinkDurationOut = 0.1f;  ///< Seconds.

private:
    static float OrDefault(float duration, float fallback) { return duration == -1 ? fallback : duration; }
    void OnStart() override;

    unsigned fadeRequestId = 0;  ///< Of the newest fade.
};

}  // namespace XR

namespace Tavorin {

/// The screen fader of both rigs: it passes the calls on to the `ScreenFade` on its object. Here "in" means towards
/// clear, the other way round from `XR::Fader`.
class TOV_Oculus_ScreenFader : public TOV_ScreenFader {
public:
    static void Describe(Type<TOV_Oculus_ScreenFader>& type);

    void FadeIn() override;
    void FadeOut() override;
    void SetFadeLevel(float level) override;
    float GetFadeTime() const override;

private:
    void OnCreate() override;

    Ref<ScreenFade> screenFade;
};

}  // namespace Tavorin
