#pragma once

#include "engine/net/NetworkObject.h"
#include "engine/scene/content/Template.h"
#include "social/Prelude.h"

namespace engine::ui {
class Button;
}

namespace Quendral::Orvane {
class ConfirmDialog;
}

namespace Orvane {
class Orvane_UI_Button;

/// Identifies the panel's sending menu.
class OrvaneEmitterMenu : public Component {};
/// Where the panel's stream is orchestrated; it carries no state of its own.
class OrvaneEmissionOrchestrator : public Component {};
class OrvaneScreenSharingBandwidthConsumption : public Component {};
/// Shows the sender what is sent.
class ScreenSharingPreviewController : public Component {
public:
    static void Describe(Type<ScreenSharingPreviewController>& type);

    Ref<SceneObject> parent;
};
/// The capture side of a recorder.
class WindowCaptureImage : public Component {};

/// A screen-sharing panel in the room. The peer that holds it when it starts, the one who placed it, shares its screen
/// and sees the sending menu; everybody else sees the receiving side. Anyone may delete it, after confirming.
class ScreenSharingController : public Component {
public:
    static void Describe(Type<ScreenSharingController>& type);

    /// Makes this peer the sender: a recorder from the template starts, the sending menu shows.
    void InitScreenShare();
    /// Stops this peer's recorder and its stream, and shows the receiving side.
    void CancelScreenShare();
    /// Asks first; confirming deletes the panel for everybody.
    void OnDeleteButton();
    Task<> DestroySetup();
    bool IsSharing() const { return bool(madeRecorder); }

    /// Raised when a panel starts or ends, so that place buttons recount.
    static inline const Static<Event<>> OnPanelsChanged;

    Ref<NetworkObject> networkObject;
    Ref<OrvaneEmitterMenu> EmitterMenu;
    Ref<SceneObject> Recorder;
    Ref<SceneObject> Receiver;
    Ref<Quendral::Orvane::ConfirmDialog> confirmDialog;
    Ref<SceneObject> infoText;
    Ref<ui::Button> startButton;
    Shared<Template> recorderTemplate;
    /// Whether this device can capture its screen; set at creation.
    bool recorderEnabled = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void ShowPreview(SceneObject& recorder);

    Ref<SceneObject> madeRecorder;
};

/// Beside the button that places a panel: disables it while the room holds as many panels as allowed.
class ScreensharingInstanceManager : public Component {
public:
    static void Describe(Type<ScreensharingInstanceManager>& type);

    void UpdateInstances();
    /// Spawns a panel in front of the local user, when the limit allows.
    void Place();

    uint16_t maxInstancesAllowed = 1;
    Ref<Orvane_UI_Button> button;
    Ref<SceneObject> notification;
    Shared<Template> panelPrefab;
    float placeDistance = 2;  ///< Metres ahead of the user's eyes.
    float eyeHeight = 1.5f;   ///< Metres from the panel's foot to the eyes that look at its screen.
    std::vector<Ref<ScreenSharingController>> instances;

private:
    void OnCreate() override;
    void OnEnable() override;
    Routine RecountLater();

    RoutineHandle recount;
};

}  // namespace Orvane
