#pragma once

#include "scenarios/electrical/Prelude.h"

namespace Tavorin {
class SnapField;
}

namespace Electrical {

class OrvanePortHelper;
class ScrewBehaviour;
class SnapField_Wire;
class WireController;

/// A terminal without a screw: a wire end is fixed as soon as it sits in the field.
class WirePlacementPoint : public Component {
public:
    static void Describe(Type<WirePlacementPoint>& type);

    /// Raise `OnWireFixedChanged` every time, also when nothing changed.
    virtual void SetWireIsFixed();
    virtual void SetWireIsNotFixed();

    bool IsWireFixed() const { return isWireFixed; }

    Ref<SnapField_Wire> wireSnapfield;
    Event<> OnWireFixedChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

    bool isWireFixed = false;
};

/// A screw terminal: the end is fixed once it sits in the field and the screw is tight. While an end waits for its
/// screw, the screw is enabled and glows.
class WireScrewedPoint : public WirePlacementPoint {
public:
    static void Describe(Type<WireScrewedPoint>& type);

    /// These raise `OnWireFixedChanged` only on a real change.
    void SetWireIsFixed() override;
    void SetWireIsNotFixed() override;
    void ManageFixedWireBool();
    void RegisterWireScrewedPoint();
    void UnRegisterWireScrewedPoint();

    Ref<ScrewBehaviour> screw;
    SceneEvent<> OnCablePlacedInTwoCableScrew;
    Ref<Electrical::OrvanePortHelper> OrvanePortHelper;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    bool IsVRMode() const;
    bool HasPartner() const;
    void MarkScrew(bool marked) const;
    /// The wire of the held end, if any.
    Ref<WireController> HeldWire() const;
};

/// Swaps a loose wire for a neatly laid model once it is fixed at its point, or at both points.
class PlacedWire : public Component {
public:
    static void Describe(Type<PlacedWire>& type);

    void CheckWirePlacement();

    Ref<WirePlacementPoint> wirePointA, wirePointB;
    Ref<SceneObject> placedWireGO;
    bool isWirePlaced = false;
    SceneEvent<> OnWirePlaced, OnWireRemoved;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
};

/// Reports when the one wire end that belongs to a terminal is screwed in there, and when it is loosened.
class CorrectCableChecker : public Component {
public:
    static void Describe(Type<CorrectCableChecker>& type);

    void CheckCables();
    bool CorrectObjectPlaced() const { return correctObjectPlaced; }

    Ref<Tavorin::SnapField> snapField;
    Ref<ScrewBehaviour> screwBehaviour;
    Ref<SceneObject> correctObject;
    SceneEvent<> correctCablePlaced, correctCableRemoved;

private:
    void OnEnable() override;
    void OnDisable() override;

    bool correctObjectPlaced = false;
};

/// When both ends of one wire are screwed into its two terminals, replaces the wire with a laid model.
class SameCableChecker : public Component {
public:
    static void Describe(Type<SameCableChecker>& type);

    void CheckCables();

    Ref<Tavorin::SnapField> snapField_1, snapField_2;
    Ref<ScrewBehaviour> screwBehaviour_1, screwBehaviour_2;
    Ref<SceneObject> cableMesh;
    SceneEvent<> sameCablePlaced;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Electrical
