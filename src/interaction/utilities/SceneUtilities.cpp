#include "interaction/utilities/SceneUtilities.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/xr/Xr.h"

namespace Tavorin {

Routine SetFixedTimeStep::MatchDisplay() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        co_await Seconds(1);
        Time::SetPhysicsStep(1 / (Xr::RefreshRate() > 0 ? Xr::RefreshRate() : Input::ScreenRefreshRate()));
        Log::Info("Setting fixedDeltaTime to {}", ToText(Time::PhysicsStep()));
    }
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Field("stateA", &Toggle::stateA);
    type.Field("stateB", &Toggle::stateB);
    type.Operation("DoToggle", &Toggle::DoToggle);
    type.Operation("SetStateA", &Toggle::SetStateA);
    type.Operation("SetStateB", &Toggle::SetStateB);
}

void Toggle::SetStateA() {
    stateA.Raise();
    state = false;
}

void Toggle::SetStateB() {
    stateB.Raise();
    state = true;
}

}  // namespace Tavorin
