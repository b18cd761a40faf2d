#pragma once

#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/net/NetworkComponent.h"
#include "workspace/Prelude.h"

namespace Orvane {

class OrvaneColorProperty;

/// The identity and look of something placed in a workspace, equal on all peers. Whoever spawns one writes these
/// values before the spawned callbacks; `MediaController` does that from a record.
class WorkspaceObject : public NetworkComponent {
public:
    using WorkspaceObjectType = ::Orvane::WorkspaceObjectType;

    static void Describe(Type<WorkspaceObject>& type);

    /// As it is now. These throw while it is not spawned.
    WorkspaceObjectProperties GetProperties() const;
    std::string GetWorkspaceObjectName() const;
    static DrawProperties GetDrawProperties(const WorkspaceObject& workspaceObject);
    static StickyNoteProperties GetStickyNoteProperties(const WorkspaceObject& workspaceObject);

    /// These three do nothing while it is not spawned.
    void SetColor(Color value);
    void OnColorPropertyAdded(const OrvaneColorProperty& colorProperty);
    void OnColorPropertyRemoved();
    /// Shows the networked colour, once the medium has loaded.
    void DisplayColorChanges();

    Networked<bool> isPersisted;  ///< It was restored from the snapshot or saved to it.
    Networked<FixedText<32>> workspaceObjectName;
    Networked<std::uint32_t> workspaceObjectId;  ///< From `WorkspaceController::GetNewUniqueId`.
    Networked<FixedText<32>> mediaObjectId;
    Networked<MediaType> mediaObjectType;
    Networked<Quantised<Vec3, Thousandths::Decimal>> mediaObjectScale{Vec3::one};
    Networked<Color> color;
    Networked<bool> hasColorProperty;
    Networked<bool> mediumIsInteractable;                ///< False means locked.
    Networked<WorkspaceObjectType> workspaceObjectType;  ///< Set in the template.

    Ref<SceneObject> loadingIndicator;  ///< Shown until the medium has loaded, and then destroyed.
    Event<bool> OnInteractabilityChanged;

private:
    void OnSpawned() override;
    void OnDespawned() override;
    void OnStateAuthorityChanged() override;

    void WorkspaceObjectNameChanged();
    void WorkspaceObjectIdChanged();
    void MediaObjectIdChanged();
    void MediumTypeChanged();
    void ColorChanged();
    void HasColorPropertyChanged();
    void InteractabilityChanged();
    void WorkspaceObjectTypeChanged();

    void ApplyScale();
    void Register();
    void OnMediumLoaded();
    Routine ColorDisplayRoutine();

    bool isSpawned = false;
    RoutineHandle colorDisplay;
};

}  // namespace Orvane
