/*
 * Keeps a panel of rows in step with the editable objects, and puts lock switches into the
 * editor's hierarchy. The list makes a row when an object reports itself and destroys it when the
 * object goes. Object and row point at each other: a click on the row selects the object in the
 * editor, and the object's selection events come back to enable the row's controls. The
 * hierarchy's lock switch works without a selection, so it asks for the state authority itself
 * before it writes.
 */
#include "workspace/editmode/ObjectList.h"

#include "engine/editor/Windows.h"
#include "engine/scene/Scene.h"
#include "engine/ui/text/RichText.h"
#include "workspace/media/MediaController.h"

namespace Orvane {

using Quendral::Orvane::MediaController;

void ModifiableObjectList::Describe(Type<ModifiableObjectList>& type) {
    type.Field("listEntryPrefab", &ModifiableObjectList::listEntryPrefab).Required();
    type.Field("contentParent", &ModifiableObjectList::contentParent);
    type.Field("emptyNote", &ModifiableObjectList::emptyNote);
}

void ModifiableObjectList::OnStart() {
    ShowEmptyNote();
}

void ModifiableObjectList::ShowEmptyNote() {
    // Pairs whose object reference has become empty are dropped first, or they would keep the note
    // hidden in a list without objects.
    std::erase_if(objectInfoDict, [](const auto& pair) { return !pair.first; });
    if (emptyNote) emptyNote->SetActive(objectInfoDict.empty());
}

void ModifiableObjectList::AddModifiableObject(ModifiableObject& object) {
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->RegisterCreated({object.Owner()});
    CreateObjectListEntry(object);
}

void ModifiableObjectList::CreateObjectListEntry(ModifiableObject& object) {
    const Ref<SceneObject> row = Instantiate(listEntryPrefab, {.parent = contentParent ? contentParent : Owner()});
    row->SetName(object.Owner().Name());
    const Ref<ModifiableObjectListEntry> entry =
        row->GetComponentInChildren<ModifiableObjectListEntry>(Inactive::Include);
    if (!entry) return;
    entry->Init(object);
    objectInfoDict.emplace_back(object, entry);
    ShowEmptyNote();
}

void ModifiableObjectList::RemoveModifiableObject(ModifiableObject& object) {
    // Looks the object up by address. One that was never listed is passed over, and the note is
    // brought up to date either way.
    const auto found =
        std::ranges::find_if(objectInfoDict, [&](const auto& pair) { return pair.first.Get() == &object; });
    if (found != objectInfoDict.end()) {
        if (found->second) found->second->Owner().Destroy();
        objectInfoDict.erase(found);
    }
    ShowEmptyNote();
}

std::vector<Ref<SceneObject>> ModifiableObjectList::FindModifiableObjects(const Scene& scene) {
    std::vector<Ref<SceneObject>> found;
    // Only the roots themselves are checked, so an object that sits deeper in the scene is not
    // returned.
    for (const Ref<SceneObject>& root : scene.Roots())
        if (root->GetComponent<ModifiableObject>()) found.push_back(root);
    return found;
}

void ModifiableObjectListEntry::Describe(Type<ModifiableObjectListEntry>& type) {
    type.Field("background", &ModifiableObjectListEntry::background);
    type.Field("nameObject", &ModifiableObjectListEntry::nameObject);
    type.Field("listObjectToggle", &ModifiableObjectListEntry::listObjectToggle);
    type.Field("visibilityToggle", &ModifiableObjectListEntry::visibilityToggle);
    type.Field("lockToggle", &ModifiableObjectListEntry::lockToggle);
    type.Field("deleteButton", &ModifiableObjectListEntry::deleteButton);
    type.Operation("OnDeleteButton", &ModifiableObjectListEntry::OnDeleteButton);
}

std::string ModifiableObjectListEntry::ShownName(std::string name) {
    // The 7 is the length of "(Clone)". The search starts again from the front after each cut, so
    // "Lamp(Clone)(Clone)" becomes "Lamp(Clone)" and then "Lamp".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    return name;
}

void ModifiableObjectListEntry::Init(ModifiableObject& object) {
    modObject = object;
    // With this link the object can pass its selection events on to SetSelected.
    object.SetListEntry(this);
    if (const Ref<GamemodeManager> modes = GamemodeManager::Instance())
        modes->OnGamemodeChanged.Subscribe(this, &ModifiableObjectListEntry::GamemodeChanged);
    if (listObjectToggle) {
        // Rows under the same parent share its toggle group, so switching one on switches the
        // others off.
        if (const Ref<SceneObject> parent = Owner().Parent())
            listObjectToggle->SetGroup(parent->GetComponent<ui::ToggleGroup>());
        listObjectToggle->OnValueChanged.Subscribe(this, &ModifiableObjectListEntry::OnListSelectionChanged);
    }
    if (lockToggle) lockToggle->OnValueChanged.Subscribe(this, &ModifiableObjectListEntry::OnLockButton);
    if (deleteButton) deleteButton->OnClick.Subscribe(this, &ModifiableObjectListEntry::OnDeleteButton);
    SetName(ShownName(object.Owner().Name()));
    const Ref<Tavorin::Interactable> interactable = object.Interactable();
    // isSelected is still false on a new row, so OnLockButton ignores a change reported from here
    // and nothing is written back to the object.
    SetLockToggle(interactable && interactable->IsInteractable());
    UpdateListButtonInteractability();
}

void ModifiableObjectListEntry::SetName(std::string name) {
    Owner().SetName(name);
    if (nameObject) nameObject->SetText(ui::Literal(std::move(name)));
}

void ModifiableObjectListEntry::SetSelected(bool selected) {
    isSelected = selected;
    UpdateListButtonInteractability();
}

void ModifiableObjectListEntry::SetLockToggle(bool interactable) {
    if (lockToggle) lockToggle->SetIsOn(interactable);
}

void ModifiableObjectListEntry::OnListSelectionChanged(bool on) {
    // A row that goes off because another was chosen must not touch the editor's selection, so
    // only switching on counts.
    if (!on || !modObject) return;
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->Select({modObject->Owner()});
}

void ModifiableObjectListEntry::OnLockButton(bool on) {
    // SetLocked needs the state authority, and that is requested when the object is selected. An
    // unselected row therefore writes nothing.
    if (modObject && isSelected) modObject->SetLocked(on);
}

void ModifiableObjectListEntry::OnDeleteButton() {
    if (const Ref<MediaController> media = MediaController::Instance(); media && modObject)
        media->DestroyModifiableObject(modObject);
}

void ModifiableObjectListEntry::GamemodeChanged(GamemodeManager::Gamemode) {
    // Any change of mode, into edit mode or out of it, puts the row back to unselected. The
    // editor's own selection is not touched here.
    isSelected = false;
    UpdateListButtonInteractability();
}

void ModifiableObjectListEntry::UpdateListButtonInteractability() {
    // Set silently, because the ordinary setter would run OnListSelectionChanged and select the
    // object in the editor once more.
    if (listObjectToggle) listObjectToggle->SetIsOnWithoutNotify(isSelected);
    if (visibilityToggle) visibilityToggle->SetInteractable(isSelected);
    if (lockToggle) lockToggle->SetInteractable(isSelected);
    if (deleteButton) deleteButton->SetInteractable(isSelected);
    if (background) background->SetEnabled(isSelected);
}

void ModifiableObjectListEntry::OnDestroy() {
    if (const Ref<GamemodeManager> modes = GamemodeManager::Instance())
        modes->OnGamemodeChanged.Unsubscribe(this, &ModifiableObjectListEntry::GamemodeChanged);
}

void OrvaneEditmodeObjectLocker::Describe(Type<OrvaneEditmodeObjectLocker>& type) {
    type.Field("toggle", &OrvaneEditmodeObjectLocker::toggle).Required();
}

void OrvaneEditmodeObjectLocker::OnStart() {
    const Ref<HierarchyItem> item = GetComponentInParent<HierarchyItem>();
    if (!item) {
        Log::Error(this, "OrvaneEditmodeObjectLocker has no tree item");
        return;
    }
    if (item->data) workspaceObject = item->data->GetComponentInChildren<::Orvane::WorkspaceObject>(Inactive::Include);
    if (!workspaceObject) {
        // A row for something other than a workspace object has nothing to lock, so its switch is
        // hidden and nothing is subscribed.
        toggle->Owner().SetActive(false);
        return;
    }
    toggle->OnValueChanged.Subscribe(this, &OrvaneEditmodeObjectLocker::OnLockButton);
    Log::Info(workspaceObject.Get(), "{} was found!", workspaceObject->Owner().Name());
    workspaceObject->OnInteractabilityChanged.Subscribe(this, &OrvaneEditmodeObjectLocker::SetState);
    // The stored state is read only once the object is spawned. It is shown silently, or merely
    // displaying the row would start a request for the authority.
    if (workspaceObject->IsSpawned()) toggle->SetIsOnWithoutNotify(workspaceObject->mediumIsInteractable);
}

void OrvaneEditmodeObjectLocker::OnDestroy() {
    // A row goes whenever the hierarchy is rebuilt; the object it showed stays.
    if (workspaceObject)
        workspaceObject->OnInteractabilityChanged.Unsubscribe(this, &OrvaneEditmodeObjectLocker::SetState);
}

void OrvaneEditmodeObjectLocker::SetState(bool value) {
    // After a click the changed value comes back through this event. It equals the switch by then,
    // and the comparison keeps it from starting another request.
    if (toggle->IsOn() != value) toggle->SetIsOn(value);
}

void OrvaneEditmodeObjectLocker::OnLockButton(bool value) {
    StartRoutine(SetLockedStateWithAuthority(value));
}

Routine OrvaneEditmodeObjectLocker::SetLockedStateWithAuthority(bool value) {
    const Ref<NetworkObject> network = workspaceObject ? workspaceObject->NetObject() : nullptr;
    if (!network) co_return;
    network->RequestStateAuthority();
    // The authority arrives some frames after the request, so this checks once per frame and waits
    // for up to 5 seconds of frame time.
    for (float waited = 0; !network->HasStateAuthority() && waited < 5; waited += Time::Delta()) co_await NextFrame();
    // The object may have gone during the wait, so the reference is tested again.
    if (workspaceObject) workspaceObject->mediumIsInteractable = value;
}

}  // namespace Orvane
