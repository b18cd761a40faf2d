/*
 * Shows, places and fills the local user's menu panel. OnStart picks the VR or the desktop setup,
 * which decides whether BodyLock or DesktopSolver positions the menu, and connects the three tab
 * buttons to ShowTab. Open, Close, Toggle and ToggleMenu share menuIsOpen and switch menuObject
 * along with it. Open also looks up the current room or workspace until isContentDisplaySetUp is
 * set, and the result goes through SetRoomButton or SetWorkspaceButton to SetContentButton, so
 * that one of the two buttons appears.
 */
#include "shell/menu/PlayerMenu.h"

#include <filesystem>

#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/ui/follow/Solver.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/Button.h"
#include "engine/xr/Xr.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "rooms/InfoPopup.h"
#include "rooms/lifecycle/RoomController.h"
#include "shell/input/HotkeyManager.h"
#include "shell/widgets/DesktopSolver.h"

namespace Orvane {

using Quendral::Orvane::Platform::ApiMessage;
using Quendral::Orvane::Platform::OrvanePlatformClient;

void PlayerMenu::Describe(Type<PlayerMenu>& type) {
    type.Field("menuObject", &PlayerMenu::menuObject).Required();
    type.Field("mainMenu", &PlayerMenu::mainMenu);
    type.Field("worldSpaceUnmute", &PlayerMenu::worldSpaceUnmute);
    type.Field("workspaceButton", &PlayerMenu::workspaceButton);
    type.Field("roomButton", &PlayerMenu::roomButton);
    type.Field("workspaceButtonLabel", &PlayerMenu::workspaceButtonLabel);
    type.Field("roomButtonLabel", &PlayerMenu::roomButtonLabel);
    type.Field("playerListPanelButton", &PlayerMenu::playerListPanelButton);
    type.Field("emojiPanelButton", &PlayerMenu::emojiPanelButton);
    type.Field("chatPanelButton", &PlayerMenu::chatPanelButton);
    type.Field("playerListPanel", &PlayerMenu::playerListPanel);
    type.Field("emojiPanel", &PlayerMenu::emojiPanel);
    type.Field("chatPanel", &PlayerMenu::chatPanel);
    type.Field("OnGotoStartroom", &PlayerMenu::OnGotoStartroom);
    type.Field("hudMargin", &PlayerMenu::hudMargin);
    type.Field("placeDistance", &PlayerMenu::placeDistance);
    type.Operation("Open", &PlayerMenu::Open);
    type.Operation("Close", &PlayerMenu::Close);
    type.Operation("Toggle", &PlayerMenu::Toggle);
    type.Operation("ToggleMenu", &PlayerMenu::ToggleMenu);
    type.Operation("OpenPlayerListPanel", &PlayerMenu::OpenPlayerListPanel);
    type.Operation("OpenEmojiPanel", &PlayerMenu::OpenEmojiPanel);
    type.Operation("OpenChatPanel", &PlayerMenu::OpenChatPanel);
    type.Operation("SetupPlayerMenuForDesktop", &PlayerMenu::SetupPlayerMenuForDesktop);
    type.Operation("SetupPlayerMenuForXR", &PlayerMenu::SetupPlayerMenuForXR);
    type.Operation("SpawnObject", &PlayerMenu::SpawnObject);
    type.Operation("GotoStartroom", &PlayerMenu::GotoStartroom);
    type.Operation("CloseApp", &PlayerMenu::CloseApp);
}

// Brings the scene into line with the fields: the panel follows menuIsOpen, and both content
// buttons stay hidden until a lookup has something to show. menuObject is used without a check
// here and in the other methods, so it has to be assigned.
void PlayerMenu::OnStart() {
    menuObject->SetActive(menuIsOpen);
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->InitPlayerMenu(this);
    Xr::IsActive() ? SetupPlayerMenuForXR() : SetupPlayerMenuForDesktop();
    if (workspaceButton) workspaceButton->Owner().SetActive(false);
    if (roomButton) roomButton->Owner().SetActive(false);
    isContentDisplaySetUp = false;
    // The order is the numbering that ShowTab and the Open...Panel methods use: 0 for players, 1
    // for emoji, 2 for chat. OnDestroy repeats it, so that each stored id goes back to the button
    // it came from.
    const std::array<Ref<ui::Button>, 3> tabs{playerListPanelButton, emojiPanelButton, chatPanelButton};
    for (int index = 0; index < 3; ++index) {
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        if (tabs[index]) tabCallbacks[index] = tabs[index]->OnClick.Subscribe(this, [this, index] { ShowTab(index); });
    }
    OpenPlayerListPanel();
}

void PlayerMenu::OnDestroy() {
    const std::array<Ref<ui::Button>, 3> tabs{playerListPanelButton, emojiPanelButton, chatPanelButton};
    for (int index = 0; index < 3; ++index) {
        if (tabs[index]) tabs[index]->OnClick.Unsubscribe(tabCallbacks[index]);
    }
}

void PlayerMenu::Open() {
    menuIsOpen = true;
    if (const auto follow = GetComponent<ui::BodyLock>()) follow->Recenter();
    menuObject->SetActive(true);
    // Tried again at each opening until a lookup succeeds, because the room may still be loading
    // the first time.
    if (!isContentDisplaySetUp) SetCurrentContentDisplay();
    // Only the desktop setup enables the solver. In VR this step is skipped, and the recentred
    // BodyLock has already dealt with the position.
    const auto solver = GetComponent<DesktopSolver>();
    if (solver && solver->Enabled()) solver->PlaceBeforeCamera(DistanceToFit());
}

// Far enough for the whole panel to stand inside the window with room round it for the on-screen buttons and hints,
// which keep their size in pixels as the window grows (the screen canvases' reference is 1280 x 720).
float PlayerMenu::DistanceToFit() const {
    const auto camera = Camera::Main();
    const auto box = menuObject->GetComponent<ui::Box>();
    // The fallback equals the forward distance in the pose that SetupPlayerMenuForDesktop gives
    // the menu.
    if (!camera || !box) return 1.25f;
    const Vec2 window = Graphics::ScreenSize();
    if (window.x <= 0 || window.y <= 0) return 1.25f;
    // The smaller ratio is the scale of the screen canvases. At 1920 x 1080 it is 1.5, so the
    // default margins take 528 pixels of the width and 288 of the height, leaving 1392 x 792.
    const float hud = std::min(window.x / 1280, window.y / 720);
    // Both sides must stay above zero, as they become divisors below. Since hud is the smaller
    // ratio, this holds for margins under 640 x 360; the defaults leave at least 72.5 % of the
    // width and 73.3 % of the height.
    const Vec2 free{window.x - 2 * hudMargin.x * hud, window.y - 2 * hudMargin.y * hud};
    const Vec3 scale = menuObject->WorldScale();
    const Vec2 size = box->Size() * Vec2{scale.x, scale.y};
    // The field of view is taken as vertical and in degrees. The tangent of its half is half the
    // visible height at distance 1, and the window's aspect ratio turns that into the half width.
    const float halfHeight = std::tan(Radians(camera->fieldOfView) / 2);
    // Example: a 1280 x 720 window leaves 928 x 528 free. With a 60 degree view and a panel 1.6
    // wide and 1 high, the height needs a distance of about 1.18 and the width about 1.08, so 1.18
    // wins. Small panels are held at 0.5 or more.
    const float halfWidth = halfHeight * window.x / window.y;
    // The panel covers `size / (2 d tan)` of the view; it must stay within `free / window` of it.
    return std::max(
        {size.y * window.y / (2 * halfHeight * free.y), size.x * window.x / (2 * halfWidth * free.x), 0.5f});
}

void PlayerMenu::Close() {
    if (!menuIsOpen) return;
    menuIsOpen = false;
    menuObject->SetActive(false);
}

// Flips only the flag and the panel, with none of the recentring, placing or content lookup that
// Open does.
void PlayerMenu::Toggle() {
    menuIsOpen = !menuIsOpen;
    menuObject->SetActive(menuIsOpen);
}

void PlayerMenu::ToggleMenu() {
    // With the main menu on screen and this one closed, Close returns at once, so the press has no
    // effect and the two menus do not open over each other.
    if ((mainMenu && mainMenu->ActiveInHierarchy()) || menuObject->ActiveInHierarchy()) {
        Close();
    } else {
        Open();
    }
}

// The button of the shown tab is made non-interactable, so it cannot be clicked again while its
// panel is up. An index outside 0 to 2 would hide all three panels.
void PlayerMenu::ShowTab(int index) {
    const std::array<Ref<ui::Button>, 3> tabs{playerListPanelButton, emojiPanelButton, chatPanelButton};
    const std::array<Ref<SceneObject>, 3> panels{playerListPanel, emojiPanel, chatPanel};
    for (int each = 0; each < 3; ++each) {
        if (tabs[each]) tabs[each]->SetInteractable(each != index);
        if (panels[each]) panels[each]->SetActive(each == index);
    }
}

// The counterpart of SetupPlayerMenuForXR: each sets whatever the other one changes, so they can
// be called in turn. BodyLock and DesktopSolver are switched in opposite directions, which keeps
// them from both moving the menu.
void PlayerMenu::SetupPlayerMenuForDesktop() {
    if (worldSpaceUnmute) worldSpaceUnmute->SetActive(false);
    // Without a character the menu keeps its present parent and pose. With one it sits 1.7 up and
    // 1.25 ahead in the character's own space, and so moves and turns with it.
    if (const auto character = FindFirst<CharacterController>(Inactive::Include)) {
        Owner().SetParent(&character->Owner());
        Owner().SetLocalPose({{0, 1.7f, 1.25f}, Quat::identity});
    }
    if (const auto follow = GetComponent<ui::BodyLock>()) follow->SetEnabled(false);
    if (const auto solver = GetComponent<DesktopSolver>()) solver->SetEnabled(true);
    if (chatPanelButton) chatPanelButton->Owner().SetActive(false);
}

void PlayerMenu::SetupPlayerMenuForXR() {
    if (worldSpaceUnmute) worldSpaceUnmute->SetActive(true);
    // Leaves the character that the desktop setup may have attached it to, so that BodyLock alone
    // determines where the menu goes.
    Owner().SetParent(nullptr);
    if (const auto follow = GetComponent<ui::BodyLock>()) {
        follow->offset = {0, 0, 2};
        follow->SetEnabled(true);
    }
    if (const auto solver = GetComponent<DesktopSolver>()) solver->SetEnabled(false);
    if (chatPanelButton) chatPanelButton->Owner().SetActive(true);
}

// Hands that are switched off are found too. If several controllers report the same side, the last
// one found is kept.
void PlayerMenu::FindControllers() {
    for (const auto& controller : FindAll<Tavorin::TOV_XR_Controller>(Inactive::Include)) {
        (controller->isRight() ? rightController : leftController) = controller;
    }
}

bool PlayerMenu::MenuGesture(const Tavorin::TOV_XR_Controller* controller, bool withMenuButton) {
    if (!controller || controller->grabbedBaseGrabbable) return false;
    return controller->PrimaryButtonDown() || controller->SecondaryButtonDown() ||
           (withMenuButton && controller->MenuButtonDown());
}

bool PlayerMenu::GetPlayerMenuDown() {
    // The search repeats on each call until both hands are known; after that the stored references
    // are used. A hand that is still missing counts as not pressed, and the other one works
    // without it.
    if (!leftController || !rightController) FindControllers();
    // The menu button counts on the left hand only; the primary and secondary buttons count on
    // both.
    return MenuGesture(leftController.Get(), true) || MenuGesture(rightController.Get(), false);
}

void PlayerMenu::SetCurrentContentDisplay() {
    if (!workspaceButtonLabel && workspaceButton)
        workspaceButtonLabel = workspaceButton->GetComponentInChildren<ui::Text>();
    if (!roomButtonLabel && roomButton) roomButtonLabel = roomButton->GetComponentInChildren<ui::Text>();
    // Returning here leaves isContentDisplaySetUp false, so the next Open asks again once loading
    // is over.
    if (const auto rooms = RoomController::instance(); rooms && rooms->IsLoading()) return;

    const auto workspaces = FindCollaborator<IWorkspaceObjects>();
    const std::string workspace = workspaces ? workspaces->WorkspaceIdentifier() : "";
    // No workspace identifier means an ordinary room, which is recognised by comparing the loaded
    // asset bundle's name with the content list. If the helper, the list or a matching entry is
    // missing, the flag stays false and a later Open retries.
    if (workspace.empty()) {
        const auto helper = RoomLoadingHelper::Instance();
        const auto list = FindCollaborator<IContentList>();
        if (helper && list) {
            for (const Content& entry : list->GetContentList()) {
                if (entry.assetBundleName != helper->assetBundleName) continue;
                SetRoomButton(entry);
                isContentDisplaySetUp = true;
                return;
            }
        }
        if (!isContentDisplaySetUp) Log::Info("Could not find the room or workspace in the menu.");
        return;
    }
    if (const auto client = OrvanePlatformClient::instance()) {
        // The answer comes through a callback, and the workspace button appears only then. The
        // flag below is set without waiting for it, so reopening the menu meanwhile sends no
        // second request.
        client->GetSingleWorkspaceInfo({this,
                                        [this](const ApiMessage& message) {
                                            // A reply without the record leaves the button hidden.
                                            if (message.workspace) SetWorkspaceButton(*message.workspace);
                                        }},
                                       {}, workspace);
    }
    isContentDisplaySetUp = true;
}

// Shared by both kinds of content. Comparing the address of the shown button with roomButton
// selects the subscription id that belongs to it, so the caller must pass one of the two member
// buttons.
void PlayerMenu::SetContentButton(ui::Button& shown, ui::Button& hidden, ui::Text* label, const ui::Phrase& text,
                                  std::function<void()> onClick) {
    if (label) label->SetPhrase(text);
    // The earlier handler goes before the new one is added; otherwise a button that is set twice
    // would open the popup twice per click, once with the old content.
    shown.OnClick.Unsubscribe(&shown == roomButton.Get() ? roomCallback : workspaceCallback);
    const SubscriptionId id = shown.OnClick.Subscribe(this, std::move(onClick));
    (&shown == roomButton.Get() ? roomCallback : workspaceCallback) = id;
    shown.Owner().SetActive(true);
    hidden.Owner().SetActive(false);
}

void PlayerMenu::SetRoomButton(const Content& room) {
    if (!roomButton || !workspaceButton) return;
    // Our own rooms are named in the interface's language.
    const ui::Phrase name = Common::InfoPopup::LocalizedName(room.locationName);
    // The room is captured as a copy, because the reference may point into a list or a reply that
    // is gone by the time of the click. The popup is looked up at the click, so it need not exist
    // yet.
    SetContentButton(*roomButton, *workspaceButton, roomButtonLabel.Get(), name, [room] {
        if (const auto popup = FindCollaborator<IRoomEnteringPopup>()) popup->Show(room, {});
    });
}

void PlayerMenu::SetWorkspaceButton(const Workspace& workspace) {
    if (!roomButton || !workspaceButton) return;
    // A workspace's name is shown as it was given, whereas room names go through LocalizedName.
    SetContentButton(*workspaceButton, *roomButton, workspaceButtonLabel.Get(), ui::Literal(workspace.name),
                     [workspace] {
                         if (const auto popup = FindCollaborator<IRoomEnteringPopup>()) popup->Show(workspace, {});
                     });
}

void PlayerMenu::SpawnObject(Shared<Template> prefab) {
    if (!prefab) return;
    // The name below is the source path without its folders and last extension:
    // "objects/Chair.v2.asset" would give "Chair.v2".
    WorkspaceObjectProperties record;
    // The media controller knows built-ins by their file's name, as the library lists them.
    record.name = std::filesystem::path(prefab->Source()).stem().string();
    const Pose place = PlaceInFront();
    record.position = place.position;
    record.rotation = place.rotation;
    record.scale = Vec3::one;
    record.color = Color{1, 1, 1, 1};
    record.type = WorkspaceObjectType::BuiltIn;
    if (const auto workspace = FindCollaborator<IWorkspaceObjects>()) workspace->CreateWorkspaceObject(record, false);
    // Reached whether or not a workspace was there to take the record. With the panel on screen,
    // ToggleMenu takes its closing branch.
    ToggleMenu();
}

// On what stands a step ahead of the user, a table or the floor, turned towards them; without a camera, at the menu.
Pose PlayerMenu::PlaceInFront() const {
    const auto camera = Camera::Main();
    if (!camera) return {Owner().Position(), Owner().Rotation()};
    const SceneObject& head = camera->Owner();
    // Dropping the height keeps the distance level, so looking down at the floor does not pull the
    // object towards the user's feet.
    Vec3 ahead = head.Forward().WithY(0);
    // Looking almost straight up or down leaves hardly any horizontal direction to normalise, so a
    // fixed one along +Z is used instead.
    ahead = ahead.Length() < 0.01f ? Vec3{0, 0, 1} : ahead.Normalized();
    const Vec3 above = head.Position() + ahead * placeDistance;
    // The ray starts at head height and reaches 3 down. With the head at 1.7, a table top at 0.8
    // is hit before the floor. If nothing is hit, the object goes 1 below the head, here at 0.7.
    const auto ground = Physics::CastRay({above, {0, -1, 0}}, 3, Physics::DefaultLayers(), Triggers::Ignore);
    const Vec3 at = ground ? ground->point : above - Vec3{0, 1, 0};
    return {at, Quat::Look(-ahead)};
}

// Hides the panel without the check in Close, so it also disappears when it was shown while
// menuIsOpen was false.
void PlayerMenu::GotoStartroom() {
    OnGotoStartroom.Raise();
    menuIsOpen = false;
    menuObject->SetActive(false);
}

void PlayerMenu::CloseApp() {
    Engine::Current().Quit();
}

}  // namespace Orvane
