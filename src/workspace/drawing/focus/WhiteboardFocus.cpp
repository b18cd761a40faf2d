/*
 * Turns a mouse hover over a whiteboard into a highlight and a grip release into focus, and lets
 * the user pick pen colours there. OnHover subscribes ActivateFocus to the hovering controller;
 * ActivateFocus gives the canvases the focus camera and switches the hotkeys off, and ResetFocus
 * undoes both. The end of focus is noticed by polling in OnFrame. The colour part waits in a
 * routine for the local user's rig, then builds toggles from the whiteboard's pens, and a toggle's
 * index selects the colour.
 */
#include "workspace/drawing/focus/WhiteboardFocus.h"

#include "engine/scene/Search.h"
#include "engine/ui/widgets/Button.h"
#include "shell/input/HotkeyManager.h"
#include "workspace/drawing/ColorSelection.h"
#include "workspace/drawing/ConfirmPanel.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/drawing/ScreenDrawing.h"
#include "workspace/drawing/Whiteboard.h"

namespace Quendral::Orvane {

void WhiteboardFocusManager::Describe(Type<WhiteboardFocusManager>& type) {
    type.Base<FocusManager>();
    type.Field("meshRenderer", &WhiteboardFocusManager::meshRenderer);
    type.Field("whiteboardController", &WhiteboardFocusManager::whiteboardController);
    type.Field("screenDrawing", &WhiteboardFocusManager::screenDrawing);
    type.Field("actionButtonCanvas", &WhiteboardFocusManager::actionButtonCanvas);
    type.Field("closeFocusButton", &WhiteboardFocusManager::closeFocusButton);
    type.Field("grabHandle", &WhiteboardFocusManager::grabHandle);
}

void WhiteboardFocusManager::OnCreate() {
    FocusManager::OnCreate();
    if (meshRenderer) meshRenderer->SetEnabled(false);
    // The fallback search starts at the parent, so an interactable on this very object has to be
    // linked by hand or by the base class.
    if (!interactable) {
        if (const Ref<SceneObject> parent = Owner().Parent())
            interactable = parent->GetComponentInParent<Tavorin::Interactable>(Inactive::Include);
    }
}

void WhiteboardFocusManager::OnStart() {
    runner = FindFirst<NetworkRunner>(Inactive::Include);
    if (whiteboardController)
        if (const Ref<ConfirmPanel> dialog =
                whiteboardController->Owner().GetComponentInChildren<ConfirmPanel>(Inactive::Include))
            dialogCanvas = dialog->GetComponentInParent<ui::Canvas>(Inactive::Include);
    if (interactable) {
        allowHover = true;
        interactable->OnHoverStart.Subscribe(this, &WhiteboardFocusManager::OnHover);
        interactable->OnHoverEnd.Subscribe(this, &WhiteboardFocusManager::OnNoHover);
    } else {
        Log::Error(this, "No interactable to hover on linked");
    }
    // The button goes to the focus manager and not to ResetFocus. This component restores its own
    // state in OnFrame, once screenDrawing has no focus camera.
    if (focusManager && closeFocusButton)
        closeFocusButton->OnClick.Subscribe(focusManager.Get(), &DesktopFocusManager::DisableFocus);
}

void WhiteboardFocusManager::OnHover(Tavorin::TOV_Controller& hovering, Tavorin::Interactable& hovered) {
    if (&hovered != interactable.Get() || !dynamic_cast<Tavorin::TOV_Mouse_Controller*>(&hovering)) return;
    // objectHovered admits one hover at a time, so ActivateFocus is not subscribed twice and
    // `controller` stays the one to unsubscribe from.
    if (!allowHover || objectHovered) return;
    objectHovered = true;
    if (meshRenderer) meshRenderer->SetEnabled(true);
    controller = hovering;
    hovering.OnGripUp.Subscribe(this, &WhiteboardFocusManager::ActivateFocus);
}

void WhiteboardFocusManager::OnNoHover(Tavorin::TOV_Controller& hovering, Tavorin::Interactable& hovered) {
    if (&hovered != interactable.Get() || &hovering != controller.Get()) return;
    // While the trigger is held, leaving the board keeps the highlight and the grip subscription.
    if (allowHover && objectHovered && !hovering.TriggerPressed()) DisableHover();
}

void WhiteboardFocusManager::DisableHover() {
    // Must come before `controller` is cleared, since that reference is the way back to the event.
    if (controller) controller->OnGripUp.Unsubscribe(this, &WhiteboardFocusManager::ActivateFocus);
    controller = nullptr;
    objectHovered = false;
    if (meshRenderer) meshRenderer->SetEnabled(false);
}

void WhiteboardFocusManager::SetEventCamera(const Ref<Camera>& camera) {
    if (actionButtonCanvas) actionButtonCanvas->eventCamera = camera;
    if (dialogCanvas) dialogCanvas->eventCamera = camera;
}

void WhiteboardFocusManager::ActivateFocus() {
    if (isFocusActive) return;
    // Cleared before the interactable is switched off: from here on OnHover and OnNoHover do
    // nothing, and the hover is ended by the direct call to DisableHover below.
    allowHover = false;
    if (interactable) interactable->SetIsInteractable(false);
    isFocusActive = true;
    DisableHover();
    if (focusManager) SetEventCamera(focusManager->FocusCamera());
    if (whiteboardController) whiteboardController->ResetPens();
    if (screenDrawing) screenDrawing->ScreenTouch();
    const Ref<::Orvane::HotkeyManager> hotkeys = ::Orvane::HotkeyManager::Instance();
    // Remembered before the hotkeys are switched off, so that ResetFocus turns them on again only
    // if they were on when focus began.
    hotkeysEnabled = hotkeys && hotkeys->HotkeysEnabled();
    // The board's handle is blocked during focus when the hotkeys were on; if they were already
    // off, it stays usable.
    if (grabHandle) grabHandle->SetIsInteractable(!hotkeysEnabled);
    if (hotkeysEnabled) hotkeys->DisableHotkeysAndRig();
}

void WhiteboardFocusManager::OnFrame() {
    const bool disconnected = runner && runner->Mode() == SessionMode::Shared && !runner->IsConnected();
    // A shared session that loses its connection ends focus too. The test holds on every frame
    // while disconnected, which ResetFocus tolerates.
    if (disconnected || (isFocusActive && screenDrawing && !screenDrawing->FocusCamera())) ResetFocus();
}

void WhiteboardFocusManager::ResetFocus() {
    // Makes repeated calls harmless: without it, the calls from OnFrame and OnDestroy would switch
    // on hotkeys and handles that this component had not switched off.
    if (!isFocusActive) return;
    allowHover = true;
    isFocusActive = false;
    // Hovering gives focus again, so the hover interactable must take the mouse once more.
    if (interactable) interactable->SetIsInteractable(true);
    // Without a focus manager the canvases are left with no event camera.
    SetEventCamera(focusManager ? focusManager->DesktopCamera() : nullptr);
    if (grabHandle) grabHandle->SetIsInteractable(true);
    if (const Ref<::Orvane::HotkeyManager> hotkeys = ::Orvane::HotkeyManager::Instance(); hotkeys && hotkeysEnabled)
        hotkeys->EnableHotkeysAndRig();
}

void WhiteboardFocusManager::OnDestroy() {
    // A board destroyed during focus would otherwise leave the hotkeys and the rig switched off.
    ResetFocus();
    if (!interactable) Log::Error(this, "No interactable to hover on linked");
}

void ChangePenColorInFocusMode::Describe(Type<ChangePenColorInFocusMode>& type) {
    type.Field("colorSelection", &ChangePenColorInFocusMode::colorSelection);
    type.Field("colorDisplay", &ChangePenColorInFocusMode::colorDisplay);
    type.Field("whiteboardController", &ChangePenColorInFocusMode::whiteboardController);
    // Required because AddColorToggle instantiates it without a check.
    type.Field("buttonPrefab", &ChangePenColorInFocusMode::buttonPrefab).Required();
    type.Operation("SetColorSelection", &ChangePenColorInFocusMode::SetColorSelection);
}

void ChangePenColorInFocusMode::OnStart() {
    toggleGroup = Owner().GetOrAddComponent<ui::ToggleGroup>();
    if (!whiteboardController)
        if (const Ref<SceneObject> parent = Owner().Parent())
            whiteboardController = parent->GetComponentInParent<WhiteboardController>(Inactive::Include);
    SetColorSelection();
}

// Null until the session runs and the local player's rig exists; FindColorSelection takes that as
// a reason to try again.
Ref<ColorSelection> ChangePenColorInFocusMode::LocalColorSelection() const {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    if (!runner || !runner->IsRunning()) return nullptr;
    const Ref<NetworkObject> rig = runner->PlayerObject(runner->LocalPlayer());
    return rig ? rig->GetComponentInChildren<ColorSelection>(Inactive::Include) : nullptr;
}

void ChangePenColorInFocusMode::SetColorSelection() {
    StartRoutine(FindColorSelection());
}

Routine ChangePenColorInFocusMode::FindColorSelection() {
    // The user's own rig arrives a little after the room.
    for (int attempt = 0; attempt < 30 && !(colorSelection = LocalColorSelection()); ++attempt) co_await Seconds(1);
    if (!colorSelection) {
        Log::Error(this, "ColorSelection not found on local network rig");
        co_return;
    }
    CreateColorTogglesForPens();
    // The first toggle was marked as on without notifying, so the matching colour is applied here.
    SetUserPenColor(0, true);
}

void ChangePenColorInFocusMode::CreateColorTogglesForPens() {
    // The controller is tested first, so a call without one leaves togglesCreated false and a
    // later call can still build the toggles. After that, running SetColorSelection again adds no
    // duplicates.
    if (!whiteboardController || std::exchange(togglesCreated, true)) return;
    // Counts the pens that exist, not the list positions: {A, null, B} gives A index 0 and B index
    // 1. A pen whose button has no toggle still uses up its index.
    int index = 0;
    for (const Ref<Drawer>& pen : whiteboardController->drawerList) {
        if (!pen) continue;
        if (const Ref<ui::Toggle> toggle = AddColorToggle(*pen)) {
            toggle->SetGroup(toggleGroup);
            // The index is captured by value, because the variable moves on with the loop.
            toggle->OnValueChanged.Subscribe(this, [this, index](bool on) { SetUserPenColor(index, on); });
            toggle->SetIsOnWithoutNotify(index == 0);
        }
        ++index;
    }
}

// Null when the prefab holds no toggle; the button is created and shown even then.
Ref<ui::Toggle> ChangePenColorInFocusMode::AddColorToggle(Drawer& pen) {
    const Ref<SceneObject> button = Instantiate(buttonPrefab, {.parent = Owner()});
    button->SetName(pen.Owner().Name());
    if (const Ref<ui::Image> image = button->GetComponentInChildren<ui::Image>(Inactive::Include))
        image->SetColor(pen.color);
    button->SetActive(true);
    return button->GetComponentInChildren<ui::Toggle>(Inactive::Include);
}

void ChangePenColorInFocusMode::SetUserPenColor(int colorIndex, bool isActive) {
    // A toggle that goes off also reports its change; ignoring it leaves the choice to the one
    // that goes on.
    if (!isActive || !colorSelection) return;
    colorSelection->ChangePenColor(colorIndex);
    // With more pens than colours the index can pass the end of colorList; the display then keeps
    // its former colour.
    if (colorDisplay && colorIndex >= 0 && colorIndex < int(colorSelection->colorList.size()))
        colorDisplay->SetColor(colorSelection->colorList[colorIndex]);
}

}  // namespace Quendral::Orvane
