#pragma once

#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sdk/reset/IResettable.h"

namespace Quendral::Orvane {

/// Lets only the peer with the object's authority snap and move it. That peer keeps the authority while it sits in a
/// field.
class OrvaneNetworkSnappable : public Component, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkSnappable>& type);

    Tavorin::Snappable& snappable() const { return _snappable.Of(*this); }
    OrvaneNetworkIdentity& identity() const { return _identity.Of(*this); }
    bool HasAuthority() const { return identity().HasAuthority(); }
    void SetCurrentStateAsOriginal() override { originalSnapField = snappable().CurrentSnapField(); }
    void ResetObject() override;

private:
    void Validate() override;
    void OnCreate() override;
    void OnStart() override;
    void OnSnappedInteraction() { identity().SetKeepAuthority(true); }

    Beside<Tavorin::Snappable> _snappable;
    Beside<OrvaneNetworkIdentity> _identity;
    Ref<Tavorin::SnapField> originalSnapField;
};

/// Shares which object a snap field holds.
class OrvaneNetworkSnapfield : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkSnapfield>& type);

    Tavorin::SnapField& snapField() const { return _snapField.Of(*this); }
    /// The field's acceptance hook.
    bool HasAuthority(Tavorin::Snappable& snappable) const;
    /// Makes the field hold the object of `snappedObjectID`.
    void NetworkToLocal();
    void SetCurrentStateAsOriginal() override;
    void ResetObject() override;

    std::uint32_t snappedObjectID = 0;  ///< 0 while the field is empty.

private:
    void OnCreate() override;
    void OnStart() override;
    void ItemPlaced();
    void ItemRemoved();
    Task<> LocalToNetwork();

    Beside<Tavorin::SnapField> _snapField;
    Ref<OrvaneNetworkSnappable> networkSnappable, originalSnappable;
    bool originalIsLocked = false, isApplyingRecord = false;
};

}  // namespace Quendral::Orvane
