#pragma once

#include "sync/fsm/OrvaneNetworkFsm.h"

namespace Fsm::Actions {

using namespace ::Orvane;

/// Marks a state from which all peers go on together. It never finishes by itself: `OrvaneNetworkFsm` does that once
/// the master has published the state, or at once offline; and a peer that becomes the master releases it itself.
/// Content may also call it by its older name, "SyncFsmStateAction".
class SyncState : public fsm::Action {
public:
    bool ResumesWithAuthority() const override { return true; }

private:
    void OnWake() override;
    void OnPreprocess() override;
    void OnEnter() override;

    Ref<OrvaneNetworkFsm> networkFSM;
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
