#pragma once

#include "interaction/snapping/Snappable.h"

namespace Tavorin {

/// A trigger volume that takes a fitting `Snappable`, eases it to its own pose and holds it until it is grabbed again.
class SnapField : public Component {
public:
    static void Describe(Type<SnapField>& type);

    /// Whether it fits and is free. The lock and the clearance wait play no part.
    virtual bool IsValidItem(Snappable& otherSnappable);
    /// Snaps `touchingSnappable`, if there is one.
    virtual void SnapObject();
    /// Snaps it, fitting or not, in place of what the field holds. It leaves any other field.
    virtual void SnapObjectRemote(Snappable& snappable);
    /// The same, but an occupied field refuses with an error line.
    virtual void ExtSnapObject(Snappable& snappable);
    /// New contacts are then ignored until the object has been clear of the field for 0.1 s.
    virtual void ReleaseObject();
    virtual void ExtReleaseObject();
    virtual void FinalPositionReached();
    /// Releases the object and throws it off along its own down axis.
    void YEET();

    /// A locked field takes nothing, and what it holds cannot be touched.
    bool IsLocked() const { return isLocked; }
    void SetIsLocked(bool value);
    /// Showing is refused while an object is snapped, unless forced.
    void ShowHolo(bool value, bool force = false);
    float AttachEaseInTime() const { return attachEaseInTime; }
    bool IsItemInPlace() const { return isItemInPlace; }
    bool isWaitingForClearance() const { return waitsForClearance; }

    LayerMask layerMask;            ///< By default the interactable layers.
    bool snapOnContact = true;      ///< Otherwise only when the object is let go inside.
    float attachEaseInTime = 0.3f;  ///< Seconds.
    std::vector<Ref<SceneObject>> itemsThatFit;
    std::vector<Shared<IdentificationTag>> idsThatFit;
    Ref<Snappable> touchingSnappable, snappedObject;
    Ref<SceneObject> HoloObject;
    bool showHoloWhenUnlocked = false;
    bool lockOnSnap = false;
    SceneEvent<> OnSnapFieldEnterEvent, OnSnapFieldExitEvent, OnItemPlaced, OnItemRemoved, OnItemPositioned;
    Delegate<bool(Snappable&)> IsValidItemNetworkDelegate;  ///< Empty accepts whatever fits.

protected:
    void OnCreate() override;
    void OnEnable() override { waitsForClearance = false; }
    void OnStart() override { SetIsLocked(isLocked); }
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Ref<Snappable> SnappableOf(const Collider& collider) const;
    void TakeAsTouching(Snappable& snappable);
    void ClearTouchingSnappable();
    void SnapWhenLetGo(bool snap);
    void SnapFromAfar(Snappable& snappable);
    void RestartClearance();
    Routine SnapfieldExitCooldownRoutine();
    void EndTouch();

    bool isItemInPlace = false, waitsForClearance = false, isLocked = false;
    int framesSinceLastSnappableCollision = 0;
};

}  // namespace Tavorin
