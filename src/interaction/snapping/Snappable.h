#pragma once

#include "interaction/grab/Grabbable.h"
#include "interaction/snapping/Identification.h"

namespace engine {
class NetworkObject;
}

namespace Tavorin {

class SnapField;

/// Lets the `Grabbable` on its object go into snap fields.
class Snappable : public Component {
public:
    using SnapFieldInteraction = Event<SnapField&, Snappable&>;

    static void Describe(Type<Snappable>& type);

    Ref<Tavorin::Grabbable> Grabbable() const;
    bool IsInteractable() const { return Grabbable()->IsInteractable(); }
    void SetIsInteractable(bool value) { Grabbable()->SetIsInteractable(value); }
    /// The field that holds it.
    Ref<SnapField> CurrentSnapField() const { return currentSnapField; }
    Ref<SnapField> CurrentTouchedSnapfield() const { return currentTouchedSnapfield; }
    const std::vector<Shared<IdentificationTag>>& GetIdentificationTags() const { return identificationTags; }

    // Called by the field.
    void OnSnapped(SnapField& field);
    void OnSnappedRemote(SnapField& field) { OnSnapped(field); }
    void OnReleasedFromSnapfield(SnapField& field);
    void OnSnapFieldEntered(SnapField& field);
    void OnSnapFieldExited(SnapField& field);
    /// Does nothing on a peer that lacks the authority to move it.
    void UpdatePositionAndRotation(Vec3 position, Quat rotation);

    std::vector<Shared<IdentificationTag>> identificationTags;
    bool useAttachTransform = false;  ///< The grabbable's attach point, not its origin, goes to the field's pose.
    SceneEvent<> OnSnappedEvent, OnReleasedEvent, OnSnapFieldEnteredEvent, OnSnapFieldExitedEvent;
    /// Each is raised after the scene event of the same moment.
    SnapFieldInteraction OnSnappedInteraction, OnReleasedInteraction;
    SnapFieldInteraction OnSnapFieldEnteredInteraction, OnSnapFieldExitedInteraction;
    Delegate<bool()> HasNetworkAuthorityDelegate;  ///< Empty counts as a yes.

protected:
    void OnCreate() override;

private:
    float originalPositioningTime = 0;  ///< Seconds.
    bool originalUseDynamicAttachPoint = false, originalThrowOnDetatch = false;
    Ref<SnapField> currentSnapField, currentTouchedSnapfield;
    mutable Ref<Tavorin::Grabbable> grabbable;
    Ref<NetworkObject> networkObject;
};

}  // namespace Tavorin
