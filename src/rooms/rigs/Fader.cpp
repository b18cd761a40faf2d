#include "rooms/rigs/Fader.h"

#include "engine/render/Camera.h"

namespace XR {

void Fader::Describe(Type<Fader>& type) {
    type.Field("target", &Fader::target).Required();
    type.Field("fadeColor", &Fader::fadeColor);
    type.Field("startFadeLevel", &Fader::startFadeLevel);
    type.Field("colorNameMaterialProperty", &Fader::colorNameMaterialProperty);
    type.Field("blinkDurationIn", &Fader::blinkDurationIn);
    type.Field("blinkDurationSpentIn", &Fader::blinkDurationSpentIn);
    type.Field("blinkDurationOut", &Fader::blinkDurationOut);
    type.Operation("LaunchBlink", &Fader::LaunchBlink);
    type.Operation("SetFade", &Fader::SetFade);
}

void Fader::OnStart() {
    const Ref<Camera> camera = GetComponent<Camera>();
    target->Owner().SetLocalPosition({0, 0, (camera ? camera->nearClip : 0.f) + 0.01f});
    SetFade(startFadeLevel);
}

void Fader::SetFade(float level) {
    if (const Shared<Material> material = target->OwnMaterial())
        material->SetColor(colorNameMaterialProperty, fadeColor.WithAlpha(level));
    SceneObject& quad = target->Owner();
    if (level == 0) {
        quad.SetActive(false);
    } else if (!quad.ActiveSelf()) {
        quad.SetActive(true);
    }
}

Routine Fader::Fade(float duration, float sourceAlpha, float targetAlpha) {
    // Steps count 10 ms each, however long a frame takes, so a fade looks the same at any frame rate. The length is
    // taken in single precision like the duration: 0.1 s is 100 ms, ten steps, and not a hair more.
    const float length = duration * 1000.f;
    const unsigned request = ++fadeRequestId;
    float elapsed = 0;
    SetFade(sourceAlpha);
    while (elapsed < length && request == fadeRequestId) {
        SetFade(sourceAlpha + std::clamp(elapsed / length, 0.f, 1.f) * (targetAlpha - sourceAlpha));
        co_await Seconds(0.01);
        elapsed += 10;
    }
    SetFade(targetAlpha);
}

Routine Fader::WaitBlinkDuration(float durationSpentIn) {
    co_await Seconds(OrDefault(durationSpentIn, blinkDurationSpentIn));
}

Routine Fader::Blink(float durationIn, float durationSpentIn, float durationOut) {
    const float in = OrDefault(durationIn, blinkDurationIn);
    const float held = OrDefault(durationSpentIn, blinkDurationSpentIn);
    const float out = OrDefault(durationOut, blinkDurationOut);
    co_await FadeIn(in);
    co_await WaitBlinkDuration(held);
    co_await FadeOut(out);
}

void Fader::AnimateFadeIn(float duration) {
    if (IsActiveAndEnabled()) StartRoutine(FadeIn(duration));
}

void Fader::AnimateFadeOut(float duration) {
    if (IsActiveAndEnabled()) StartRoutine(FadeOut(duration));
}

}  // namespace XR

namespace Tavorin {

void TOV_Oculus_ScreenFader::Describe(Type<TOV_Oculus_ScreenFader>& type) {
    type.Operation("FadeIn", &TOV_Oculus_ScreenFader::FadeIn);
    type.Operation("FadeOut", &TOV_Oculus_ScreenFader::FadeOut);
}

void TOV_Oculus_ScreenFader::OnCreate() {
    TOV_ScreenFader::OnCreate();
    screenFade = GetComponent<ScreenFade>();
    // The view opens from black, as the fades of the start and of each arrival take it to be, and costs no drawing
    // until the first of them begins.
    if (screenFade) screenFade->SetFadeLevel(1);
}

void TOV_Oculus_ScreenFader::FadeIn() {
    if (!screenFade) return;
    screenFade->fadeTime = fadeDuration;
    screenFade->FadeIn();
}

void TOV_Oculus_ScreenFader::FadeOut() {
    if (!screenFade) return;
    screenFade->fadeTime = fadeDuration;
    screenFade->FadeOut();
}

void TOV_Oculus_ScreenFader::SetFadeLevel(float level) {
    if (screenFade) screenFade->SetFadeLevel(level);
}

float TOV_Oculus_ScreenFader::GetFadeTime() const {
    return screenFade ? screenFade->fadeTime : 0;
}

}  // namespace Tavorin
