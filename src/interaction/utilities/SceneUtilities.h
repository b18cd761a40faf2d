#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

class DeactivateOnStart : public Component {
private:
    void OnStart() override { Owner().SetActive(false); }
};

/// Matches the physics step to the display's refresh rate 1, 2 and 3 s after its start; a headset reports it late.
class SetFixedTimeStep : public Component {
private:
    void OnStart() override { StartRoutine(MatchDisplay()); }
    Routine MatchDisplay();
};

/// Raises its two events in turn, `stateA` first.
class Toggle : public Component {
public:
    static void Describe(Type<Toggle>& type);

    void DoToggle() { state ? SetStateA() : SetStateB(); }
    void SetStateA();
    void SetStateB();

    SceneEvent<> stateA, stateB;

private:
    bool state = true;
};

}  // namespace Tavorin
