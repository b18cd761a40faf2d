#include "menus/Register.h"

#include "menus/ContentListManager.h"
#include "menus/LanguageDropdown.h"
#include "menus/ListStatus.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuHost.h"
#include "menus/RoomsMenuHost.h"
#include "menus/StartMenuUI.h"
#include "menus/VersionCheck.h"
#include "menus/WelcomeUI.h"
#include "menus/profile/ProfileWindowController.h"
#include "menus/workspaces/EditWorkspaceWindowController.h"
#include "menus/workspaces/WorkspaceUIController.h"

namespace Orvane {

// RoomsMenuHost derives from MenuHost and overrides its virtual methods, so menus that call
// MenuHost::Instance() need no change to enter real rooms. It is passed only to StandIn and isn't
// in the Add lists.
void RegisterMenus(Registry& registry) {
    using namespace Workspace::UI;
    registry.Add<MenuHost, MenuDialog, StartMenuUI, SetApplicationTargetFrameRate, WelcomeUI, MainMenuUI, SeminarHelper,
                 SeminarUI>();
    registry.Add<LanguageDropdown, VersionCheck, VersionText, VersionDisplay, ListStatus, ContentListStatus,
                 UserUIElement>();
    registry.Add<ContentListManager, RoomEnteringPopup>();
    registry.Add<WorkspaceUIController, WorkspaceListEntry, TemplateButton, EditWorkspaceWindowController>();
    // In the application the menus enter rooms through the room lifecycle.
    registry.StandIn<MenuHost, RoomsMenuHost>();
    registry.Add<ProfileWindowController, UserIconBehaviour, BuiltInAvatarSelection>();
}

}  // namespace Orvane
