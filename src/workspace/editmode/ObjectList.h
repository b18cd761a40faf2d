#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "workspace/editmode/ModifiableObject.h"

namespace Orvane {

/// The panel that lists the editable objects, one row each.
class ModifiableObjectList : public Singleton<ModifiableObjectList> {
public:
    static void Describe(Type<ModifiableObjectList>& type);

    void AddModifiableObject(ModifiableObject& object);
    void RemoveModifiableObject(ModifiableObject& object);
    void CreateObjectListEntry(ModifiableObject& object);
    /// The roots of the scene that carry a `ModifiableObject`.
    static std::vector<Ref<SceneObject>> FindModifiableObjects(const Scene& scene);

    Shared<Template> listEntryPrefab;
    Ref<SceneObject> contentParent;
    Ref<SceneObject> emptyNote;  ///< Shown while the list has no rows.
    std::vector<std::pair<Ref<ModifiableObject>, Ref<ModifiableObjectListEntry>>> objectInfoDict;

private:
    void OnStart() override;
    void ShowEmptyNote();
};

/// One row of the object list: select, lock and delete. Its controls work only while its object is selected.
class ModifiableObjectListEntry : public Component {
public:
    static void Describe(Type<ModifiableObjectListEntry>& type);

    void Init(ModifiableObject& object);
    void SetName(std::string name);
    void SetSelected(bool selected);
    void SetLockToggle(bool interactable);
    void OnListSelectionChanged(bool on);
    void OnHideButton(bool) {}
    void OnLockButton(bool on);
    void OnDeleteButton();
    void GamemodeChanged(GamemodeManager::Gamemode mode);
    void UpdateListButtonInteractability();
    /// "(Clone)" taken out, wherever it stands.
    static std::string ShownName(std::string name);

    Ref<ui::Image> background;
    Ref<ui::Text> nameObject;
    Ref<ui::Toggle> listObjectToggle, visibilityToggle, lockToggle;
    Ref<ui::Button> deleteButton;
    Ref<ModifiableObject> modObject;
    bool isSelected = false;

private:
    void OnDestroy() override;
};

/// A lock switch on each row of the editor's hierarchy, for the workspace object that the row shows.
class OrvaneEditmodeObjectLocker : public Component {
public:
    static void Describe(Type<OrvaneEditmodeObjectLocker>& type);

    void SetState(bool value);
    void OnLockButton(bool value);
    Routine SetLockedStateWithAuthority(bool value);

    Ref<ui::Toggle> toggle;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<::Orvane::WorkspaceObject> workspaceObject;
};

}  // namespace Orvane
