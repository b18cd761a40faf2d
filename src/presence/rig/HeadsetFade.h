#pragma once

#include "presence/Prelude.h"

namespace XR::Shared::Rig {

/// Darkens and clears the view through the headset's fader, over the fader's own durations. A fader that does not
/// animate itself is stepped through its level every 10 ms.
struct HeadsetFade {
    static Routine ToDark(Ref<Component> fader);
    static Routine ToClear(Ref<Component> fader);
    /// Seconds to stay dark between the two.
    static float HoldTime(const Ref<Component>& fader);

private:
    static Routine Step(Ref<Component> fader, float seconds, float from, float to);
};

}  // namespace XR::Shared::Rig
