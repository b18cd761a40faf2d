#pragma once

#include "presence/Prelude.h"
#include "rooms/rigs/Fader.h"

namespace XR::Shared::Rig {

/// Darkens and clears the view through the headset's fader, over the fader's own durations.
struct HeadsetFade {
    static Routine ToDark(Ref<XR::Fader> fader);
    static Routine ToClear(Ref<XR::Fader> fader);
    /// Seconds to stay dark between the two.
    static float HoldTime(const Ref<XR::Fader>& fader) { return fader->blinkDurationSpentIn; }
};

}  // namespace XR::Shared::Rig
