#pragma once

#include "scenarios/electrical/Prelude.h"

namespace Quendral::Orvane {
class OrvaneInputReceiver;
}
namespace engine::ui {
class Canvas;
}

namespace Electrical {

/// Knows whether the scene runs inside the host application, removes or switches off what only the stand-alone
/// scene needs, and answers whether VR mode is active.
class OrvanePortHelper : public Component {
public:
    static void Describe(Type<OrvanePortHelper>& type);

    bool IsOrvaneScene() const { return _isOrvaneScene; }
    /// Through the room's input bridge, or else the application's switch between headset and desktop; false without
    /// either.
    bool IsVRModeActive() const;
    /// Turns a stand-alone scene into its host form.
    void SetupOrvaneAssetBundleScene();

    bool _isOrvaneScene = false;
    Ref<Quendral::Orvane::OrvaneInputReceiver> _orvaneInputReceiver;
    std::vector<Ref<SceneObject>> _removeGOs, _deactivateGOs;
    /// The workshop's own screen overlays (menu, zoom, hints), which stay inside the host although it switches a
    /// room's overlays off as the room is entered.
    std::vector<Ref<ui::Canvas>> _keptOverlays;

private:
    void OnCreate() override;
    void Adapt();
    void KeepOverlays();
};

}  // namespace Electrical
