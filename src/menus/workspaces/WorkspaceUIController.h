/*
 * Shows workspaces as rows of a list and templates as selectable tiles, under one controller that
 * owns both pages and the filter and sort settings. Each row and tile carries its own platform
 * record, so an id, name or description can be read back from the widget without asking the back
 * end again. The controller keeps references to the rows and tiles it lists, plus one to the
 * chosen tile. Editing starts from a workspace id alone, and FetchThenEdit takes a callback for
 * the message that comes back.
 */
#pragma once

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Toggle.h"
#include "menus/ListStatus.h"

namespace Orvane::Workspace::UI {

// A forward declaration is enough here because EditController() returns a reference. Code that
// calls into the window must include its full definition.
class EditWorkspaceWindowController;

/// One row of the workspace list.
class WorkspaceListEntry : public Component {
public:
    static void Describe(Type<WorkspaceListEntry>& type);

    void Setup(const Platform::Workspace& workspace, Delegate<void()> OnOpenWorkSpacePopup);
    const Platform::Workspace& Workspace() const { return workspace; }
    Ref<ui::Image> WorkspaceThumbnail() const { return workspaceThumbnail; }
    // The reference points into this row's own record, so copy the id if it has to outlive the
    // row.
    const std::string& WorkspaceID() const { return workspace.identifier; }
    const std::string& WorkspaceAssetID() const { return workspace.asset_bundle_identifier; }

    Platform::Workspace workspace;
    Ref<ui::Image> workspaceThumbnail;
    Ref<ui::Text> nameText, descriptionText, ownerText;
    Ref<ui::Button> openWorkSpacePopupButton;
};

/// A template to create a workspace from, as a tile whose border tells whether it is chosen.
class TemplateButton : public Component {
public:
    static void Describe(Type<TemplateButton>& type);

    void SetupTemplateButtons(const Platform::Template& template_, Delegate<void()> OnSelection,
                              Shared<Texture> thumbnail);
    // The parameter hides the field of the same name, so a body that keeps this name has to write
    // this->isSelected to reach the field.
    void Select(bool isSelected);
    const Platform::Template& Template() const { return template_; }
    const std::string& TemplateName() const { return template_.name; }
    const std::string& AssetBundleID() const { return template_.asset_bundle_identifier; }
    // Returned by value because value_or builds a new string, to which a reference would dangle. A
    // template without a description reads as "".
    std::string Description() const { return template_.description.value_or(""); }
    bool IsSelected() const { return isSelected; }

    // The trailing underscore is needed because template is a keyword.
    Platform::Template template_;
    Ref<ui::Button> templateButton;
    Ref<ui::Image> thumbnail;
    Ref<ui::Text> nameText;
    Ref<ui::Image> border;
    Color selectedColor = Color::FromBytes(245, 245, 184), defaultColor = Color::FromBytes(25, 30, 35);
    bool isSelected = false;
    Event<TemplateButton&> OnSelected;

private:
    // The field's default alone would not touch the border, so the unchosen state is applied
    // through Select once at creation.
    void OnCreate() override { Select(false); }
};

/// The workspaces tab: the workspaces of the back end, filtered into public, shared and own ones and sorted, and a
/// page of templates to create one from. It fetches a workspace's full record before the editor shows it.
class WorkspaceUIController : public Component {
public:
    enum class FilterType { PUBLIC = 0, SHARED = 1, PRIVATE = 2 };
    enum class WorkspaceSortingProperty { DateOfChange = 0, Name = 1 };

    struct FilterButton {
        static void Describe(Type<FilterButton>& type);

        Ref<ui::Button> filterButton;
        Ref<SceneObject> buttonUnderscore;
        // PRIVATE is the default for each of the three tabs, so a member's name, such as
        // publicFilter, does not by itself decide which filter the tab stands for.
        FilterType filterType = FilterType::PRIVATE;
    };

    static void Describe(Type<WorkspaceUIController>& type);

    void OpenWorkspacePage(FilterType filter);
    // Opens the page with the filter held in activeFilter, which is PRIVATE until something
    // changes it.
    void OpenWorkspacePage() { OpenWorkspacePage(activeFilter); }
    void ShowPublicWorkspaces() { ShowFiltered(FilterType::PUBLIC); }
    void ShowSharedWorkspaces() { ShowFiltered(FilterType::SHARED); }
    void ShowPrivateWorkspaces() { ShowFiltered(FilterType::PRIVATE); }
    void OpenTemplatePage();

    void EditWorkspace(const std::string& workspaceID);
    void EditAccessWorkspace(const std::string& workspaceID);
    void EditInviteCodeWorkspace(const std::string& workspaceID);

    void SelectTemplate(TemplateButton& selectedButton);
    void FillWorkspaceList();
    void FillTemplateList();
    void CreateWorkspaceButtons(const std::vector<Platform::Workspace>& workspaces);
    void CreateTemplateButtons(const std::vector<Platform::Template>& templates);
    // Takes the list by value and is const, so the caller's own list keeps its order and the
    // sorted one has to be taken from the return value.
    std::vector<Platform::Workspace> SortWorkspaces(std::vector<Platform::Workspace> workspaceList) const;
    void UpdateFilterButtons(const FilterButton& selectedButton);
    void OnPropertyFilterChanged(int filterValue);
    void OnSortOrderChanged(bool state);

    EditWorkspaceWindowController& EditController() const;
    /// In the order public, shared, private.
    std::vector<const FilterButton*> FilterButtons() const { return {&publicFilter, &sharedFilter, &privateFilter}; }
    /// The one that the deployment offers beside the back end's templates.
    static Platform::Template CustomTemplate();

    Ref<SceneObject> workspacePage, templatePage, editWindow;
    // FilterButtons() hands out pointers to these members, so those pointers are good only while
    // the controller lives. A further tab has to be added to that list as well.
    FilterButton publicFilter, sharedFilter, privateFilter;
    FilterType activeFilter = FilterType::PRIVATE;
    // Together with DateOfChange below, this asks for the latest change first.
    bool sortDescending = true;
    WorkspaceSortingProperty sortingProperty = WorkspaceSortingProperty::DateOfChange;
    Ref<ui::Dropdown> sortingDropdown;
    Ref<ui::Toggle> sortOrderToggle;
    Ref<ui::Button> createWorkspaceButton;
    Shared<engine::Template> workspaceListEntryPrefab;
    Ref<SceneObject> workspacesHolder;
    Ref<ListStatus> workspaceListStatus;
    std::vector<Ref<WorkspaceListEntry>> workspaceListEntries;
    Shared<engine::Template> templateButtonPrefab, templateButtonPrefabCustomWorkspace;
    Ref<SceneObject> templatesHolder;
    Ref<ListStatus> templateListStatus;
    std::vector<Ref<TemplateButton>> templateButtons;
    // Begins empty, so test it before reading the chosen template from it.
    Ref<TemplateButton> selectedTemplateButton;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ShowFiltered(FilterType filter);
    const FilterButton* TabOf(FilterType filter) const;
    bool Passes(const Platform::Workspace& workspace) const;
    void ClearTemplateButtons();
    // The prefab is a parameter so that one routine can build tiles from either of the two
    // template prefabs.
    void AddTemplateButton(const Shared<engine::Template>& prefab, const Platform::Template& template_);
    // The purpose and the callback come by value and can be moved into a request that outlasts
    // this call. Whatever the callback captures must then live as long.
    void FetchThenEdit(const std::string& workspaceID, std::string purpose,
                       std::function<void(const ApiMessage&)> editCallback);
};

}  // namespace Orvane::Workspace::UI
