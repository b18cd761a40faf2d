#pragma once

#include "interaction/Interactable.h"
#include "workspace/objects/Collaborators.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {

/// A workspace object that users can lock, edit and delete.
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

    Event<> OnStateAuthorityLost;
    /// The medium has loaded. With the object's stored name.
    Event<const std::string&> OnContentLoaded;
    /// This peer is about to despawn it.
    Event<> OnDeleting;

private:
    void OnStart() override;
};

}  // namespace Orvane
