/*
 * Runs a window whose pages create, edit, share or make an invite code for one workspace. A Setup_
 * call picks the page through ShowEditPage, stores the workspace or template it concerns and fills
 * the fields; the request handlers read these later and return early when nothing is stored.
 * Replies come back through callbacks bound to this component, which move on to the workspace
 * list, refill or close the window, or report that nothing was saved. The access page also keeps
 * its rows and two lists of user ids, added and removed, which change locally until they are saved
 * or discarded.
 */
#include "menus/workspaces/EditWorkspaceWindowController.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/core/Text.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/Button.h"
#include "menus/ContentListManager.h"
#include "menus/MenuHost.h"
#include "menus/workspaces/WorkspaceUIController.h"
#include "rooms/InfoPopup.h"

namespace Orvane::Workspace::UI {

using Platform::OrvanePlatformClient;

namespace {

/// A request of the editor that failed leaves the window as it was, and says so.
void SayNotSaved() {
    MenuHost::Instance()->ShowText(
        ui::Phrase::Translated("Änderungen konnten nicht gespeichert werden", "The changes could not be saved")
            .Resolve(),
        3);
}

// Removes each entry equal to the value; a list without it stays unchanged.
void Erase(std::vector<std::string>& list, const std::string& value) {
    std::erase(list, value);
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

// The access key widgets and the members note are not Required and are tested before use. Required
// fields are dereferenced without a test, so making one of them optional means adding a check
// wherever it is used.
void EditWorkspaceWindowController::Describe(Type<EditWorkspaceWindowController>& type) {
    using C = EditWorkspaceWindowController;
    type.Field("workspaceUIController", &C::workspaceUIController).Required();
    type.Field("promptPage", &C::promptPage).Required();
    type.Field("createPage", &C::createPage).Required();
    type.Field("editPage", &C::editPage).Required();
    type.Field("accessPage", &C::accessPage).Required();
    type.Field("inviteCodePage", &C::inviteCodePage).Required();
    type.Field("TitleText", &C::TitleText).Required();
    type.Field("closeWindow", &C::closeWindow).Required();
    type.Field("templateThumbnail", &C::templateThumbnail);
    type.Field("templateName", &C::templateName).Required();
    type.Field("templateDescription", &C::templateDescription).Required();
    type.Field("createWorkspaceName", &C::createWorkspaceName).Required();
    type.Field("createWorkspaceDescription", &C::createWorkspaceDescription).Required();
    type.Field("createButton", &C::createButton).Required();
    type.Field("editWorkspaceDeleteButton", &C::editWorkspaceDeleteButton).Required();
    type.Field("editWorkspaceName", &C::editWorkspaceName).Required();
    type.Field("editWorkspaceDescription", &C::editWorkspaceDescription).Required();
    type.Field("editAccessKeyDisplay", &C::editAccessKeyDisplay);
    type.Field("editAccessKeyOutputField", &C::editAccessKeyOutputField);
    type.Field("editAccessKeyCopyButton", &C::editAccessKeyCopyButton);
    type.Field("editButton", &C::editButton).Required();
    type.Field("saveAccessChangesButton", &C::saveAccessChangesButton).Required();
    type.Field("workspacePublicToggle", &C::workspacePublicToggle).Required();
    type.Field("userNameSearch", &C::userNameSearch).Required();
    type.Field("userSuggestionDropdownHolder", &C::userSuggestionDropdownHolder).Required();
    type.Field("userSuggestionUIPrefab", &C::userSuggestionUIPrefab).Required();
    type.Field("userListHolder", &C::userListHolder).Required();
    type.Field("noMembersNote", &C::noMembersNote);
    type.Field("userListPrefab", &C::userListPrefab).Required();
    type.Field("inviteCodeField", &C::inviteCodeField).Required();
    type.Field("generateInviteCodeButton", &C::generateInviteCodeButton).Required();
    type.Operation("ShowPrompt", &C::ShowPrompt);
    type.Operation("CloseWindow", &C::CloseWindow);
}

// The create button is missing here because WorkspaceUIController::OnCreate attaches it through
// InitCreateWorkspaceButton.
void EditWorkspaceWindowController::OnCreate() {
    editButton->OnClick.Subscribe(this, &EditWorkspaceWindowController::UpdateWorkspace);
    editWorkspaceDeleteButton->OnClick.Subscribe(this, &EditWorkspaceWindowController::DeleteWorkspace);
    closeWindow->OnClick.Subscribe(this, &EditWorkspaceWindowController::CloseWindow);
    saveAccessChangesButton->OnClick.Subscribe(this, &EditWorkspaceWindowController::UpdateWorkspaceAccess);
    generateInviteCodeButton->OnClick.Subscribe(this, &EditWorkspaceWindowController::GenerateInviteCode);
    userNameSearch->OnValueChanged.Subscribe(this, &EditWorkspaceWindowController::RequestUserSuggestions);
    // The fields of the edit page are typed into directly; what they hold is sent on saving.
    editWorkspaceName->OnEndEdit.Subscribe(this, &EditWorkspaceWindowController::SetWorkspaceName);
    editWorkspaceDescription->OnEndEdit.Subscribe(this, &EditWorkspaceWindowController::SetWorkspaceDescription);
    createWorkspaceName->OnValueChanged.Subscribe(this, [this](const std::string&) { UpdateCreateButton(); });
}

// A name of blanks counts as none: "  " trims to nothing and turns the button off, " Lab " turns
// it on. Only the test trims; CreateWorkspace sends the text as typed.
void EditWorkspaceWindowController::UpdateCreateButton() {
    createButton->SetInteractable(!Trim(createWorkspaceName->GetText()).empty());
}

void EditWorkspaceWindowController::InitCreateWorkspaceButton() {
    createButton->OnClick.Subscribe(this, &EditWorkspaceWindowController::CreateWorkspace);
}

// Sets each page from the two arguments, so no earlier page stays visible. The prompt takes
// precedence over create, edit and access: (true, CREATE) shows the prompt without a close button,
// (false, ACCESS) shows the access page with one.
void EditWorkspaceWindowController::ShowEditPage(bool showPrompt, EditState state) {
    promptPage->SetActive(showPrompt);
    createPage->SetActive(!showPrompt && state == EditState::CREATE);
    editPage->SetActive(!showPrompt && state == EditState::EDIT);
    accessPage->SetActive(!showPrompt && state == EditState::ACCESS);
    // Does not depend on showPrompt: ShowPrompt and OpenTemplatePage ask for the prompt together
    // with CREATE, so this page is off then.
    inviteCodePage->SetActive(state == EditState::INVITE_CODE);
    // HasUnsavedChanges, Close, OnDisable and the search reply go by this value, so it has to
    // change together with the visible page.
    editState = state;
    closeWindow->Owner().SetActive(!showPrompt);
}

// Runs when the window is switched off, be it by Close or by WorkspaceUIController opening the
// list page. Forgetting the workspace and the template makes a request handler that runs
// afterwards return at once.
void EditWorkspaceWindowController::OnDisable() {
    // Must precede ShowEditPage, which sets editState to CREATE; the rows and the pending ids
    // would otherwise survive. After Close the lists are already empty and nothing is left to
    // destroy.
    if (editState == EditState::ACCESS) DiscardAccessPage();
    ShowEditPage(false, EditState::CREATE);
    currentWorkspace.reset();
    currentTemplate.reset();
    for (const auto& field :
         {editWorkspaceName, editWorkspaceDescription, createWorkspaceName, createWorkspaceDescription}) {
        field->SetTextWithoutNotify("");
    }
}

// Called by SelectTemplate for the chosen tile. Text already typed stays when another template is
// picked, so the button state is worked out again from the name field.
void EditWorkspaceWindowController::Setup_CreateWorkspace(const Platform::Template& template_) {
    ShowEditPage(false, EditState::CREATE);
    currentTemplate = template_;
    // ShowEditPage has just switched the close button on, so hiding it has to come after that
    // call.
    closeWindow->Owner().SetActive(false);
    workspacePublicToggle->Owner().SetActive(false);
    templateName->SetPhrase(Common::InfoPopup::LocalizedName(template_.name));
    templateDescription->SetPhrase(
        Common::InfoPopup::LocalizedName(EnsureTextUpdate(template_.description.value_or(""))));
    UpdateCreateButton();
}

void EditWorkspaceWindowController::CreateWorkspace() {
    // A workspace is found by its name in every list: "Create" stays off until it has one.
    if (!currentTemplate || Trim(createWorkspaceName->GetText()).empty()) return;
    OrvanePlatformClient::instance()->CreateWorkspace(
        {this,
         [this](const ApiMessage& msg) {
             if (!msg.workspace) return;
             // Opening the list page also deactivates this window, and OnDisable then empties the
             // form. After a failure the window stays open with the text still in it.
             workspaceUIController->OpenWorkspacePage(WorkspaceUIController::FilterType::PRIVATE);
         }},
        {this, [](const std::string&) { SayNotSaved(); }}, createWorkspaceName->GetText(),
        createWorkspaceDescription->GetText(), currentTemplate->asset_bundle_identifier);
}

// The copy in currentWorkspace supplies the identifier that saving and deleting send later.
void EditWorkspaceWindowController::Setup_EditWorkspace(const Platform::Workspace& workspace) {
    ShowEditPage(false, EditState::EDIT);
    currentWorkspace = workspace;
    closeWindow->Owner().SetActive(true);
    editWorkspaceDeleteButton->Owner().SetActive(true);
    workspacePublicToggle->Owner().SetActive(false);
    templateName->SetText(" ");
    templateDescription->SetText(" ");
    // An empty key means there is none to show: the display and the copy button are hidden
    // together and the output field is not written.
    const bool hasKey = !workspace.asset_bundle_access_key.empty();
    if (editAccessKeyDisplay) editAccessKeyDisplay->SetActive(hasKey);
    if (editAccessKeyCopyButton) editAccessKeyCopyButton->Owner().SetActive(hasKey);
    if (hasKey && editAccessKeyOutputField)
        editAccessKeyOutputField->SetTextWithoutNotify(workspace.asset_bundle_access_key);
    editWorkspaceName->SetTextWithoutNotify(workspace.name);
    editWorkspaceDescription->SetTextWithoutNotify(workspace.description.value_or(""));
}

// Writes the finished text back silently, so the write does not count as another edit: "" becomes
// " ", while "Lab" stays "Lab".
void EditWorkspaceWindowController::SetWorkspaceName(const std::string& name) {
    editWorkspaceName->SetTextWithoutNotify(EnsureTextUpdate(name));
}

void EditWorkspaceWindowController::SetWorkspaceDescription(const std::string& description) {
    editWorkspaceDescription->SetTextWithoutNotify(EnsureTextUpdate(description));
}

void EditWorkspaceWindowController::UpdateWorkspace() {
    if (!currentWorkspace) return;
    // Copied before sending, because the reply arrives later, when the fields may hold other text
    // or have been cleared by OnDisable. The popup then shows what was sent.
    const std::string name = editWorkspaceName->GetText(), description = editWorkspaceDescription->GetText();
    // The final std::nullopt stands where UpdateWorkspaceAccess passes the public toggle; the edit
    // page hides that toggle and passes no value for it.
    OrvanePlatformClient::instance()->UpdateWorkspace(
        {this,
         [this, name, description](const ApiMessage&) {
             if (const auto popup = RoomEnteringPopup::Instance()) {
                 popup->roomName->SetText(ui::Literal(EnsureTextUpdate(name)));
                 popup->roomDescription->SetText(ui::Literal(EnsureTextUpdate(description)));
             }
             // Opening the same tab again fetches the list anew, so the row is rebuilt from the
             // saved data.
             workspaceUIController->OpenWorkspacePage(workspaceUIController->activeFilter);
         }},
        {this, [](const std::string&) { SayNotSaved(); }}, currentWorkspace->identifier, name, description,
        std::nullopt);
}

// Sends nothing until the dialog is confirmed. The identifier is captured by value, since
// currentWorkspace may be reset or replaced while the question is open.
void EditWorkspaceWindowController::DeleteWorkspace() {
    if (!currentWorkspace) return;
    const std::string identifier = currentWorkspace->identifier;
    const auto deleted = [this](const ApiMessage&) {
        // On the edit page HasUnsavedChanges is false, so this closes at once without a second
        // question.
        CloseWindow();
        if (const auto popup = RoomEnteringPopup::Instance()) popup->Close();
        workspaceUIController->OpenWorkspacePage(WorkspaceUIController::FilterType::PRIVATE);
    };
    const auto confirmed = [this, identifier, deleted] {
        OrvanePlatformClient::instance()->DeleteWorkspace(
            {this, deleted}, {this, [](const std::string&) { SayNotSaved(); }}, identifier);
    };
    MenuHost::Instance()->Dialog().AskConfirm(" ", "Möchten Sie den Workspace löschen?", "Abbruch", "Ja",
                                              {this, confirmed}, {}, MenuDialog::Consequence::Destructive);
}

// Starts from the access the platform reported: one row per user and both id lists empty, so that
// the lists hold only what changes from here on.
void EditWorkspaceWindowController::Setup_AccessWorkspace(const Platform::Workspace& workspace,
                                                          const std::vector<AppUser>& accessUsers) {
    // Whatever a page before left behind is not this workspace's.
    DiscardAccessPage();
    ShowEditPage(false, EditState::ACCESS);
    currentWorkspace = workspace;
    workspacePublicToggle->Owner().SetActive(true);
    workspacePublicToggle->SetIsOnWithoutNotify(workspace.is_public);
    // Pushed directly and not through AddUserToWorkspace, which would record people who already
    // have access as newly added.
    for (const AppUser& user : accessUsers) currentWorkspaceUsers.push_back(CreateUserUIElement(user));
    ShowMembersNote();
}

// Call this after changing currentWorkspaceUsers while the page is open, or the note disagrees
// with the list.
void EditWorkspaceWindowController::ShowMembersNote() {
    if (noMembersNote) noMembersNote->SetActive(currentWorkspaceUsers.empty());
}

// Serves both the member list and the suggestions. The prefab must carry a UserUIElement, as the
// component is used without a test. The caller has to keep the returned row in its list, because
// that list is what later destroys it.
Ref<UserUIElement> EditWorkspaceWindowController::AddRow(const Shared<engine::Template>& prefab,
                                                         const Ref<SceneObject>& holder, const AppUser& user) {
    const auto object = Instantiate(prefab, {.parent = holder});
    Ref<UserUIElement> row = object->GetComponent<UserUIElement>();
    row->SetUserInfo(user);
    return row;
}

Ref<UserUIElement> EditWorkspaceWindowController::CreateUserUIElement(const AppUser& user) {
    Ref<UserUIElement> row = AddRow(userListPrefab, userListHolder, user);
    if (const auto remove = row->Owner().GetComponentInChildren<ui::Button>()) {
        // The handler holds a Ref and tests it, in case the row has been destroyed before the
        // handler runs.
        remove->OnClick.Subscribe(this, [this, row] {
            if (row) RemoveUserFromWorkspace(*row);
        });
    }
    return row;
}

// An empty search clears the dropdown without a request; other text is sent on each change. A
// failed search clears it too, so hits for an earlier text do not linger.
void EditWorkspaceWindowController::RequestUserSuggestions(const std::string& letters) {
    if (letters.empty()) {
        PopulateUserSuggestions(nullptr);
        return;
    }
    OrvanePlatformClient::instance()->FindUsers(
        {this,
         [this](const ApiMessage& msg) {
             // A reply that arrives after the access page closed finds nothing to fill.
             if (editState == EditState::ACCESS && accessPage->ActiveSelf()) PopulateUserSuggestions(&msg.app_users);
         }},
        {this, [this](const std::string&) { PopulateUserSuggestions(nullptr); }}, letters);
}

// Rebuilds the dropdown from nothing. Null means no rows at all, whereas a list, even an empty
// one, leaves at least one row, because the "Keine Treffer" row fills in when no user qualifies.
void EditWorkspaceWindowController::PopulateUserSuggestions(const std::vector<AppUser>* userInfos) {
    for (const auto& row : userSuggestions) {
        if (row) row->Owner().Destroy();
    }
    userSuggestions.clear();
    if (!userInfos) return;
    const std::string owner = currentWorkspace ? currentWorkspace->owner_uuid : "";
    // The limit counts users examined, not rows made: with seven hits of which the first two are
    // members, indexes 0 to 4 are looked at and three rows appear.
    for (size_t i = 0; i < std::min<size_t>(userInfos->size(), 5); ++i) {
        const AppUser& user = (*userInfos)[i];
        const std::string uuid = user.uuid.value_or("");
        const bool member =
            std::ranges::any_of(currentWorkspaceUsers, [&](const auto& row) { return row && row->Uuid() == uuid; });
        // The owner and people already in the member list, including those added but not yet
        // saved, are not offered again.
        if (uuid == owner || member) continue;
        Ref<UserUIElement> row = AddRow(userSuggestionUIPrefab, userSuggestionDropdownHolder, user);
        row->Owner().GetComponentInChildren<ui::Button>()->OnClick.Subscribe(this, [this, row] {
            if (row) AddUserFromDropdown(*row);
        });
        userSuggestions.push_back(row);
    }
    if (!userSuggestions.empty()) return;
    Ref<UserUIElement> none =
        AddRow(userSuggestionUIPrefab, userSuggestionDropdownHolder, {.username = "Keine Treffer"});
    // This row stands for no user, so it cannot be clicked. It is still stored, so that the next
    // call destroys it with the rest.
    none->Owner().GetComponentInChildren<ui::Button>()->SetInteractable(false);
    userSuggestions.push_back(none);
}

void EditWorkspaceWindowController::AddUserFromDropdown(UserUIElement& user) {
    AddUserToSharedAccess(user);
    PopulateUserSuggestions(nullptr);
}

// The user is taken from the row before the dropdown is emptied, since emptying it destroys the
// row passed in. A row without user info adds nobody but still clears the search.
void EditWorkspaceWindowController::AddUserToSharedAccess(UserUIElement& user) {
    if (user.UserInfo()) AddUserToWorkspace(*user.UserInfo());
    PopulateUserSuggestions(nullptr);
    userNameSearch->SetText("");
}

// Changes the page only; saving sends the result. Adding someone removed earlier on this page just
// takes the id out of removedUsersFromWorkspace, so nothing is sent for them, while a new user
// enters addedUsersToWorkspace. An id is thus never in both lists.
void EditWorkspaceWindowController::AddUserToWorkspace(const AppUser& user) {
    const std::string uuid = user.uuid.value_or("");
    if (std::ranges::any_of(currentWorkspaceUsers, [&](const auto& row) { return row && row->Uuid() == uuid; })) {
        return;
    }
    currentWorkspaceUsers.push_back(CreateUserUIElement(user));
    ShowMembersNote();
    if (Contains(removedUsersFromWorkspace, uuid)) {
        Erase(removedUsersFromWorkspace, uuid);
    } else if (!Contains(addedUsersToWorkspace, uuid)) {
        addedUsersToWorkspace.push_back(uuid);
    }
}

// The mirror of AddUserToWorkspace: someone added since the page opened merely leaves
// addedUsersToWorkspace, someone who had access before enters removedUsersFromWorkspace.
void EditWorkspaceWindowController::RemoveUserFromWorkspace(UserUIElement& user) {
    const std::string uuid = user.Uuid();
    std::erase_if(currentWorkspaceUsers, [&](const auto& row) { return row.Get() == &user; });
    ShowMembersNote();
    if (Contains(addedUsersToWorkspace, uuid)) {
        Erase(addedUsersToWorkspace, uuid);
    } else if (!Contains(removedUsersFromWorkspace, uuid)) {
        removedUsersFromWorkspace.push_back(uuid);
    }
    // Comes last because user is the row being destroyed; nothing may read it after this.
    DeleteUserUIElement(user);
}

// Both requests must succeed before the window closes as saved: otherwise a change would be lost unseen.
void EditWorkspaceWindowController::UpdateWorkspaceAccess() {
    if (!currentWorkspace) return;
    const std::string identifier = currentWorkspace->identifier;
    struct Outcome {
        int pending = 0;
        bool failed = false;
    };
    // Shared ownership keeps the count alive for callbacks that run after this function has
    // returned.
    const auto outcome = std::make_shared<Outcome>();
    // Runs once per reply. With two requests, the first reply lowers pending from 2 to 1 and
    // returns, the second reaches 0 and decides. A failure of either, in whichever order, keeps
    // the window open with both lists intact for another try.
    const auto settle = [this, outcome](bool succeeded) {
        outcome->failed |= !succeeded;
        if (--outcome->pending > 0) return;
        if (outcome->failed) {
            SayNotSaved();
            return;
        }
        // Emptied before CloseWindow, which would otherwise find unsaved changes and ask about
        // them.
        addedUsersToWorkspace.clear();
        removedUsersFromWorkspace.clear();
        CloseWindow();
    };
    OrvanePlatformClient& client = *OrvanePlatformClient::instance();
    const bool accessChanged = !addedUsersToWorkspace.empty() || !removedUsersFromWorkspace.empty();
    // Set before anything is sent, so that even an immediate reply finds the full count.
    outcome->pending = accessChanged ? 2 : 1;
    if (accessChanged) {
        client.UpdateWorkspaceAccess({this, [settle](const ApiMessage&) { settle(true); }},
                                     {this, [settle](const std::string&) { settle(false); }}, identifier,
                                     addedUsersToWorkspace, removedUsersFromWorkspace);
    }
    // Sent even when no user changed, so there is at least one reply to settle. The name and
    // description stay std::nullopt because this page does not edit them.
    client.UpdateWorkspace({this, [settle](const ApiMessage&) { settle(true); }},
                           {this, [settle](const std::string&) { settle(false); }}, identifier, std::nullopt,
                           std::nullopt, workspacePublicToggle->IsOn());
}

// Opens the page and, called from GenerateInviteCode, also refreshes it with the workspace from
// the reply.
void EditWorkspaceWindowController::Setup_InviteCode(const Platform::Workspace& workspace) {
    ShowEditPage(false, EditState::INVITE_CODE);
    currentWorkspace = workspace;
    closeWindow->Owner().SetActive(true);
    // Empty until the owner makes one; the field then says that there is none yet.
    inviteCodeField->SetTextWithoutNotify(workspace.invite_code);
}

void EditWorkspaceWindowController::GenerateInviteCode() {
    if (!currentWorkspace) return;
    OrvanePlatformClient::instance()->GenerateInviteCode({this,
                                                          [this](const ApiMessage& msg) {
                                                              if (msg.workspace) Setup_InviteCode(*msg.workspace);
                                                          }},
                                                         {this, [](const std::string&) { SayNotSaved(); }},
                                                         currentWorkspace->identifier);
}

// Drops pending changes without sending them. Calling it again finds empty lists and destroys
// nothing. It leaves editState alone, so callers test or set that themselves.
void EditWorkspaceWindowController::DiscardAccessPage() {
    for (const auto& row : currentWorkspaceUsers) {
        if (row) DeleteUserUIElement(*row);
    }
    currentWorkspaceUsers.clear();
    addedUsersToWorkspace.clear();
    removedUsersFromWorkspace.clear();
    PopulateUserSuggestions(nullptr);
    userNameSearch->SetTextWithoutNotify("");
}

// Closes without asking; CloseWindow and its confirmed dialog both end here. Deactivating the
// object leads to OnDisable, which resets the rest.
void EditWorkspaceWindowController::Close() {
    if (editState == EditState::ACCESS) DiscardAccessPage();
    Owner().SetActive(false);
}

// Pages other than access close at once, as HasUnsavedChanges is false for them. While the
// question is open, nothing has been discarded yet.
void EditWorkspaceWindowController::CloseWindow() {
    if (!HasUnsavedChanges()) {
        Close();
        return;
    }
    // Closing throws the changes away.
    MenuHost::Instance()->Dialog().AskConfirm(" ", "Sie haben ungespeicherte Änderungen. Trotzdem schließen?",
                                              "Abbruch", "Schließen", {this, &EditWorkspaceWindowController::Close}, {},
                                              MenuDialog::Consequence::Destructive);
}

}  // namespace Orvane::Workspace::UI
