/*
 * Runs the workspace browser, which has a list page with three filter tabs and a page of templates
 * to start from. Opening a page, or changing the tab or the sorting, sends a request, and the
 * reply rebuilds the rows or tiles from nothing. Workspaces are sorted and filtered on each reply
 * from activeFilter, sortingProperty and sortDescending, so these are set before the fetch. A
 * chosen template goes straight to the controller in editWindow; editing a workspace first fetches
 * it, then activates that window and calls the matching Setup_ method.
 */
#include "menus/workspaces/WorkspaceUIController.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/core/Text.h"
#include "engine/ui/text/RichText.h"
#include "menus/ContentListManager.h"
#include "menus/MenuHost.h"
#include "menus/workspaces/EditWorkspaceWindowController.h"
#include "rooms/InfoPopup.h"

namespace Orvane::Workspace::UI {

using Platform::OrvanePlatformClient;
using State = ListStatus::State;

void WorkspaceListEntry::Describe(Type<WorkspaceListEntry>& type) {
    type.Field("workspaceThumbnail", &WorkspaceListEntry::workspaceThumbnail);
    type.Field("nameText", &WorkspaceListEntry::nameText).Required();
    type.Field("descriptionText", &WorkspaceListEntry::descriptionText);
    type.Field("ownerText", &WorkspaceListEntry::ownerText);
    type.Field("openWorkSpacePopupButton", &WorkspaceListEntry::openWorkSpacePopupButton).Required();
}

// The description, owner and preview are optional parts of the prefab and are skipped when absent;
// the name and the button must exist.
void WorkspaceListEntry::Setup(const Platform::Workspace& shown, Delegate<void()> OnOpenWorkSpacePopup) {
    workspace = shown;
    nameText->SetText(ui::Literal(shown.name));
    if (descriptionText) descriptionText->SetText(ui::Literal(shown.description.value_or("")));
    if (ownerText) {
        // An empty unique name counts as no owner. Otherwise both names appear: "Ada" with the
        // unique name "ada7" reads "Ada (ada7)".
        ownerText->SetText(shown.owner_unique_username.empty()
                               ? " - missing owner -"
                               : ui::Literal(shown.owner_username + " (" + shown.owner_unique_username + ")"));
    }
    openWorkSpacePopupButton->OnClick.Subscribe(std::move(OnOpenWorkSpacePopup));
    // Inactive children are searched too, so a preview that is switched off in the prefab still
    // gets its identifier.
    if (const auto preview = Owner().GetComponentInChildren<IAssetBundlePreview>(Inactive::Include)) {
        preview->SetIdentifier(shown.asset_bundle_identifier);
    }
}

void TemplateButton::Describe(Type<TemplateButton>& type) {
    type.Field("templateButton", &TemplateButton::templateButton).Required();
    type.Field("thumbnail", &TemplateButton::thumbnail);
    type.Field("nameText", &TemplateButton::nameText).Required();
    type.Field("border", &TemplateButton::border);
    type.Field("selectedColor", &TemplateButton::selectedColor);
    type.Field("defaultColor", &TemplateButton::defaultColor);
}

// A null picture, which is what AddTemplateButton passes, leaves the thumbnail's sprite untouched.
void TemplateButton::SetupTemplateButtons(const Platform::Template& shown, Delegate<void()> OnSelection,
                                          Shared<Texture> picture) {
    template_ = shown;
    nameText->SetPhrase(Common::InfoPopup::LocalizedName(shown.name));
    if (picture && thumbnail) thumbnail->sprite = picture;
    templateButton->OnClick.Subscribe(std::move(OnSelection));
}

// OnSelected is raised for selecting only, so when SelectTemplate moves the choice, the tile
// losing it raises nothing.
void TemplateButton::Select(bool selected) {
    isSelected = selected;
    // The outline, not the plate: the tile's name stays readable on its own background.
    if (border) border->borderColor = selected ? selectedColor : defaultColor;
    if (selected) OnSelected.Raise(*this);
}

void WorkspaceUIController::FilterButton::Describe(Type<FilterButton>& type) {
    type.Field("filterButton", &FilterButton::filterButton);
    type.Field("buttonUnderscore", &FilterButton::buttonUnderscore);
    type.Field("filterType", &FilterButton::filterType);
}

void WorkspaceUIController::Describe(Type<WorkspaceUIController>& type) {
    type.Field("workspacePage", &WorkspaceUIController::workspacePage).Required();
    type.Field("templatePage", &WorkspaceUIController::templatePage).Required();
    type.Field("editWindow", &WorkspaceUIController::editWindow).Required();
    type.Field("publicFilter", &WorkspaceUIController::publicFilter);
    type.Field("sharedFilter", &WorkspaceUIController::sharedFilter);
    type.Field("privateFilter", &WorkspaceUIController::privateFilter);
    type.Field("sortDescending", &WorkspaceUIController::sortDescending);
    type.Field("sortingProperty", &WorkspaceUIController::sortingProperty);
    type.Field("sortingDropdown", &WorkspaceUIController::sortingDropdown);
    type.Field("sortOrderToggle", &WorkspaceUIController::sortOrderToggle);
    type.Field("createWorkspaceButton", &WorkspaceUIController::createWorkspaceButton);
    type.Field("workspaceListEntryPrefab", &WorkspaceUIController::workspaceListEntryPrefab).Required();
    type.Field("workspacesHolder", &WorkspaceUIController::workspacesHolder).Required();
    type.Field("workspaceListStatus", &WorkspaceUIController::workspaceListStatus);
    type.Field("templateButtonPrefab", &WorkspaceUIController::templateButtonPrefab).Required();
    type.Field("templateButtonPrefabCustomWorkspace", &WorkspaceUIController::templateButtonPrefabCustomWorkspace)
        .Required();
    type.Field("templatesHolder", &WorkspaceUIController::templatesHolder).Required();
    type.Field("templateListStatus", &WorkspaceUIController::templateListStatus);
    // The cast picks the overload without arguments; the bare name would be ambiguous beside the
    // one that takes a filter.
    type.Operation("OpenWorkspacePage",
                   static_cast<void (WorkspaceUIController::*)()>(&WorkspaceUIController::OpenWorkspacePage));
    type.Operation("ShowPublicWorkspaces", &WorkspaceUIController::ShowPublicWorkspaces);
    type.Operation("ShowSharedWorkspaces", &WorkspaceUIController::ShowSharedWorkspaces);
    type.Operation("ShowPrivateWorkspaces", &WorkspaceUIController::ShowPrivateWorkspaces);
    type.Operation("OpenTemplatePage", &WorkspaceUIController::OpenTemplatePage);
}

// Made locally and not fetched. CreateTemplateButtons places it after the fetched templates, and
// choosing it makes CreateWorkspace send "custom" as the bundle identifier.
Platform::Template WorkspaceUIController::CustomTemplate() {
    return {.name = "Custom", .description = "Upload your own Orvane scene", .asset_bundle_identifier = "custom"};
}

void WorkspaceUIController::OnCreate() {
    if (sortingDropdown)
        sortingDropdown->OnValueChanged.Subscribe(this, &WorkspaceUIController::OnPropertyFilterChanged);
    if (sortOrderToggle) sortOrderToggle->OnValueChanged.Subscribe(this, &WorkspaceUIController::OnSortOrderChanged);
    EditController().InitCreateWorkspaceButton();
}

// Takes back the two subscriptions of OnCreate; either widget may be absent.
void WorkspaceUIController::OnDestroy() {
    if (sortingDropdown) sortingDropdown->OnValueChanged.UnsubscribeAll(this);
    if (sortOrderToggle) sortOrderToggle->OnValueChanged.UnsubscribeAll(this);
}

// Starts on a default tab each time the browser is switched on, whatever tab was open before:
// PUBLIC for guests, who also cannot press the create button, PRIVATE for everyone else.
void WorkspaceUIController::OnEnable() {
    const bool guest = MenuHost::IsGuest();
    activeFilter = guest ? FilterType::PUBLIC : FilterType::PRIVATE;
    if (createWorkspaceButton) createWorkspaceButton->SetInteractable(!guest);
    OpenWorkspacePage(activeFilter);
}

// The component is looked up on each call and dereferenced untested, so editWindow must carry it.
EditWorkspaceWindowController& WorkspaceUIController::EditController() const {
    return *editWindow->GetComponent<EditWorkspaceWindowController>();
}

// Gives the address of the member itself, which UpdateFilterButtons relies on, or null for a value
// the switch does not list.
const WorkspaceUIController::FilterButton* WorkspaceUIController::TabOf(FilterType filter) const {
    switch (filter) {
    // NOLINTNEXTLINE(bugprone-branch-clone): each returns another tab; the check sees one member for another.
    case FilterType::PUBLIC: return &publicFilter;
    case FilterType::SHARED: return &sharedFilter;
    case FilterType::PRIVATE: return &privateFilter;
    }
    return nullptr;
}

// The pages switch before the filter is checked, so an unknown filter still shows the list page
// but keeps the active tab and its rows. Deactivating editWindow runs its OnDisable, which resets
// that window.
void WorkspaceUIController::OpenWorkspacePage(FilterType filter) {
    workspacePage->SetActive(true);
    templatePage->SetActive(false);
    editWindow->SetActive(false);
    const FilterButton* tab = TabOf(filter);
    if (!tab) return;
    // Must be set before FillWorkspaceList, which reads it for the request; Passes reads it again
    // when the reply arrives.
    activeFilter = filter;
    UpdateFilterButtons(*tab);
    FillWorkspaceList();
}

// Changes the tab without touching the pages or the edit window, unlike OpenWorkspacePage. The
// filter must be one TabOf knows, since its result is dereferenced directly.
void WorkspaceUIController::ShowFiltered(FilterType filter) {
    activeFilter = filter;
    UpdateFilterButtons(*TabOf(filter));
    FillWorkspaceList();
}

// Tabs are told apart by address, so selectedButton has to be the member that TabOf returns and
// not a copy. The selected tab is disabled and underscored, the others are the reverse.
void WorkspaceUIController::UpdateFilterButtons(const FilterButton& selectedButton) {
    for (const FilterButton* tab : FilterButtons()) {
        const bool selected = tab == &selectedButton;
        if (tab->filterButton) tab->filterButton->SetInteractable(!selected);
        if (tab->buttonUnderscore) tab->buttonUnderscore->SetActive(selected);
    }
}

// Old rows stay until a reply replaces them. Loading and Failed are therefore shown only while
// there are no rows, and a failed refresh leaves a filled list on screen.
void WorkspaceUIController::FillWorkspaceList() {
    const auto client = OrvanePlatformClient::instance();
    if (!client) {
        Log::Error("OrvanePlatformClient not initialized, abort query FillWorkspaceList.");
        return;
    }
    if (workspaceListStatus && workspaceListEntries.empty()) workspaceListStatus->Show(State::Loading);
    // The last argument is true for the SHARED tab alone. PUBLIC and PRIVATE send the same request
    // and are told apart afterwards in Passes.
    client->GetWorkspaceList({this, [this](const ApiMessage& msg) { CreateWorkspaceButtons(msg.workspaces); }},
                             {this,
                              [this](const std::string&) {
                                  if (workspaceListStatus && workspaceListEntries.empty()) {
                                      workspaceListStatus->Show(State::Failed);
                                  }
                              }},
                             activeFilter == FilterType::SHARED);
}

// For SHARED the request itself has already made the choice, so each workspace passes.
bool WorkspaceUIController::Passes(const Platform::Workspace& workspace) const {
    switch (activeFilter) {
    case FilterType::PUBLIC: return workspace.is_public;
    case FilterType::SHARED: return true;
    case FilterType::PRIVATE: {
        const std::string uuid = MenuHost::UserUuid();
        // Without the test for an empty id, a user without one would match workspaces whose owner
        // id is empty too, as "" equals "".
        return !uuid.empty() && workspace.owner_uuid == uuid;
    }
    }
    return false;
}

// Replaces all rows: the old ones are destroyed and forgotten first, then new ones are made in
// sorted order for the workspaces that pass the filter.
void WorkspaceUIController::CreateWorkspaceButtons(const std::vector<Platform::Workspace>& workspaces) {
    for (const auto& entry : workspaceListEntries) {
        if (entry) entry->Owner().Destroy();
    }
    workspaceListEntries.clear();
    for (const auto& workspace : SortWorkspaces(workspaces)) {
        if (!Passes(workspace)) continue;
        const auto row = Instantiate(workspaceListEntryPrefab, {.parent = workspacesHolder});
        Ref<WorkspaceListEntry> entry = row->GetComponent<WorkspaceListEntry>();
        // The handler captures the row, not the workspace, and reads the workspace and thumbnail
        // from it on the click. It does nothing if the row or the popup is gone.
        entry->Setup(workspace, {this, [entry] {
                                     if (entry && RoomEnteringPopup::Instance()) {
                                         RoomEnteringPopup::Instance()->Show(entry->Workspace(),
                                                                             entry->WorkspaceThumbnail());
                                     }
                                 }});
        workspaceListEntries.push_back(entry);
    }
    // Counts rows and not workspaces received: a reply with ten workspaces, none of them public,
    // shows Empty on the PUBLIC tab.
    if (workspaceListStatus) workspaceListStatus->Show(workspaceListEntries.empty() ? State::Empty : State::Hidden);
}

// Takes the list by value, so sorting reorders a copy and the message stays as received.
std::vector<Platform::Workspace> WorkspaceUIController::SortWorkspaces(
    std::vector<Platform::Workspace> workspaceList) const {
    // Properties other than Name fall through to the time of the last update.
    const auto before = [this](const Platform::Workspace& a, const Platform::Workspace& b) {
        if (sortingProperty == WorkspaceSortingProperty::Name) return CompareText(a.name, b.name) < 0;
        return a.updated_at < b.updated_at;
    };
    // Descending swaps the arguments instead of negating the result: a negated comparison would be
    // true for equal items, which breaks the strict ordering the sort requires. With updated_at 3
    // and 9, descending gives 9, 3. Equal items keep their received order in both directions.
    std::ranges::stable_sort(
        workspaceList, [&](const auto& a, const auto& b) { return sortDescending ? before(b, a) : before(a, b); });
    return workspaceList;
}

// The dropdown index is cast straight to the enum, so its entries must stand in the order of the
// enum's values.
void WorkspaceUIController::OnPropertyFilterChanged(int filterValue) {
    const auto chosen = static_cast<WorkspaceSortingProperty>(filterValue);
    // Compared before sortingProperty is overwritten, or the two would be equal each time.
    // Switching to another property thus starts descending; reporting the current one again gives
    // ascending.
    sortDescending = chosen != sortingProperty;
    sortingProperty = chosen;
    // Set silently, so that OnSortOrderChanged does not run and fetch the list a second time.
    if (sortOrderToggle) sortOrderToggle->SetIsOnWithoutNotify(sortDescending);
    OpenWorkspacePage(activeFilter);
}

// Rows are sorted only when a reply arrives, so a new order needs a new fetch.
void WorkspaceUIController::OnSortOrderChanged(bool state) {
    sortDescending = state;
    OpenWorkspacePage(activeFilter);
}

// The edit window opens beside the templates with its prompt, which stays until SelectTemplate
// hands over a template.
void WorkspaceUIController::OpenTemplatePage() {
    workspacePage->SetActive(false);
    templatePage->SetActive(true);
    editWindow->SetActive(true);
    EditController().ShowEditPage(true, EditWorkspaceWindowController::EditState::CREATE);
    // Forgotten before the tiles are destroyed, so that the next SelectTemplate has no tile of an
    // earlier visit to deselect.
    selectedTemplateButton = {};
    // Tiles of an earlier visit would be chosen in vain once the reply replaces them.
    ClearTemplateButtons();
    FillTemplateList();
}

// Loading shows without a check for existing tiles, because OpenTemplatePage has just cleared
// them. No Empty state is needed: CreateTemplateButtons adds the custom tile even when the reply
// holds no templates.
void WorkspaceUIController::FillTemplateList() {
    const auto client = OrvanePlatformClient::instance();
    if (!client) {
        Log::Error("OrvanePlatformClient not initialized, abort query FillTemplateList.");
        return;
    }
    if (templateListStatus) templateListStatus->Show(State::Loading);
    client->GetTemplateList({this,
                             [this](const ApiMessage& msg) {
                                 if (templateListStatus) templateListStatus->Show(State::Hidden);
                                 CreateTemplateButtons(msg.templates);
                             }},
                            {this, [this](const std::string&) {
                                 if (templateListStatus) templateListStatus->Show(State::Failed);
                             }});
}

// The prefab must carry a TemplateButton, while the preview is optional. The click handler tests
// its Ref, since a later reply may have destroyed the tile.
void WorkspaceUIController::AddTemplateButton(const Shared<engine::Template>& prefab,
                                              const Platform::Template& template_) {
    const auto tile = Instantiate(prefab, {.parent = templatesHolder});
    Ref<TemplateButton> button = tile->GetComponent<TemplateButton>();
    button->SetupTemplateButtons(template_,
                                 {this,
                                  [this, button] {
                                      if (button) SelectTemplate(*button);
                                  }},
                                 nullptr);
    if (const auto preview = tile->GetComponentInChildren<IAssetBundlePreview>(Inactive::Include)) {
        preview->SetIdentifier(template_.asset_bundle_identifier);
    }
    templateButtons.push_back(button);
}

void WorkspaceUIController::ClearTemplateButtons() {
    for (const auto& tile : templateButtons) {
        if (tile) tile->Owner().Destroy();
    }
    templateButtons.clear();
}

void WorkspaceUIController::CreateTemplateButtons(const std::vector<Platform::Template>& templates) {
    // OpenTemplatePage has cleared the tiles already, but two visits in quick succession bring two
    // replies, and the second must replace the tiles of the first instead of adding to them.
    ClearTemplateButtons();
    for (const auto& template_ : templates) AddTemplateButton(templateButtonPrefab, template_);
    AddTemplateButton(templateButtonPrefabCustomWorkspace, CustomTemplate());
}

// The old tile is deselected before the new one is selected. In this order, clicking the chosen
// tile again turns it off and then on, so it ends up selected.
void WorkspaceUIController::SelectTemplate(TemplateButton& selectedButton) {
    if (selectedTemplateButton) selectedTemplateButton->Select(false);
    selectedTemplateButton = &selectedButton;
    selectedButton.Select(true);
    EditController().Setup_CreateWorkspace(selectedButton.Template());
}

// The common path of the three edit calls. The window opens only once a reply holds a workspace,
// which is why the callbacks may dereference msg.workspace without a test. purpose serves the log
// message alone.
void WorkspaceUIController::FetchThenEdit(const std::string& workspaceID, std::string purpose,
                                          std::function<void(const ApiMessage&)> editCallback) {
    const auto client = OrvanePlatformClient::instance();
    if (!client) {
        Log::Error("OrvanePlatformClient not initialized, abort query {}.", purpose);
        return;
    }
    client->GetSingleWorkspaceInfo({this,
                                    [this, editCallback](const ApiMessage& msg) {
                                        if (!msg.workspace) return;
                                        editWindow->SetActive(true);
                                        EditController().TitleText->SetText(ui::Literal(msg.workspace->name));
                                        editCallback(msg);
                                    }},
                                   {}, workspaceID);
}

void WorkspaceUIController::EditWorkspace(const std::string& workspaceID) {
    FetchThenEdit(workspaceID, "Setup_EditWorkspace",
                  [this](const ApiMessage& msg) { EditController().Setup_EditWorkspace(*msg.workspace); });
}

// Members and guests become one list, members first: two members and one guest give three rows,
// with the guest last.
void WorkspaceUIController::EditAccessWorkspace(const std::string& workspaceID) {
    FetchThenEdit(workspaceID, "Setup_AccessWorkspace", [this](const ApiMessage& msg) {
        // Guests are removed like members.
        std::vector<AppUser> members = msg.app_users;
        members.insert(members.end(), msg.guests.begin(), msg.guests.end());
        EditController().Setup_AccessWorkspace(*msg.workspace, members);
    });
}

// Shows the code the workspace already has, if any; a new one is requested only by
// GenerateInviteCode.
void WorkspaceUIController::EditInviteCodeWorkspace(const std::string& workspaceID) {
    FetchThenEdit(workspaceID, "Setup_InviteCode",
                  [this](const ApiMessage& msg) { EditController().Setup_InviteCode(*msg.workspace); });
}

}  // namespace Orvane::Workspace::UI
