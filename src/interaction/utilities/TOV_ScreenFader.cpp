#include "interaction/utilities/TOV_ScreenFader.h"

namespace Tavorin {

void TOV_ScreenFader::Describe(Type<TOV_ScreenFader>& type) {
    type.Field("fadeDuration", &TOV_ScreenFader::fadeDuration);
    type.Operation("FadeIn", &TOV_ScreenFader::FadeIn);
    type.Operation("FadeOut", &TOV_ScreenFader::FadeOut);
    type.Operation("SetFadeLevel", &TOV_ScreenFader::SetFadeLevel);
}

void TOV_ScreenFader::OnCreate() {
    if (!Instance()) Instance() = this;
}

void TOV_ScreenFader::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

}  // namespace Tavorin
