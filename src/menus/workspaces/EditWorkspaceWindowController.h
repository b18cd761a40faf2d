/*
 * Holds the scene references and the state of one window whose pages take turns. editState tells
 * which page is open, and currentWorkspace or currentTemplate what it works on; a Setup_ method
 * sets these before the request methods read them. On the access page, adding and removing a user
 * keeps the rows and the two id lists in step until saving or closing empties them.
 */
#pragma once

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/ui/widgets/Toggle.h"
#include "menus/UserUIElement.h"

namespace Orvane::Workspace::UI {

// Declared only, because the two controllers refer to each other; the .cpp includes the full type
// before calling it.
class WorkspaceUIController;

/// The window beside the workspace browser: creates a workspace from a template, edits or deletes an owned one,
/// manages who may enter it, and makes invite codes. Access changes are gathered per user and sent on saving;
/// closing with unsaved ones asks first.
class EditWorkspaceWindowController : public Component {
public:
    // One value per page except the prompt, which has none and is shown with CREATE.
    enum class EditState { CREATE = 0, EDIT = 1, ACCESS = 2, INVITE_CODE = 3 };

    static void Describe(Type<EditWorkspaceWindowController>& type);

    /// " " for an empty text, which a label would otherwise collapse.
    static std::string EnsureTextUpdate(const std::string& text) { return text.empty() ? " " : text; }

    void ShowEditPage(bool showPrompt, EditState state);
    void ShowPrompt() { ShowEditPage(true, EditState::CREATE); }
    void InitCreateWorkspaceButton();

    void Setup_CreateWorkspace(const Platform::Template& template_);
    void Setup_EditWorkspace(const Platform::Workspace& workspace);
    void Setup_AccessWorkspace(const Platform::Workspace& workspace, const std::vector<AppUser>& accessUsers);
    void Setup_InviteCode(const Platform::Workspace& workspace);

    void CreateWorkspace();
    void UpdateWorkspace();
    void UpdateWorkspaceAccess();
    void DeleteWorkspace();
    void GenerateInviteCode();
    void SetWorkspaceName(const std::string& name);
    void SetWorkspaceDescription(const std::string& description);

    void RequestUserSuggestions(const std::string& letters);
    void PopulateUserSuggestions(const std::vector<AppUser>* userInfos);
    void AddUserFromDropdown(UserUIElement& user);
    void AddUserToSharedAccess(UserUIElement& user);
    void AddUserToWorkspace(const AppUser& user);
    void RemoveUserFromWorkspace(UserUIElement& user);
    Ref<UserUIElement> CreateUserUIElement(const AppUser& user);
    // Destroys the scene object only; taking the Ref out of currentWorkspaceUsers is left to the
    // caller.
    void DeleteUserUIElement(UserUIElement& user) { user.Owner().Destroy(); }

    // Counts pending user ids only. Adding a user and removing them again empties the lists, so
    // that is no change.
    bool HasUnsavedChanges() const {
        return editState == EditState::ACCESS && (!addedUsersToWorkspace.empty() || !removedUsersFromWorkspace.empty());
    }
    void CloseWindow();

    Ref<WorkspaceUIController> workspaceUIController;
    Ref<SceneObject> promptPage, createPage, editPage, accessPage, inviteCodePage;
    Ref<ui::Text> TitleText;
    Ref<ui::Button> closeWindow;
    Ref<ui::Image> templateThumbnail;
    Ref<ui::Text> templateName, templateDescription;
    Ref<ui::TextField> createWorkspaceName, createWorkspaceDescription;
    Ref<ui::Button> createButton, editWorkspaceDeleteButton;
    Ref<ui::TextField> editWorkspaceName, editWorkspaceDescription;
    Ref<SceneObject> editAccessKeyDisplay;
    Ref<ui::TextField> editAccessKeyOutputField;
    Ref<ui::Button> editAccessKeyCopyButton, editButton, saveAccessChangesButton;
    Ref<ui::Toggle> workspacePublicToggle;
    Ref<ui::TextField> userNameSearch;
    Ref<SceneObject> userSuggestionDropdownHolder;
    Shared<engine::Template> userSuggestionUIPrefab;
    Ref<SceneObject> userListHolder;
    Shared<engine::Template> userListPrefab;
    /// Says that nobody else has access while the member list is empty.
    Ref<SceneObject> noMembersNote;
    Ref<ui::TextField> inviteCodeField;
    Ref<ui::Button> generateInviteCodeButton;

    // The rows on screen. Loops over these test each Ref first, since a row's object may already
    // be gone.
    std::vector<Ref<UserUIElement>> userSuggestions, currentWorkspaceUsers;
    // The difference from the access the page opened with; an id stands in one of these lists at
    // most.
    std::vector<std::string> addedUsersToWorkspace, removedUsersFromWorkspace;
    EditState editState = EditState::CREATE;
    // Both are copies taken by the Setup_ methods and reset in OnDisable. A request method does
    // nothing while the one it needs is empty.
    std::optional<Platform::Workspace> currentWorkspace;
    std::optional<Platform::Template> currentTemplate;

private:
    void OnCreate() override;
    void OnDisable() override;
    void UpdateCreateButton();
    void DiscardAccessPage();
    void ShowMembersNote();
    void Close();
    Ref<UserUIElement> AddRow(const Shared<engine::Template>& prefab, const Ref<SceneObject>& holder,
                              const AppUser& user);
};

}  // namespace Orvane::Workspace::UI
