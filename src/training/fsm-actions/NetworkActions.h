#pragma once

#include "sync/fsm/OrvaneNetworkFsm.h"

namespace Fsm::Actions {

using namespace ::Orvane;

/// Marks a state from which all peers go on together. It never finishes by itself: `OrvaneNetworkFsm` does that once
/// the master has published the state.
class SyncState : public fsm::Action {
    void OnPreprocess() override;
    void OnEnter() override;

    Ref<OrvaneNetworkFsm> networkFSM;
};

/// The older name. Only this one is also released when its peer becomes the master.
class SyncFsmStateAction final : public SyncState {
public:
    bool ResumesWithAuthority() const override { return true; }
};

/// Starts a networked reset, and can wait until it is done.
class OrvaneNetworkReset : public fsm::Action {
public:
    static void Describe(Type<OrvaneNetworkReset>& type);

    fsm::Parameter<Ref<SceneObject>> orvaneNetworkResettable;
    fsm::Parameter<float> delay;
    fsm::Parameter<bool> waitForReset{true};

private:
    void OnEnter() override;
    void OnFrame() override;

    Ref<IResetProvider> _resetter;
};

}  // namespace Fsm::Actions
