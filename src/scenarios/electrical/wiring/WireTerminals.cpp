/*
 * Works out when a wire counts as firmly held in a terminal, and what the scene does about it.
 * Placement points turn snap-field and screw events into a fixed flag and raise
 * `OnWireFixedChanged`; `PlacedWire` listens to one or two of them and swaps the loose wire for a
 * laid one, and back. The two checkers further down bypass that flag and read snap fields and
 * screws directly. Subscriptions live from OnEnable to OnDisable, and the checking handlers reread
 * the current state, so they do not depend on which event called them.
 */
#include "scenarios/electrical/wiring/WireTerminals.h"

#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/Wire.h"

namespace Electrical {

void WirePlacementPoint::Describe(Type<WirePlacementPoint>& type) {
    type.Field("wireSnapfield", &WirePlacementPoint::wireSnapfield).Required();
    type.Operation("SetWireIsFixed", &WirePlacementPoint::SetWireIsFixed);
    type.Operation("SetWireIsNotFixed", &WirePlacementPoint::SetWireIsNotFixed);
}

// Unsubscribing first keeps a repeated enable from leaving two subscriptions, which would raise
// `OnWireFixedChanged` twice for one placement. At a plain point occupancy alone decides: an end
// in the field is fixed, with no screw involved.
void WirePlacementPoint::OnEnable() {
    if (!wireSnapfield) return;
    wireSnapfield->OnItemPlaced.UnsubscribeAll(this);
    wireSnapfield->OnItemRemoved.UnsubscribeAll(this);
    wireSnapfield->OnItemPlaced.Subscribe(this, &WirePlacementPoint::SetWireIsFixed);
    wireSnapfield->OnItemRemoved.Subscribe(this, &WirePlacementPoint::SetWireIsNotFixed);
}

void WirePlacementPoint::OnDisable() {
    if (!wireSnapfield) return;
    wireSnapfield->OnItemPlaced.UnsubscribeAll(this);
    wireSnapfield->OnItemRemoved.UnsubscribeAll(this);
}

void WirePlacementPoint::SetWireIsFixed() {
    isWireFixed = true;
    OnWireFixedChanged.Raise();
}

void WirePlacementPoint::SetWireIsNotFixed() {
    isWireFixed = false;
    OnWireFixedChanged.Raise();
}

void WireScrewedPoint::Describe(Type<WireScrewedPoint>& type) {
    type.Base<WirePlacementPoint>();
    type.Field("screw", &WireScrewedPoint::screw).Required();
    type.Field("OnCablePlacedInTwoCableScrew", &WireScrewedPoint::OnCablePlacedInTwoCableScrew);
    type.Field("OrvanePortHelper", &WireScrewedPoint::OrvanePortHelper);
    type.Operation("ManageFixedWireBool", &WireScrewedPoint::ManageFixedWireBool);
}

// The search covers inactive objects too. If it finds no helper, `IsVRMode` answers false and the
// terminal follows its desktop rules.
void WireScrewedPoint::OnCreate() {
    FindIfUnset(OrvanePortHelper, LookIn::Scenes, Inactive::Include);
}

// Takes the place of the base subscriptions and does not call the base version. Placing an end
// here registers the terminal with the wire and readies the screw; the base handler would declare
// the wire fixed before anything was tightened. All three screw events share one handler, which
// reads the screw's state afresh.
void WireScrewedPoint::OnEnable() {
    if (screw) {
        for (SceneEvent<>* event :
             {&screw->OnTightlyScrewed, &screw->OnLooselyScrewed, &screw->OnScrewIsActiveChanged}) {
            event->UnsubscribeAll(this);
            event->Subscribe(this, &WireScrewedPoint::ManageFixedWireBool);
        }
    }
    if (wireSnapfield) {
        wireSnapfield->OnItemPlaced.UnsubscribeAll(this);
        wireSnapfield->OnItemRemoved.UnsubscribeAll(this);
        wireSnapfield->OnItemPlaced.Subscribe(this, &WireScrewedPoint::RegisterWireScrewedPoint);
        wireSnapfield->OnItemRemoved.Subscribe(this, &WireScrewedPoint::UnRegisterWireScrewedPoint);
    }
}

void WireScrewedPoint::OnDisable() {
    if (screw) {
        for (SceneEvent<>* event :
             {&screw->OnTightlyScrewed, &screw->OnLooselyScrewed, &screw->OnScrewIsActiveChanged}) {
            event->UnsubscribeAll(this);
        }
    }
    // The base version drops this object's subscriptions to the snap field, whichever handlers
    // they were made with.
    WirePlacementPoint::OnDisable();
}

void WireScrewedPoint::OnStart() {
    isWireFixed = false;
    // Gives the field its way back to this terminal, so code that starts from a field can reach
    // the screw point.
    if (wireSnapfield) wireSnapfield->point = this;
}

bool WireScrewedPoint::IsVRMode() const {
    return OrvanePortHelper && OrvanePortHelper->IsVRModeActive();
}

// True for a two-wire terminal, where a second field sits under the same screw. Callers use it to
// avoid treating the shared screw as belonging to this field alone.
bool WireScrewedPoint::HasPartner() const {
    return wireSnapfield && wireSnapfield->sameScrewSnapField;
}

void WireScrewedPoint::MarkScrew(bool marked) const {
    const auto highlight = screw ? screw->GetComponent<Tavorin::HighlightController>() : nullptr;
    if (!highlight) return;
    if (marked) {
        highlight->MarkObject();
    } else {
        highlight->UnmarkObject();
    }
}

// Looks through inactive parents because `PlacedWire` deactivates the wire while the laid one is
// shown; the held end must still lead to its wire then. Null when the field is empty or the held
// object belongs to no wire.
Ref<WireController> WireScrewedPoint::HeldWire() const {
    if (!wireSnapfield || !wireSnapfield->snappedObject) return nullptr;
    return wireSnapfield->snappedObject->GetComponentInParent<WireController>(Inactive::Include);
}

// Derives lock and fixed state from screw and field. For a control-box field outside VR the screw
// is ignored and occupancy decides. Otherwise an enabled, loose screw means unlocked and not
// fixed, while a tight or disabled one locks the field. Example: an end sits in an ordinary
// terminal; tightening locks the field and sets the flag, loosening undoes both.
void WireScrewedPoint::ManageFixedWireBool() {
    if (!wireSnapfield || !screw) return;
    const bool vr = IsVRMode();
    const Ref<Tavorin::Snappable> held = wireSnapfield->snappedObject;
    if (!wireSnapfield->isBedienkastenWireSnapfield || vr) {
        Log::Info(this, "ManageFixedWireBool: {}", Name());
        if (!screw->IsTightlyScrewed() && screw->IsScrewEnabled()) {
            // Outside VR a held end stays non-interactable even under a loose screw; in VR it can
            // be grabbed again.
            if (held) held->SetIsInteractable(vr);
            wireSnapfield->SetIsLocked(false);
            Log::Info(this, "WireScrewedPoint: ManageFixedWireBool: Wire is not fixed");
            SetWireIsNotFixed();
        } else {
            // A tight screw blocks an empty terminal too.
            if (held) held->SetIsInteractable(false);
            wireSnapfield->SetIsLocked(true);
            // With no end in place the field is locked but the flag keeps its value and no event
            // goes out, since there is no wire to call fixed.
            if (!wireSnapfield->IsItemInPlace()) return;
            Log::Info(this, "WireScrewedPoint: ManageFixedWireBool: Wire is fixed");
            SetWireIsFixed();
        }
    } else if (wireSnapfield->IsItemInPlace()) {
        Log::Info(this, "WireScrewedPoint: ManageFixedWireBool: Wire is fixed");
        SetWireIsFixed();
    } else {
        Log::Info(this, "WireScrewedPoint: ManageFixedWireBool: Wire is not fixed");
        SetWireIsNotFixed();
    }
}

// Raises the event on a real change only, so repeated screw events do not make listeners check
// again. The highlight is cleared outside that test, because the screw may be marked even when the
// flag was already true.
void WireScrewedPoint::SetWireIsFixed() {
    if (!isWireFixed) {
        Log::Info(this, "Setting isWireFixed to True on {}", Name());
        isWireFixed = true;
        OnWireFixedChanged.Raise();
    }
    if (wireSnapfield && wireSnapfield->snappedObject) MarkScrew(false);
}

void WireScrewedPoint::SetWireIsNotFixed() {
    if (isWireFixed) {
        Log::Info(this, "Setting isWireFixed to False on {}", Name());
        isWireFixed = false;
        OnWireFixedChanged.Raise();
    }
    // The screw glows while it still has to be tightened.
    if (wireSnapfield && wireSnapfield->snappedObject && (IsVRMode() || !HasPartner())) MarkScrew(true);
}

// Runs when an end snaps in. Registration has to come before the loop, so that the wire's list
// already includes this terminal when its two-wire terminals are notified.
void WireScrewedPoint::RegisterWireScrewedPoint() {
    if (screw) screw->SetEnabled(true);
    if (const Ref<WireController> wire = HeldWire()) {
        wire->RegisterWireScrewedPoint(*this);
        // A copy, not a reference: a handler that registers or unregisters a terminal would
        // otherwise change the vector during the loop.
        const auto points = wire->ConnectedWireScrewedPoints();
        for (const Ref<WireScrewedPoint>& each : points) {
            if (each && each->HasPartner()) each->OnCablePlacedInTwoCableScrew.Raise();
        }
    }
    if (IsVRMode() || !HasPartner()) MarkScrew(true);
}

// The screw is normally switched off and unmarked. The exception is a two-wire terminal in VR
// whose field still reports an object: its screw stays enabled, and its mark goes only if the
// partner field is empty, because the partner's end may still need tightening.
void WireScrewedPoint::UnRegisterWireScrewedPoint() {
    Log::Info(this, "Unregistering CableScrewedPoint");
    const Ref<WireController> wire = HeldWire();
    const bool holds = wireSnapfield && wireSnapfield->snappedObject;
    if (!IsVRMode() || !HasPartner() || !holds) {
        if (wire) wire->UnregisterWireScrewedPoint(*this);
        MarkScrew(false);
        if (screw) screw->SetEnabled(false);
    } else {
        if (wire) wire->UnregisterWireScrewedPoint(*this);
        if (!wireSnapfield->sameScrewSnapField->snappedObject) MarkScrew(false);
    }
    // An end taken out of a fixed terminal (its wire removed or destroyed) leaves the terminal free.
    if (isWireFixed) SetWireIsNotFixed();
}

void PlacedWire::Describe(Type<PlacedWire>& type) {
    type.Field("wirePointA", &PlacedWire::wirePointA).Required();
    type.Field("wirePointB", &PlacedWire::wirePointB);
    type.Field("placedWireGO", &PlacedWire::placedWireGO);
    type.Field("OnWirePlaced", &PlacedWire::OnWirePlaced);
    type.Field("OnWireRemoved", &PlacedWire::OnWireRemoved);
    type.Operation("CheckWirePlacement", &PlacedWire::CheckWirePlacement);
}

// The laid wire stays hidden until `CheckWirePlacement` finds the real one fixed.
void PlacedWire::OnStart() {
    if (placedWireGO) placedWireGO->SetActive(false);
}

void PlacedWire::OnEnable() {
    for (const auto& point : {wirePointA, wirePointB}) {
        if (!point) continue;
        point->OnWireFixedChanged.UnsubscribeAll(this);
        point->OnWireFixedChanged.Subscribe(this, &PlacedWire::CheckWirePlacement);
    }
}

void PlacedWire::OnDisable() {
    for (const auto& point : {wirePointA, wirePointB}) {
        if (point) point->OnWireFixedChanged.UnsubscribeAll(this);
    }
}

namespace {
Ref<SceneObject> HeldEnd(const Ref<WirePlacementPoint>& point) {
    if (!point || !point->wireSnapfield || !point->wireSnapfield->snappedObject) return nullptr;
    return &point->wireSnapfield->snappedObject->Owner();
}
Ref<WireController> WireOf(const Ref<SceneObject>& end) {
    return end ? end->GetComponentInParent<WireController>(Inactive::Include) : nullptr;
}
}  // namespace

// A two-state switch kept in `isWirePlaced`, so each event is raised once per transition. Example:
// A is fixed and B is not, so nothing happens; B becomes fixed with the same wire's other end, the
// loose wire is hidden and `OnWirePlaced` goes out; A is loosened, `fixed` turns false and the
// loose wire returns.
void PlacedWire::CheckWirePlacement() {
    if (!wirePointA) return;
    // Point B is optional; when it is absent it counts as fixed and A decides alone.
    const bool fixed = wirePointA->IsWireFixed() && (!wirePointB || wirePointB->IsWireFixed());
    const Ref<SceneObject> endA = HeldEnd(wirePointA), endB = HeldEnd(wirePointB);
    if (!isWirePlaced) {
        if (!fixed) return;
        const Ref<WireController> wire = WireOf(endA);
        // Two fixed points are not enough: both ends must lead to the same wire, so two different
        // wires in the two terminals are no connection. With a single point there is nothing to
        // compare, and even an object without a wire passes.
        if (wirePointB && (!wire || wire != WireOf(endB))) return;
        if (wire) wire->Owner().SetActive(false);
        for (const auto& end : {endA, endB}) {
            if (end) end->SetActive(false);
        }
        if (placedWireGO) placedWireGO->SetActive(true);
        isWirePlaced = true;
        OnWirePlaced.Raise();
        return;
    }
    if (fixed) return;
    // `WireOf` can find the wire here although it was deactivated on placement, because its search
    // includes inactive parents.
    if (const Ref<WireController> wire = WireOf(endA)) wire->Owner().SetActive(true);
    for (const auto& end : {endA, endB}) {
        if (end) end->SetActive(true);
    }
    if (placedWireGO) placedWireGO->SetActive(false);
    isWirePlaced = false;
    OnWireRemoved.Raise();
}

void CorrectCableChecker::Describe(Type<CorrectCableChecker>& type) {
    type.Field("snapField", &CorrectCableChecker::snapField).Required();
    type.Field("screwBehaviour", &CorrectCableChecker::screwBehaviour).Required();
    type.Field("correctObject", &CorrectCableChecker::correctObject);
    type.Field("correctCablePlaced", &CorrectCableChecker::correctCablePlaced);
    type.Field("correctCableRemoved", &CorrectCableChecker::correctCableRemoved);
    type.Operation("CheckCables", &CorrectCableChecker::CheckCables);
}

void CorrectCableChecker::OnEnable() {
    if (!screwBehaviour) return;
    screwBehaviour->OnTightlyScrewed.Subscribe(this, &CorrectCableChecker::CheckCables);
    screwBehaviour->OnLooselyScrewed.Subscribe(this, &CorrectCableChecker::CheckCables);
}

void CorrectCableChecker::OnDisable() {
    if (!screwBehaviour) return;
    screwBehaviour->OnTightlyScrewed.UnsubscribeAll(this);
    screwBehaviour->OnLooselyScrewed.UnsubscribeAll(this);
}

void CorrectCableChecker::CheckCables() {
    if (!correctObject || !screwBehaviour || !snapField) return;
    // Removal is decided by the screw and the remembered flag, before the field is looked at, so
    // it is reported even if the cable has already left the field.
    if (!screwBehaviour->IsTightlyScrewed() && correctObjectPlaced) {
        correctObjectPlaced = false;
        correctCableRemoved.Raise();
        Log::Info(this, "Correct cable removed");
        return;
    }
    if (!snapField->snappedObject) {
        Log::Info(this, "No object snapped.");
    } else if (&snapField->snappedObject->Owner() == correctObject.Get()) {
        correctObjectPlaced = true;
        correctCablePlaced.Raise();
        Log::Info(this, "Correct cable placed");
    } else {
        Log::Info(this, "Cable is not correct.");
    }
}

void SameCableChecker::Describe(Type<SameCableChecker>& type) {
    type.Field("snapField_1", &SameCableChecker::snapField_1).Required();
    type.Field("snapField_2", &SameCableChecker::snapField_2).Required();
    type.Field("screwBehaviour_1", &SameCableChecker::screwBehaviour_1).Required();
    type.Field("screwBehaviour_2", &SameCableChecker::screwBehaviour_2).Required();
    type.Field("cableMesh", &SameCableChecker::cableMesh);
    type.Field("sameCablePlaced", &SameCableChecker::sameCablePlaced);
    type.Operation("CheckCables", &SameCableChecker::CheckCables);
}

// Listens to both screws, so the order of tightening does not matter: the first tightening stops
// at the loose second screw, and the second one completes the check.
void SameCableChecker::OnEnable() {
    for (const auto& screw : {screwBehaviour_1, screwBehaviour_2}) {
        if (screw) screw->OnTightlyScrewed.Subscribe(this, &SameCableChecker::CheckCables);
    }
}

void SameCableChecker::OnDisable() {
    for (const auto& screw : {screwBehaviour_1, screwBehaviour_2}) {
        if (screw) screw->OnTightlyScrewed.UnsubscribeAll(this);
    }
}

void SameCableChecker::CheckCables() {
    if (!screwBehaviour_1 || !screwBehaviour_2 || !snapField_1 || !snapField_2) return;
    if (!screwBehaviour_1->IsTightlyScrewed() || !screwBehaviour_2->IsTightlyScrewed()) {
        Log::Info(this, "Not all screws are tightened");
        return;
    }
    if (!snapField_1->snappedObject || !snapField_2->snappedObject) {
        Log::Info(this, "One Object not Snapped");
        return;
    }
    // Two ends belong to one wire when they share a parent. The parent is fetched before the
    // fields let go, while `snappedObject` still leads to it.
    const Ref<SceneObject> wire1 = snapField_1->snappedObject->Owner().Parent();
    const Ref<SceneObject> wire2 = snapField_2->snappedObject->Owner().Parent();
    // The null test matters: two objects without a parent would otherwise compare equal and pass
    // as one cable.
    if (!wire1 || wire1 != wire2) {
        Log::Info(this, "Cables are not the same");
        return;
    }
    // The fields let go first, so that no terminal keeps pointing at the wire that goes.
    snapField_1->ReleaseObject();
    snapField_2->ReleaseObject();
    wire1->Destroy();
    if (cableMesh) cableMesh->SetActive(true);
    sameCablePlaced.Raise();
}

}  // namespace Electrical
