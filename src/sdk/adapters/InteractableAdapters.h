#pragma once

#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/Rotatable.h"
#include "sdk/adapters/GrabAuthority.h"
#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sdk/reset/IResettable.h"

// Each sits beside an interactable and makes its state shared.
namespace Quendral::Orvane {

/// Makes authority follow grabbing. The pose itself travels through `OrvaneNetworkTransform`.
class OrvaneNetworkGrabbable : public Component {
public:
    static void Describe(Type<OrvaneNetworkGrabbable>& type);

    Tavorin::Grabbable& grabbable() const { return _grabbable.Of(*this); }

private:
    void OnStart() override;
    void OnBeforeGrab();
    void OnReleased();
    void OnAuthorityChanged();

    Beside<Tavorin::Grabbable> _grabbable;
    Ref<OrvaneNetworkIdentity> identity;
    GrabAuthority authority;
};

class OrvaneNetworkFlipSwitch : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkFlipSwitch>& type);

    Tavorin::FlipSwitch& flipSwitch() const { return _flipSwitch.Of(*this); }
    void NetworkToLocal();
    void SetCurrentStateAsOriginal() override { isFlippedUpOriginal = isFlippedUp; }
    void ResetObject() override;

    bool isFlippedUp = false;

private:
    void Validate() override { isFlippedUpOriginal = isFlippedUp = flipSwitch().IsUp(); }
    void OnCreate() override;
    void FlipUp();
    void FlipDown();

    Beside<Tavorin::FlipSwitch> _flipSwitch;
    bool isFlippedUpOriginal = false;
};

class OrvaneNetworkPressable : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkPressable>& type);

    Tavorin::Pressable& pressable() const { return _pressable.Of(*this); }
    void NetworkToLocal(bool newValue);
    void SetCurrentStateAsOriginal() override { originalLocked = pressable().ButtonIsLockedOnPressedState(); }
    void ResetObject() override;

private:
    void OnCreate() override;
    void LocalToNetwork() { SendWithAuthority(); }

    Beside<Tavorin::Pressable> _pressable;
    bool originalLocked = false;
};

/// Holds the authority while it is being turned, and gives it back a frame later.
class OrvaneNetworkRotatable : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkRotatable>& type);

    Tavorin::Rotatable& rotatable() const { return _rotatable.Of(*this); }
    void SetCurrentStateAsOriginal() override { originalTotalTurnAngle = rotatable().TotalTurnedAngle(); }
    void ResetObject() override { rotatable().SetTotalturnangle(originalTotalTurnAngle); }

    float lerpSpeed = 30;          ///< The share of the way to the received angle covered per second.
    float lerpThreshold = 0.001f;  ///< Degrees. Within it the handle is left where it is.
    /// Asks for authority when something other than a hand turns it here.
    bool AutoRequestAuthorityWhenChangedLocally = false;
    float targetTotalTurnAngle = 0;  ///< Degrees.

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnBeforeGrab();
    void OnReleased();
    void Follow();

    Beside<Tavorin::Rotatable> _rotatable;
    SharedHold hold;                                              ///< Kept while a hand turns it.
    float originalTotalTurnAngle = 0, lastSetTotalTurnAngle = 0;  ///< Degrees.
    double lastMoveTime = 0;                                      ///< Seconds of game time.
};

/// The peer that pulled last keeps the authority.
class OrvaneNetworkKinematicPullable : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkKinematicPullable>& type);

    Tavorin::KinematicPullable& kinematicPullable() const { return _kinematicPullable.Of(*this); }
    void SyncValue();
    void SetCurrentStateAsOriginal() override { originalDistance = kinematicPullable().distance(); }
    void ResetObject() override { kinematicPullable().SetDistance(originalDistance); }

    float lerpSpeed = 30;          ///< The share of the way to the received distance covered per second.
    float lerpThreshold = 0.001f;  ///< In the parent's units, like the distance.
    float targetDistance = 0;      ///< In the parent's units.

private:
    void OnCreate() override;
    void OnLateFrame() override { SyncValue(); }
    void OnBeforeGrab();
    float NextDistance() const;

    Beside<Tavorin::KinematicPullable> _kinematicPullable;
    float originalDistance = 0, lastSetDistance = 0;  ///< In the parent's units.
};

}  // namespace Quendral::Orvane
