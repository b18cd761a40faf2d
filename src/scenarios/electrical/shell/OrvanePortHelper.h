#pragma once

#include "scenarios/electrical/Prelude.h"

namespace Quendral::Orvane {
class OrvaneInputReceiver;
}

namespace Electrical {

/// Knows whether the scene runs inside the host application, removes or switches off what only the stand-alone
/// scene needs, and answers whether VR mode is active.
class OrvanePortHelper : public Component {
public:
    static void Describe(Type<OrvanePortHelper>& type);

    bool IsOrvaneScene() const { return _isOrvaneScene; }
    /// Through the host's input bridge; false without one.
    bool IsVRModeActive() const;
    /// Turns a stand-alone scene into its host form.
    void SetupOrvaneAssetBundleScene();

    bool _isOrvaneScene = false;
    Ref<Quendral::Orvane::OrvaneInputReceiver> _orvaneInputReceiver;
    std::vector<Ref<SceneObject>> _removeGOs, _deactivateGOs;

private:
    void OnCreate() override;
    void Adapt();
};

}  // namespace Electrical
