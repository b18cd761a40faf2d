#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class RuntimeEditor;

/// Lets the run-time editor show, select, move and delete its object.
class ExposeToEditor : public Component {
public:
    static void Describe(Type<ExposeToEditor>& type);

    bool IsSelected() const { return selected; }

    Event<ExposeToEditor&> Selected, Unselected;

private:
    friend class RuntimeEditor;

    void OnCreate() override;
    void OnDestroy() override;
    void OnPoseChanged() override { poseChanged = true; }

    bool selected = false, poseChanged = false;
};

/// The run-time editor of a scene: the objects it shows, what is selected, and what became of them. Windows, handles
/// and the inspector listen to it. One per scene; `Find` gives it.
class RuntimeEditor : public Component {
public:
    static void Describe(Type<RuntimeEditor>& type);
    static Ref<RuntimeEditor> Find();

    /// In the order in which they were registered.
    const std::vector<Ref<ExposeToEditor>>& Objects() const { return objects; }
    const std::vector<Ref<SceneObject>>& Selection() const { return selection; }
    /// Replaces the selection; an empty list clears it. Objects that are not exposed are left out.
    void Select(const std::vector<Ref<SceneObject>>& objects);
    bool IsSelected(const SceneObject& object) const;
    /// Shows objects that were made at run time, without selecting them.
    void RegisterCreated(const std::vector<Ref<SceneObject>>& created);
    /// Raises `OnMarkedDestroyed` for each, leaves them out of the selection, and destroys those that nobody took
    /// over: a listener that deletes the object itself calls `TakeOver` first.
    void Delete(const std::vector<Ref<SceneObject>>& doomed);
    void TakeOver() { takenOver = true; }
    /// Deletes the selection.
    void DeleteSelection() { Delete(selection); }

    float uiScale = 1;  ///< Of the editor's windows.

    Event<> OnSelectionChanged, OnObjectsChanged;
    /// A shown object was moved, turned or scaled, by the handles or otherwise; once a frame at most.
    Event<ExposeToEditor&> OnTransformChanged;
    Event<ExposeToEditor&> OnMarkedDestroyed;

private:
    friend class ExposeToEditor;

    void OnLateFrame() override;
    void Add(ExposeToEditor& exposed);
    void Remove(ExposeToEditor& exposed);

    std::vector<Ref<ExposeToEditor>> objects;
    std::vector<Ref<SceneObject>> selection;
    bool takenOver = false;
};

}  // namespace engine
