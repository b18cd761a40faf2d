/*
 * Shows a help screen once in the form that fits the device, keeps an overlay of help panels in
 * step with the room, the mode and the help key, and picks the desktop or VR wording of a text.
 * The overlay rests on two values, a kind of help and a visible flag: its handlers change these
 * and then run one shared update that decides the panels afresh. The hints on throwing depend on
 * neither value and are decided per frame from what the mouse holds.
 */
#include "shell/help/FirstTimeUserHelpUI.h"

#include "engine/net/NetworkRunner.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/follow/Solver.h"
#include "engine/ui/graphics/Text.h"
#include "engine/xr/Xr.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "rooms/lifecycle/RoomController.h"
#include "shell/input/HotkeyManager.h"
#include "shell/modes/GamemodeManager.h"
#include "shell/widgets/DesktopSolver.h"

namespace Orvane {

void FirstTimeUserHelpUI::Describe(Type<FirstTimeUserHelpUI>& type) {
    type.Field("helpScreenVR", &FirstTimeUserHelpUI::helpScreenVR).Required();
    type.Field("helpScreenDesktop", &FirstTimeUserHelpUI::helpScreenDesktop).Required();
    type.Operation("Open", &FirstTimeUserHelpUI::Open);
    type.Operation("Close", &FirstTimeUserHelpUI::Close);
    type.Operation("SetupHelpScreenForDesktop", &FirstTimeUserHelpUI::SetupHelpScreenForDesktop);
    type.Operation("SetupPlayerMenuForXR", &FirstTimeUserHelpUI::SetupPlayerMenuForXR);
}

// Every change of room builds the help anew, after the rig has announced its mode, so it takes its place itself.
void FirstTimeUserHelpUI::OnStart() {
    // Hides both screens whatever state they were saved in; a later Open shows the fitting one.
    Close();
    Xr::IsActive() ? SetupPlayerMenuForXR() : SetupHelpScreenForDesktop();
}

void FirstTimeUserHelpUI::Open() {
    // The flag is static, so it outlasts this object: the first room's Open shows the screen, and
    // the rebuilt help of the next room returns here. Close does not reset it.
    if (wasShownThisSession()) return;
    wasShownThisSession() = true;
    (Xr::IsActive() ? helpScreenVR : helpScreenDesktop)->SetActive(true);
}

void FirstTimeUserHelpUI::Close() {
    helpScreenVR->SetActive(false);
    helpScreenDesktop->SetActive(false);
}

void FirstTimeUserHelpUI::SetupHelpScreenForDesktop() {
    // The search includes inactive objects, so a character that is switched off is still found.
    // The parent is set before the pose, because the pose is relative to it.
    if (const auto character = FindFirst<CharacterController>(Inactive::Include)) {
        Owner().SetParent(&character->Owner());
        Owner().SetLocalPose({{0, 1.7f, 1.25f}, Quat::identity});
    }
    // One follower goes off and the other on, the reverse of the VR setup, so running either setup
    // after the other switches over fully.
    if (const auto follow = GetComponent<ui::BodyLock>()) follow->SetEnabled(false);
    if (const auto solver = GetComponent<DesktopSolver>()) solver->SetEnabled(true);
}

void FirstTimeUserHelpUI::SetupPlayerMenuForXR() {
    // Detached from the character, the screen is placed by the follower alone. The offset is set
    // before the follower is enabled, so it starts with the right distance.
    Owner().SetParent(nullptr);
    if (const auto follow = GetComponent<ui::BodyLock>()) {
        follow->offset = {0, 0, 2};
        follow->SetEnabled(true);
    }
    if (const auto solver = GetComponent<DesktopSolver>()) solver->SetEnabled(false);
}

void OnScreenHelp::Describe(Type<OnScreenHelp>& type) {
    type.Field("startRoomInfo", &OnScreenHelp::startRoomInfo);
    type.Field("singleUserInfo", &OnScreenHelp::singleUserInfo);
    type.Field("multiUserInfo", &OnScreenHelp::multiUserInfo);
    type.Field("editModeInfo", &OnScreenHelp::editModeInfo);
    type.Field("throwInfos", &OnScreenHelp::throwInfos);
    type.Field("currentHelpType", &OnScreenHelp::currentHelpType);
    type.Field("helpVisible", &OnScreenHelp::helpVisible);
    type.Operation("HideHelp", &OnScreenHelp::HideHelp);
    type.Operation("OnToggleHelpDown", &OnScreenHelp::OnToggleHelpDown);
    // The name has two overloads, so its plain address would be ambiguous; the lambda picks the
    // one without an argument.
    type.Operation("UpdateOnscreenHelp", +[](OnScreenHelp& self) { self.UpdateOnscreenHelp(); });
}

// The overlay follows the room, the mode and the help key; a room's arrival shows it, and H hides it again.
void OnScreenHelp::OnStart() {
    if (const auto modes = GamemodeManager::Instance())
        modes->OnGamemodeChanged.Subscribe(this, &OnScreenHelp::GamemodeChanged);
    if (const auto hotkeys = HotkeyManager::Instance())
        hotkeys->OnToggleHelpDown.Subscribe(this, &OnScreenHelp::OnToggleHelpDown);
    // Loading clears only the visible flag. The two arrival events set both flag and kind, so a
    // help hidden in one room has no bearing on the next.
    RoomEvents::OnStartLoading().Subscribe(this, &OnScreenHelp::HideHelp);
    RoomEvents::OnRoomLoaded().Subscribe(this, &OnScreenHelp::OnRoomLoaded);
    RoomEvents::OnStartroomLoaded().Subscribe(this, [this] {
        helpVisible = true;
        UpdateOnscreenHelp(HelpType::Start);
    });
    UpdateOnscreenHelp();
}

void OnScreenHelp::OnDestroy() {
    if (const auto modes = GamemodeManager::Instance()) modes->OnGamemodeChanged.UnsubscribeAll(this);
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->OnToggleHelpDown.UnsubscribeAll(this);
}

void OnScreenHelp::HideHelp() {
    helpVisible = false;
    UpdateOnscreenHelp();
}

// The visible flag stays as it is: a kind set while the help is hidden shows up at the next press
// of the help key.
void OnScreenHelp::UpdateOnscreenHelp(HelpType value) {
    currentHelpType = value;
    UpdateOnscreenHelp();
}

namespace {

/// A shared room, or a session of a room that someone else has joined.
bool OthersMayBePresent() {
    // A multi-user room counts as shared even when nobody else is in it. Otherwise a running
    // session decides: a count of 1 gives false, 2 gives true.
    const auto rooms = RoomController::instance();
    if (rooms && rooms->IsMultiUser()) return true;
    return std::ranges::any_of(FindAll<NetworkRunner>(), [](const Ref<NetworkRunner>& runner) {
        return runner->IsRunning() && runner->PlayerCount() > 1;
    });
}

}  // namespace

// The conditions exclude each other, so at most one of the four panels is on. With Default, a
// shared room and the flag set, only multiUserInfo shows; with the flag cleared, none does.
void OnScreenHelp::UpdateOnscreenHelp() {
    const bool shared = OthersMayBePresent();
    const auto show = [this](const Ref<SceneObject>& panel, bool condition) {
        if (panel) panel->SetActive(helpVisible && condition);
    };
    show(startRoomInfo, currentHelpType == HelpType::Start);
    show(singleUserInfo, currentHelpType == HelpType::Default && !shared);
    show(multiUserInfo, currentHelpType == HelpType::Default && shared);
    show(editModeInfo, currentHelpType == HelpType::EditMode);
}

void OnScreenHelp::OnRoomLoaded(const std::string& /*roomName*/) {
    helpVisible = true;
    UpdateOnscreenHelp(HelpType::Default);
}

void OnScreenHelp::GamemodeChanged(GamemodeManager::Gamemode mode) {
    UpdateOnscreenHelp(mode == GamemodeManager::Gamemode::Edit ? HelpType::EditMode : HelpType::Default);
}

void OnScreenHelp::OnToggleHelpDown() {
    helpVisible = !helpVisible;
    UpdateOnscreenHelp();
}

void OnScreenHelp::CheckThrowInfoShow() {
    if (throwInfos.empty()) return;
    if (!mouseController) mouseController = FindFirst<Tavorin::TOV_Mouse_Controller>(Inactive::Include);
    const auto* held =
        mouseController ? dynamic_cast<Tavorin::Grabbable*>(mouseController->grabbedBaseGrabbable.Get()) : nullptr;
    // The exact type is compared, so a class derived from Grabbable passes the cast but gets no
    // hint. With nothing held the test ends at once as false and the hints go off.
    const bool throwable = held && &held->GetType() == &TypeOf<Tavorin::Grabbable>() && held->throwOnDetach &&
                           !held->stayKinematicAfterGrab;
    for (const auto& info : throwInfos) {
        if (info) info->SetActive(throwable);
    }
}

void HelpText::Describe(Type<HelpText>& type) {
    type.Field("standaloneText", &HelpText::standaloneText);
    type.Field("xrText", &HelpText::xrText);
}

void HelpText::OnCreate() {
    if (standaloneText) standaloneText->SetEnabled(!Xr::IsActive());
    if (xrText) xrText->SetEnabled(Xr::IsActive());
}

}  // namespace Orvane
