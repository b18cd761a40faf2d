#pragma once

#include "engine/input/InputAction.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "interaction/Interactable.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "workspace/objects/Collaborators.h"

namespace Quendral::Orvane {

class DesktopFocusManager;

/// A surface that the desktop camera can focus on: a focus camera takes the view from `CameraAnchor`, and the listed
/// canvases take their pointer events from it.
class DesktopFocus : public Component, public ::Orvane::IFocusTarget {
public:
    static void Describe(Type<DesktopFocus>& type);

    Ref<SceneObject> CameraAnchor() const { return _cameraAnchor; }
    const std::vector<Ref<ui::Canvas>>& AssociatedCanvas() const { return _associatedCanvas; }
    Ref<DesktopFocus> PreviousFocus() const { return previousFocus; }
    Ref<DesktopFocus> NextFocus() const { return nextFocus; }
    void FocusChanged(bool focused);
    bool HasFocus() const { return hasFocus; }

    void ActivateFocus();
    /// Leaves focus when this is the focused one.
    void DeactivateFocus();
    void ToggleFocus();
    void LeaveFocus() override { DeactivateFocus(); }

    /// The height that the anchor is fitted to, so that a target of this world size fills the view.
    static float FittedHeight(Vec3 targetScale, float aspect);

    Ref<DesktopFocusManager> focusManager;
    std::vector<Ref<ui::Canvas>> _associatedCanvas;
    Ref<SceneObject> _cameraAnchor;
    Ref<SceneObject> resizeTarget;
    bool hideRenderers = false;
    bool closeOnClick = false;
    Ref<DesktopFocus> nextFocus, previousFocus;

private:
    void OnCreate() override;
    void OnFrame() override;

    std::vector<Ref<Renderer>> renderers;
    bool hasFocus = false;
};

/// On the desktop rig: gives one surface at a time the view. Escape leaves focus; the arrow keys step to the
/// neighbouring surfaces.
class DesktopFocusManager : public Component {
public:
    static void Describe(Type<DesktopFocusManager>& type);

    /// Does nothing without a desktop camera.
    void GiveFocus(Ref<DesktopFocus> target);
    void DisableFocus();
    void RemoveFocus(Ref<DesktopFocus> target);
    /// Walking, mouse look and mouse teleport.
    void ActivateDesktopControls(bool activate);
    Ref<Camera> DesktopCamera() const { return desktopCamera; }
    Ref<Camera> FocusCamera() const { return focusCamera; }

    Ref<Camera> focusCamera;
    Ref<Camera> desktopCamera;
    InputAction closeAction, nextAction, prevAction;
    Ref<DesktopFocus> currentFocus;
    /// The desktop rig's mouse look, mouse teleport and walking; off while a surface has focus.
    std::vector<Ref<Component>> desktopControls;
    Ref<Tavorin::TOV_Mouse_Controller> mouseController;  ///< By default the scene's.

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemoveCurrentFocus();
    Routine SwitchControlsLater(bool activate);

    Ref<SceneObject> initialFocusCameraParent;
    std::vector<std::pair<Ref<ui::Canvas>, Ref<Camera>>> originalEventCameras;
    RoutineHandle controlsSwitch;
};

/// Starts focus from the scene. `isFocusActive` tells whether this one holds it now.
class FocusManager : public Component {
public:
    static void Describe(Type<FocusManager>& type);

    virtual void OnHover(Tavorin::TOV_Controller&, Tavorin::Interactable&) {}
    virtual void OnNoHover(Tavorin::TOV_Controller&, Tavorin::Interactable&) {}
    virtual void DisableHover() {}
    virtual void ActivateFocus() {}
    virtual void ResetFocus() {}

    Ref<Tavorin::Interactable> interactable;
    Ref<Tavorin::TOV_Controller> controller;
    Ref<DesktopFocusManager> focusManager;
    bool isFocusActive = false;

protected:
    void OnCreate() override;
};

/// The screen-sharing panel's: it only names its interactable.
class ScreenSharingFocusManager : public FocusManager {
public:
    static void Describe(Type<ScreenSharingFocusManager>& type);

private:
    void OnCreate() override;
};

}  // namespace Quendral::Orvane
