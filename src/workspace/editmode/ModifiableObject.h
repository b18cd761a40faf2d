#pragma once

#include "engine/editor/Editor.h"
#include "interaction/Interactable.h"
#include "shell/modes/GamemodeManager.h"
#include "workspace/objects/Collaborators.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {

class ModifiableObjectList;
class ModifiableObjectListEntry;

/// A workspace object that users can lock, edit and delete. Selecting it in the editor takes its state authority.
class ModifiableObject : public Component, public IModifiable {
public:
    static void Describe(Type<ModifiableObject>& type);

    Ref<::Orvane::WorkspaceObject> WorkspaceObject() const { return GetComponent<::Orvane::WorkspaceObject>(); }
    Ref<Tavorin::Interactable> Interactable() const { return GetComponent<Tavorin::Interactable>(); }

    void StateAuthorityChanged() override;
    void InteractabilityChanged(bool state) override;
    /// `state` is the interactability, so false locks. Needs the state authority.
    void SetLocked(bool state);
    void OnForwardDelete();
    /// Around the medium that has just loaded.
    void AddBoxCollider();
    void ContentLoaded(const std::string& name) override {
        AddBoxCollider();
        OnContentLoaded.Raise(name);
    }

    void ToggleState(GamemodeManager::Gamemode mode);
    void OnSelected(ExposeToEditor& exposure);
    void OnUnselected(ExposeToEditor& exposure);
    void OnTransformChanged(ExposeToEditor& exposure);
    void OnForwardDelete(ExposeToEditor& exposure);
    void SetListEntry(Ref<ModifiableObjectListEntry> entry) { listEntry = entry; }
    Ref<ModifiableObjectListEntry> ListEntry() const { return listEntry; }
    void ToggleInteractability(bool state) { isModifiable = state; }
    /// Shows or hides every renderer below it; without a value each one flips.
    void ToggleView(std::optional<bool> isVisible);
    void RecalculateCollider();

    bool isModifiable = false;  ///< True while the game mode is `Edit`.
    Ref<ModifiableObjectList> modList;
    Event<> OnStateAuthorityLost;
    /// The medium has loaded. With the object's stored name.
    Event<const std::string&> OnContentLoaded;
    /// This peer is about to despawn it.
    Event<> OnDeleting;

private:
    void OnStart() override;
    void OnDestroy() override;
    Ref<ExposeToEditor> Exposure() const { return GetComponent<ExposeToEditor>(); }

    Ref<ModifiableObjectListEntry> listEntry;
    Ref<RuntimeEditor> editor;
};

}  // namespace Orvane
