/*
 * Keeps the list of objects that can be edited at run time and the current selection, and reports
 * changes to both through events. An ExposeToEditor component adds itself to the editor on
 * creation and takes itself out on destruction, if an editor is found. Changes by Select and
 * Delete both pass through Select, which keeps each component's `selected` flag in step with the
 * list.
 */
#include "engine/editor/Editor.h"

#include "engine/scene/Search.h"

namespace engine {

void ExposeToEditor::Describe(Type<ExposeToEditor>&) {}

void ExposeToEditor::OnCreate() {
    WatchPose();
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->Add(*this);
}

void ExposeToEditor::OnDestroy() {
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->Remove(*this);
}

void RuntimeEditor::Describe(Type<RuntimeEditor>& type) {
    type.Field("uiScale", &RuntimeEditor::uiScale);
    type.Operation("DeleteSelection", &RuntimeEditor::DeleteSelection);
}

Ref<RuntimeEditor> RuntimeEditor::Find() {
    return FindFirst<RuntimeEditor>(Inactive::Include);
}

void RuntimeEditor::Add(ExposeToEditor& exposed) {
    // Adding twice is harmless and raises no second event, as when RegisterCreated names an object
    // whose component already entered itself in OnCreate.
    if (std::ranges::find(objects, Ref<ExposeToEditor>(exposed)) != objects.end()) return;
    objects.emplace_back(exposed);
    OnObjectsChanged.Raise();
}

void RuntimeEditor::Remove(ExposeToEditor& exposed) {
    // References to objects that are already gone are swept out along with this one.
    std::erase_if(objects, [&](const Ref<ExposeToEditor>& each) { return !each || each == &exposed; });
    if (std::erase_if(selection, [&](const Ref<SceneObject>& each) { return !each || each == &exposed.Owner(); }))
        OnSelectionChanged.Raise();
    OnObjectsChanged.Raise();
}

void RuntimeEditor::RegisterCreated(const std::vector<Ref<SceneObject>>& created) {
    for (const Ref<SceneObject>& object : created)
        if (const Ref<ExposeToEditor> exposed = object ? object->GetComponent<ExposeToEditor>() : nullptr)
            Add(*exposed);
}

bool RuntimeEditor::IsSelected(const SceneObject& object) const {
    return std::ranges::any_of(selection, [&](const Ref<SceneObject>& each) { return each.Get() == &object; });
}

void RuntimeEditor::Select(const std::vector<Ref<SceneObject>>& chosen) {
    std::vector<Ref<SceneObject>> next;
    for (const Ref<SceneObject>& object : chosen)
        if (object && object->GetComponent<ExposeToEditor>() && std::ranges::find(next, object) == next.end())
            next.push_back(object);
    // The new selection is in place before the first event, so listeners that call IsSelected get
    // the new answer.
    const std::vector<Ref<SceneObject>> previous = std::exchange(selection, next);
    for (const Ref<SceneObject>& object : previous) {
        if (!object || IsSelected(*object)) continue;
        const Ref<ExposeToEditor> exposed = object->GetComponent<ExposeToEditor>();
        exposed->selected = false;
        exposed->Unselected.Raise(*exposed);
    }
    for (const Ref<SceneObject>& object : selection) {
        const Ref<ExposeToEditor> exposed = object->GetComponent<ExposeToEditor>();
        // An object that stays selected gets no second event.
        if (std::exchange(exposed->selected, true)) continue;
        exposed->Selected.Raise(*exposed);
    }
    OnSelectionChanged.Raise();
}

void RuntimeEditor::Delete(const std::vector<Ref<SceneObject>>& doomed) {
    // A copy, because `doomed` may be the selection, which changes below.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<Ref<SceneObject>> objectsToDelete = doomed;
    std::vector<Ref<SceneObject>> kept;
    for (const Ref<SceneObject>& object : selection)
        if (std::ranges::find(objectsToDelete, object) == objectsToDelete.end()) kept.push_back(object);
    // Deselecting comes first, while the doomed objects still exist and their components can raise
    // Unselected.
    Select(kept);
    for (const Ref<SceneObject>& object : objectsToDelete) {
        const Ref<ExposeToEditor> exposed = object ? object->GetComponent<ExposeToEditor>() : nullptr;
        if (!exposed) continue;
        // Cleared for each object, so that a takeover counts for one object only. If the flag is
        // set once the event returns, the object is not destroyed here; it is also tested again,
        // since a listener may have destroyed it.
        takenOver = false;
        OnMarkedDestroyed.Raise(*exposed);
        if (!takenOver && object) object->Destroy();
    }
}

void RuntimeEditor::OnLateFrame() {
    // Works on a copy, as a listener may add or remove objects. Clearing the flag first merges
    // several changes into one event.
    for (const Ref<ExposeToEditor>& exposed : std::vector(objects))
        if (exposed && std::exchange(exposed->poseChanged, false)) OnTransformChanged.Raise(*exposed);
}

}  // namespace engine
