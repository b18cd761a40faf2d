/*
 * Connects an object in the workspace to the editor, the network and the object list. On start it
 * finds the editor and the list, subscribes to mode, selection, transform and deletion events, and
 * then adds itself to the list, which makes its row. Selecting it requests the state authority,
 * and losing that authority clears the editor's selection again. A deletion, from whichever side
 * it is asked for, goes through the media controller. The rest fits the box collider to loaded
 * content or to the renderers, and shows or hides those renderers.
 */
#include "workspace/editmode/ModifiableObject.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Search.h"
#include "workspace/editmode/ObjectList.h"
#include "workspace/media/MediaController.h"
#include "workspace/objects/Deletable.h"

namespace Orvane {

using Quendral::Orvane::MediaController;

void ModifiableObject::Describe(Type<ModifiableObject>& type) {
    type.Field("modList", &ModifiableObject::modList);
    type.Operation("SetLocked", &ModifiableObject::SetLocked);
    type.Operation("RecalculateCollider", &ModifiableObject::RecalculateCollider);
}

void ModifiableObject::OnStart() {
    Log::Info(this, "Exposed to the editor: {}", Exposure() ? "True" : "False");
    editor = RuntimeEditor::Find();
    // A list that is already assigned is kept. The search includes inactive objects, so a closed
    // panel is found too.
    if (!modList) modList = FindFirst<ModifiableObjectList>(Inactive::Include);
    if (const Ref<GamemodeManager> modes = GamemodeManager::Instance()) {
        modes->OnGamemodeChanged.Subscribe(this, &ModifiableObject::ToggleState);
        // Applies the mode already in force, so isModifiable does not have to wait for the next
        // change of mode.
        ToggleState(modes->gameMode);
    }
    if (const Ref<ExposeToEditor> exposure = Exposure()) {
        exposure->Selected.Subscribe(this, &ModifiableObject::OnSelected);
        exposure->Unselected.Subscribe(this, &ModifiableObject::OnUnselected);
    }
    if (editor) {
        editor->OnTransformChanged.Subscribe(this, &ModifiableObject::OnTransformChanged);
        editor->OnMarkedDestroyed.Subscribe(
            this, static_cast<void (ModifiableObject::*)(ExposeToEditor&)>(&ModifiableObject::OnForwardDelete));
    }
    if (const Ref<Deletable> deletable = GetComponent<Deletable>())
        deletable->OnForwardDelete.Subscribe(
            this, static_cast<void (ModifiableObject::*)()>(&ModifiableObject::OnForwardDelete));
    // The list creates the row during this call, and the row hands itself back through
    // SetListEntry. Until then listEntry is empty, which is why the selection handlers test it.
    if (modList) modList->AddModifiableObject(*this);
}

void ModifiableObject::OnDestroy() {
    if (modList) modList->RemoveModifiableObject(*this);
}

void ModifiableObject::ToggleState(GamemodeManager::Gamemode mode) {
    isModifiable = mode == GamemodeManager::Gamemode::Edit;
}

void ModifiableObject::OnSelected(ExposeToEditor&) {
    if (const Ref<NetworkObject> network = GetComponentInParent<NetworkObject>()) network->RequestStateAuthority();
    if (listEntry) listEntry->SetSelected(true);
}

void ModifiableObject::OnUnselected(ExposeToEditor&) {
    // The selection can also end while the network object is not spawned. The release is then left
    // out, and only the row is updated.
    if (const Ref<NetworkObject> network = GetComponentInParent<NetworkObject>(); network && network->IsSpawned())
        network->ReleaseStateAuthority();
    if (listEntry) listEntry->SetSelected(false);
}

void ModifiableObject::StateAuthorityChanged() {
    const Ref<NetworkObject> network = GetComponentInParent<NetworkObject>();
    // The call comes for any change of authority, so a peer that holds it now has nothing to
    // clear.
    if (network && network->HasStateAuthority()) return;
    Log::Info(this, "StateAuthority lost, clear selection.");
    OnStateAuthorityLost.Raise();
    // Select({}) empties the whole selection, so it runs only if this object is part of it. A
    // selection of other objects stays.
    if (editor && editor->IsSelected(Owner())) editor->Select({});
}

void ModifiableObject::OnTransformChanged(ExposeToEditor& exposure) {
    const Ref<::Orvane::WorkspaceObject> workspaceObject = WorkspaceObject();
    // The editor raises this for whichever object was moved, so other owners are filtered out. The
    // scale is written only on a spawned object, and only by the peer with the authority.
    if (&exposure.Owner() != &Owner() || !workspaceObject || !workspaceObject->IsSpawned()) return;
    if (workspaceObject->HasStateAuthority()) workspaceObject->mediaObjectScale = Owner().LocalScale();
}

void ModifiableObject::InteractabilityChanged(bool state) {
    const Ref<Tavorin::Interactable> interactable = Interactable();
    if (!interactable) return;
    Log::Info(this, "Setting interactable state to: {} for {}", state ? "True" : "False", Owner().Name());
    interactable->SetIsInteractable(state);
}

void ModifiableObject::SetLocked(bool state) {
    if (const Ref<::Orvane::WorkspaceObject> workspaceObject = WorkspaceObject())
        workspaceObject->mediumIsInteractable = state;
}

void ModifiableObject::OnForwardDelete() {
    if (const Ref<MediaController> media = MediaController::Instance()) media->DestroyModifiableObject(this);
}

void ModifiableObject::OnForwardDelete(ExposeToEditor& exposure) {
    if (&exposure.Owner() != &Owner()) return;
    // The object goes through the media controller, which despawns it for everyone.
    if (editor) editor->TakeOver();
    OnForwardDelete();
}

void ModifiableObject::AddBoxCollider() {
    const Ref<BoxCollider> box = Owner().AddComponent<BoxCollider>();
    const Ref<::Orvane::WorkspaceObject> workspaceObject = WorkspaceObject();
    // Only a spawned GLB gets a fitted box. Other media keep the collider just as AddComponent
    // made it.
    if (!workspaceObject || !workspaceObject->IsSpawned() || workspaceObject->mediaObjectType != MediaType::glb) return;
    const Bounds bounds = MediaController::CalculateLocalBounds(Owner());
    const float scale = Owner().LocalScale().x;
    box->SetCenter(Owner().InverseTransformPoint(bounds.center));
    // Extents are half sizes, hence the doubling. The collider's size is multiplied by the
    // object's scale, so that is divided out first: extents of 1 at scale 2 give a size of 1. A
    // scale of 0 counts as 1 to avoid a division by zero.
    box->SetSize(bounds.extents * 2 / (scale != 0 ? scale : 1));
}

void ModifiableObject::ToggleView(std::optional<bool> isVisible) {
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(Inactive::Include))
        renderer->SetEnabled(isVisible ? *isVisible : !renderer->Enabled());
}

void ModifiableObject::RecalculateCollider() {
    const auto renderers = MediaController::GetRenderers(Owner());
    // There is nothing to combine with fewer than two renderers, and the box stays as it is.
    if (renderers.size() < 2) return;
    Bounds combined = renderers.front()->WorldBounds();
    for (size_t i = 1; i < renderers.size(); ++i) {
        const Bounds more = renderers[i]->WorldBounds();
        // Grows the box to the outermost corners of both: 0 to 1 and 3 to 4 along x become 0 to 4,
        // gap included.
        combined = Bounds::Between(Min(combined.Min(), more.Min()), Max(combined.Max(), more.Max()));
    }
    if (const Ref<BoxCollider> box = GetComponent<BoxCollider>()) {
        box->SetCenter(Owner().InverseTransformPoint(combined.center));
        box->SetSize(combined.extents * 2);
    }
}

}  // namespace Orvane
