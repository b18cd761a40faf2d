#include "presence/rig/HeadsetFade.h"

namespace XR::Shared::Rig {

Routine HeadsetFade::ToDark(Ref<XR::Fader> fader) {
    const float seconds = fader->blinkDurationIn;
    fader->AnimateFadeIn();
    co_await Seconds(seconds);
}

Routine HeadsetFade::ToClear(Ref<XR::Fader> fader) {
    const float seconds = fader->blinkDurationOut;
    fader->AnimateFadeOut();
    co_await Seconds(seconds);
}

}  // namespace XR::Shared::Rig
