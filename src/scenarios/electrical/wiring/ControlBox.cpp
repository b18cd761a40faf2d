/*
 * Compares the wires plugged into the control box with a list of expected connections and shows
 * the user what differs. BedienkastenCableConnection judges one entry and hands back misplaced
 * objects, wrongly coloured objects and a screw that still lacks a wire.
 * CorrectCableingStateManagerOneEnded runs that check over the list of the current difficulty,
 * either to raise one result event or to paint wires and light screws. What it painted and lit is
 * remembered, so that the two reset methods can undo it.
 */
#include "scenarios/electrical/wiring/ControlBox.h"

#include <map>

#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/shell/Settings.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/WireTerminals.h"

namespace Electrical {

void BedienkastenCableConnection::Describe(Type<BedienkastenCableConnection>& type) {
    type.Field("correctOneEndedCable", &BedienkastenCableConnection::correctOneEndedCable);
    type.Field("connection1", &BedienkastenCableConnection::connection1);
    type.Field("connection2", &BedienkastenCableConnection::connection2);
    type.Field("cableColor", &BedienkastenCableConnection::cableColor);
}

namespace {
// Null as soon as the field, its point or the screw is absent, so callers need to test just the
// result.
Ref<ScrewBehaviour> ScrewOf(const Ref<SnapField_Wire>& field) {
    return field && field->point ? field->point->screw : nullptr;
}
Ref<WireEndController> EndOf(const Ref<Tavorin::Snappable>& snapped) {
    return snapped ? snapped->GetComponentInChildren<WireEndController>(Inactive::Include) : nullptr;
}
}  // namespace

// First finds which terminal holds the cable end, then checks what shares its screw. For an entry
// with terminals A and B, an end found in B is fine if a wire of the right colour runs from B's
// other field to A. A false result can leave all three outputs empty, for example when the entry
// has no cable or no connection1.
bool BedienkastenCableConnection::isConnectionCorrect(std::vector<Ref<SceneObject>>& wrongPlacedObjects,
                                                      Ref<ScrewBehaviour>& missingScrew,
                                                      std::vector<Ref<SceneObject>>& wrongColoredObjects) const {
    wrongPlacedObjects.clear();
    wrongColoredObjects.clear();
    missingScrew = nullptr;
    if (!correctOneEndedCable || !connection1) return false;
    const SceneObject& cable = *correctOneEndedCable;
    Ref<SnapField_Wire> otherOfA, otherOfB;
    const bool inA = connection1->isObjectPlacedInAnySnapField(cable, otherOfA);
    // B is searched just when A does not hold the end, so at most one of the two branches below
    // applies.
    const bool inB = !inA && connection2 && connection2->isObjectPlacedInAnySnapField(cable, otherOfB);

    // Without a second terminal the end must be alone under its screw; whatever sits in the other
    // field is reported as misplaced.
    if (inA && !connection2) {
        if (!otherOfA || !otherOfA->snappedObject) return true;
        wrongPlacedObjects.emplace_back(&otherOfA->snappedObject->Owner());
        return false;
    }
    // The end sits in one terminal; a bridge from its other field must reach the other terminal.
    const auto bridge = [&](const Ref<SnapField_Wire>& field, const SnapField_Wire& holding,
                            const SnapField_Wire& target) {
        if (!field) {
            Log::Error("{} is supposed to take 2 Cables, but has no sameScrewSnapfield.", holding.Name());
            return false;
        }
        if (!field->snappedObject) {
            missingScrew = ScrewOf(field);
            return false;
        }
        // The snapped object is one end of the bridge; its opposite end decides whether the bridge
        // reaches the target.
        const Ref<WireEndController> end = EndOf(field->snappedObject);
        const Ref<WireEndController> far = end ? end->OtherEnd() : nullptr;
        Ref<SnapField_Wire> unused;
        if (far && target.isObjectPlacedInAnySnapField(far->Owner(), unused)) {
            if (end->OwnWire && end->OwnWire->WireColor() == cableColor) return true;
            wrongColoredObjects.emplace_back(&end->Owner());
            return false;
        }
        // The far end is the one in the wrong place. If the snapped object has no far end, it is
        // reported itself.
        wrongPlacedObjects.emplace_back(far ? &far->Owner() : &field->snappedObject->Owner());
        return false;
    };
    if (inA) return bridge(otherOfA, *connection1, *connection2);
    if (inB) return bridge(otherOfB, *connection2, *connection1);

    // The cable end is in neither terminal.
    missingScrew = connection1->IsAnySnapfieldFree() || !connection2 ? ScrewOf(connection1) : ScrewOf(connection2);
    if (!connection2) {
        if (connection1->IsAnyObjectPlacedInAny()) wrongPlacedObjects = connection1->getAllSnappedObjects();
        return false;
    }
    Ref<WireController> joining;
    // Even with the cable end absent, a bridge between the two terminals is still judged by
    // colour, so the user learns of both mistakes at once. One end is enough to report, because
    // Paint finds the whole wire from it.
    if (connection1->isConnectedToOtherWireSnapfield(*connection2, wrongPlacedObjects, joining) && joining &&
        joining->WireColor() != cableColor && joining->OneEnd()) {
        wrongColoredObjects.emplace_back(&joining->OneEnd()->Owner());
    }
    return false;
}

void CorrectCableingStateManagerOneEnded::Describe(Type<CorrectCableingStateManagerOneEnded>& type) {
    type.Field("_difficultyManager", &CorrectCableingStateManagerOneEnded::_difficultyManager);
    type.Field("wrongCableColor", &CorrectCableingStateManagerOneEnded::wrongCableColor);
    type.Field("wrongCableColorColor", &CorrectCableingStateManagerOneEnded::wrongCableColorColor);
    type.Field("defaultCableColor", &CorrectCableingStateManagerOneEnded::defaultCableColor);
    type.Field("wrongHighlightConfig", &CorrectCableingStateManagerOneEnded::wrongHighlightConfig);
    type.Field("correctConnectionsEasy", &CorrectCableingStateManagerOneEnded::correctConnectionsEasy);
    type.Field("correctConnectionsHard", &CorrectCableingStateManagerOneEnded::correctConnectionsHard);
    type.Field("everythingCorrect", &CorrectCableingStateManagerOneEnded::everythingCorrect);
    type.Field("somethingWrong", &CorrectCableingStateManagerOneEnded::somethingWrong);
    type.Operation("TestCorrectness", &CorrectCableingStateManagerOneEnded::TestCorrectness);
    type.Operation("ShowWrongConnections", &CorrectCableingStateManagerOneEnded::ShowWrongConnections);
    type.Operation("ShowMissingConnections", &CorrectCableingStateManagerOneEnded::ShowMissingConnections);
    type.Operation("resetWrongCables", &CorrectCableingStateManagerOneEnded::resetWrongCables);
    type.Operation("resetMissingCables", &CorrectCableingStateManagerOneEnded::resetMissingCables);
}

// Counts the wires each terminal would receive and throws at the first one too many. An entry with
// both terminals gives two wires to connection1, the cable end and one end of the bridge, and one
// to connection2. If connection1 shares its screw with a partner it holds 2, so a further entry
// naming either field makes 3 and is refused.
void CorrectCableingStateManagerOneEnded::Validate() {
    // Each difficulty is counted on its own, because one list is in force at a time.
    for (const auto* list : {&correctConnectionsEasy, &correctConnectionsHard}) {
        // A terminal holds one wire per field: its own and, under a shared screw, its partner's.
        std::map<const SnapField_Wire*, int> wires;
        const auto add = [&](const Ref<SnapField_Wire>& field) {
            const SnapField_Wire* partner = field->sameScrewSnapField.Get();
            // The lower address of the pair stands for both fields, so wires given to either add
            // up in one count. This needs each partner to name the other.
            const SnapField_Wire* terminal =
                partner ? std::min<const SnapField_Wire*>(field.Get(), partner) : field.Get();
            const int holds = partner ? 2 : 1, given = ++wires[terminal];
            if (given == holds + 1) {
                throw Error("{} is given {} wires by the expected connections, but holds {}", field->Name(), given,
                            holds);
            }
        };
        for (const BedienkastenCableConnection& connection : *list) {
            if (!connection.connection1) continue;
            if (connection.connection2 && !connection.connection1->sameScrewSnapField) {
                throw Error("{} is supposed to take 2 Cables, but has no sameScrewSnapfield.",
                            connection.connection1->Name());
            }
            add(connection.connection1);
            if (!connection.connection2) continue;
            add(connection.connection1);
            add(connection.connection2);
        }
    }
}

void CorrectCableingStateManagerOneEnded::OnCreate() {
    FindIfUnset(_difficultyManager, LookIn::Scenes, Inactive::Include);
}

void CorrectCableingStateManagerOneEnded::OnStart() {
    StartRoutine(TakeDefaultHighlight());
}

// Remembers the normal highlight look from the screw of the first expected connection.
// resetMissingCables gives this one look to each screw it resets, so the screws need to share it.
// It has to be taken before ShowMissingConnections swaps the config, or the warning look would be
// kept as the normal one.
Routine CorrectCableingStateManagerOneEnded::TakeDefaultHighlight() {
    co_await EndOfFrame();
    const auto& connections = correctConnections();
    if (connections.empty()) co_return;
    const auto screw = ScrewOf(connections.front().connection1);
    const auto highlight = screw ? screw->GetComponent<Tavorin::HighlightController>() : nullptr;
    if (highlight) defaultHighlightConfig = highlight->config;
}

// Without a difficulty manager the easy list applies. The choice is made at each call, so a
// changed difficulty counts from the next check on.
const std::vector<BedienkastenCableConnection>& CorrectCableingStateManagerOneEnded::correctConnections() const {
    const bool easy = !_difficultyManager || _difficultyManager->IsEasyModeActive();
    return easy ? correctConnectionsEasy : correctConnectionsHard;
}

// Stops at the first entry that fails and leaves existing markings in place. Markings are cleared
// just before success is announced; an empty list counts as success.
void CorrectCableingStateManagerOneEnded::TestCorrectness() {
    std::vector<Ref<SceneObject>> wrongPlaced, wrongColored;
    Ref<ScrewBehaviour> missing;
    for (const BedienkastenCableConnection& connection : correctConnections()) {
        if (!connection.isConnectionCorrect(wrongPlaced, missing, wrongColored)) {
            somethingWrong.Raise();
            return;
        }
    }
    resetWrongCables();
    resetMissingCables();
    everythingCorrect.Raise();
}

// Expects an object whose parent is the wire, with the line renderer somewhere below that parent.
// Objects without such a parent or line are left unpainted.
void CorrectCableingStateManagerOneEnded::Paint(const Ref<SceneObject>& end, Color color) {
    const Ref<SceneObject> wire = end ? end->Parent() : nullptr;
    const Ref<LineRenderer> line = wire ? wire->GetComponentInChildren<LineRenderer>(Inactive::Include) : nullptr;
    if (!line) return;
    line->OwnMaterial()->SetColor(color);
    wrongCables.push_back(line);
}

void CorrectCableingStateManagerOneEnded::ShowWrongConnections() {
    // Wires put right since the last call must lose their paint first, as the loop touches just
    // those wrong now.
    resetWrongCables();
    std::vector<Ref<SceneObject>> wrongPlaced, wrongColored;
    Ref<ScrewBehaviour> missing;
    for (const BedienkastenCableConnection& connection : correctConnections()) {
        // The result can be ignored, since a correct connection leaves both lists empty. Colour
        // errors are painted second, so they win where an object is in both lists.
        connection.isConnectionCorrect(wrongPlaced, missing, wrongColored);
        for (const auto& object : wrongPlaced) Paint(object, wrongCableColor);
        for (const auto& object : wrongColored) Paint(object, wrongCableColorColor);
    }
}

void CorrectCableingStateManagerOneEnded::ShowMissingConnections() {
    resetMissingCables();
    std::vector<Ref<SceneObject>> wrongPlaced, wrongColored;
    Ref<ScrewBehaviour> missing;
    for (const BedienkastenCableConnection& connection : correctConnections()) {
        // A connection can be wrong without a missing wire, as with a bridge of the wrong colour;
        // no screw is lit then.
        if (connection.isConnectionCorrect(wrongPlaced, missing, wrongColored) || !missing) continue;
        const auto highlight = missing->GetComponent<Tavorin::HighlightController>();
        if (!highlight) continue;
        highlight->config = wrongHighlightConfig;
        highlight->MarkObject();
        missingCables.push_back(highlight);
    }
}

// Puts the same default colour on each remembered wire, whatever colour it had before painting.
void CorrectCableingStateManagerOneEnded::resetWrongCables() {
    // Wires removed since they were painted are skipped.
    for (const Ref<LineRenderer>& line : wrongCables) {
        if (line) line->OwnMaterial()->SetColor(defaultCableColor);
    }
}

void CorrectCableingStateManagerOneEnded::resetMissingCables() {
    for (const Ref<Tavorin::HighlightController>& highlight : missingCables) {
        if (!highlight) continue;
        // DesktopCabelingManager marks the same controllers on hover, so the config must go back
        // along with the mark.
        highlight->config = defaultHighlightConfig;
        highlight->UnmarkObject();
    }
}

}  // namespace Electrical
