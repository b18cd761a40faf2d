/*
 * Fills the registry with the shell's component types, grouped roughly by the folder they come
 * from. Most go in through Add under their own type. The plain button and toggle are instead
 * paired with the shell's derived classes through StandIn. The calls carry no state between them
 * and return nothing, so a type's only trace here is its place in one of the lists.
 */
#include "shell/Register.h"

#include "shell/controls/UiFeedback.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "shell/dialogs/ModalInputDialog.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/input/ClosePopupOnEscape.h"
#include "shell/input/HeightController.h"
#include "shell/input/HotkeyManager.h"
#include "shell/links/Links.h"
#include "shell/menu/PlayerMenu.h"
#include "shell/modes/GamemodeManager.h"
#include "shell/modes/PlatformSwitches.h"
#include "shell/settings/SettingsManager.h"
#include "shell/teleport/TeleportMapManager.h"
#include "shell/utilities/Extensions.h"
#include "shell/widgets/DesktopSolver.h"
#include "shell/widgets/Followers.h"
#include "shell/widgets/Thumbstick.h"
#include "shell/widgets/Widgets.h"

namespace Orvane {

// A new shell component has to be listed here, and its header included above, to be registered
// with the others.
void RegisterShell(Registry& registry) {
    using namespace Quendral::Orvane;
    registry.Add<HotkeyManager, ClosePopupOnEscape, GamemodeManager, PlayerMenu, SettingsManager, TeleportMapManager>();
    registry.Add<ConfirmDialog, ModalInputDialog>();
    registry.Add<FirstTimeUserHelpUI, OnScreenHelp, HelpText>();
    // Every button and toggle of the menus gives the application's feedback.
    registry.StandIn<ui::Button, Orvane_UI_Button>();
    // The derived classes keep the plain widget's interface, so code that holds a ui::Button or
    // ui::Toggle, as ConfirmDialog does, still subscribes to the same OnClick and reads the same
    // IsOn.
    registry.StandIn<ui::Toggle, Orvane_UI_Toggle>();
    registry.Add<Orvane_UI_Settings, Orvane_UI_ScaleAnimation>();
    registry.Add<OpenLink, UILinkButton, VRLinkButton, CurvedCanvasSpawner, Quendral::Orvane::HeightController>();
    registry.Add<ExternalLinks, StartDisableIfDesktop, StartDisableIfXR, ActionButtonManager, ShowHideMallets>();
    registry.Add<RendererVisible, HelloCanvasBehaviour, CopyToClipboardHelper, ObjectRespawner, GLTFHandler>();
    registry.Add<ZTestUI>();
    registry.Add<DesktopSolver, ThumbstickScroll, ThumbstickScrollListener, ThumbstickSlideListener, CustomColor>();
    registry.Add<DateTimeDisplay, BatteryStatus, Billboard, TurnImage, Tooltip, DragHandle, FloorProjection>();
}

}  // namespace Orvane
