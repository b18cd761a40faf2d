#include "presence/rig/HeadsetFade.h"

namespace XR::Shared::Rig {

// The fader counts its steps by frames, not by the clock: waiting its duration on the clock would move the rig while
// the view is still half clear whenever frames are slow.
Routine HeadsetFade::ToDark(Ref<XR::Fader> fader) {
    co_await fader->FadeIn();
}

Routine HeadsetFade::ToClear(Ref<XR::Fader> fader) {
    co_await fader->FadeOut();
}

}  // namespace XR::Shared::Rig
