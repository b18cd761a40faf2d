#include "presence/rig/HeadsetFade.h"

#include "presence/ByName.h"

namespace XR::Shared::Rig {

namespace {

using Orvane::ByName;

constexpr float defaultDuration = -1, blink = 0.1f, step = 0.01f;

}  // namespace

Routine HeadsetFade::ToDark(Ref<Component> fader) {
    const float seconds = ByName::Get(fader, "blinkDurationIn", blink);
    if (ByName::Call(fader, "AnimateFadeIn", defaultDuration)) {
        co_await Seconds(seconds);
    } else {
        co_await Step(fader, seconds, 0, 1);
    }
}

Routine HeadsetFade::ToClear(Ref<Component> fader) {
    const float seconds = ByName::Get(fader, "blinkDurationOut", blink);
    if (ByName::Call(fader, "AnimateFadeOut", defaultDuration)) {
        co_await Seconds(seconds);
    } else {
        co_await Step(fader, seconds, 1, 0);
    }
}

float HeadsetFade::HoldTime(const Ref<Component>& fader) {
    return ByName::Get(fader, "blinkDurationSpentIn", blink);
}

Routine HeadsetFade::Step(Ref<Component> fader, float seconds, float from, float to) {
    for (float elapsed = 0; elapsed < seconds && fader; elapsed += step) {
        ByName::Call(fader, "SetFade", Lerp(from, to, elapsed / seconds));
        co_await Seconds(step);
    }
    ByName::Call(fader, "SetFade", to);
}

}  // namespace XR::Shared::Rig
