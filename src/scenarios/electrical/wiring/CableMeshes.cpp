/*
 * Swaps a laid wire for ready-made cable meshes at its terminals and judges the result against a
 * list of expected connections. A terminal event reaches UpdateCableMeshState, which shows or
 * hides the meshes of the wire's terminals and then records or drops the connection in a map keyed
 * by mesh id. The checks read that map together with the meshes' active state and current
 * material, since the missing-connection material is what tells a ghost from a real cable. Both
 * managers hand themselves to meshes and handlers in OnCreate, so colouring and bookkeeping depend
 * on that having run.
 */
#include "scenarios/electrical/wiring/CableMeshes.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"
#include "scenarios/electrical/shell/Settings.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/DesktopCabeling.h"
#include "scenarios/electrical/wiring/WireTerminals.h"

namespace Electrical {

using WIRECOLOR = WireController::WIRECOLOR;

void CableManager::Describe(Type<CableManager>& type) {
    type.Field("blackCable", &CableManager::blackCable);
    type.Field("lightBlueCable", &CableManager::lightBlueCable);
    type.Field("darkBlueCable", &CableManager::darkBlueCable);
    type.Field("yellowGreenCable", &CableManager::yellowGreenCable);
    type.Order(-5);
}

void CableManager::OnCreate() {
    // Inactive objects are included because a cable run stays deactivated until a wire is laid;
    // without them the hidden runs would get no manager and no colour.
    for (const auto& handler : FindAll<CableMeshHandler>(Inactive::Include)) handler->CableManager = this;
    for (const auto& mesh : FindAll<CableMeshController>(Inactive::Include)) mesh->CableManager = this;
}

Shared<Material> CableManager::GetWireMaterial(WIRECOLOR color) const {
    switch (color) {
    case WIRECOLOR::DarkBlue: return darkBlueCable;
    case WIRECOLOR::LightBlue: return lightBlueCable;
    case WIRECOLOR::YellowGreen: return yellowGreenCable;
    default: return blackCable;
    }
}

void CableMeshController::Describe(Type<CableMeshController>& type) {
    type.Field("TwinCableMeshController", &CableMeshController::TwinCableMeshController);
    type.Operation("HighlightCableMesh", &CableMeshController::HighlightCableMesh);
    type.Operation("UnHighlightCableMesh", &CableMeshController::UnHighlightCableMesh);
}

void CableMeshController::OnCreate() {
    grabbable = GetComponent<Tavorin::BaseGrabbable>();
    MeshRenderer = GetComponent<engine::MeshRenderer>();
    highlight = GetComponent<Tavorin::HighlightController>();
    // Twin links are followed from one side at a time, as in IsEquivalentTo and
    // GetFreeMeshController, so with a one-sided link the answer would depend on which of the two
    // meshes is asked.
    if (TwinCableMeshController && !TwinCableMeshController->TwinCableMeshController) {
        Log::Warning(this,
                     "CableMeshController {} references {} as a twin, but not vice versa. This may lead to unexpected "
                     "behaviour. Please check and fix the references.",
                     Name(), TwinCableMeshController->Name());
    }
}

void CableMeshController::OnEnable() {
    // The rest pose is taken anew at each enabling, so the run must already lie in its place when
    // it is activated; LetGoSoon puts it back here.
    restPose = Owner().LocalPose();
    // This subscription is keyed by the mesh itself, while RegisterHandler keys its own by the
    // handler, so dropping one on the same event leaves the other in place.
    if (grabbable) grabbable->OnGrabbedEvent.Subscribe(this, &CableMeshController::LetGo);
}

void CableMeshController::OnDisable() {
    if (grabbable) grabbable->OnGrabbedEvent.UnsubscribeAll(this);
}

void CableMeshController::LetGo() {
    // A run that its handler has just removed with its wire is gone already.
    if (Owner().ActiveInHierarchy()) StartRoutine(LetGoSoon());
}

Routine CableMeshController::LetGoSoon() {
    co_await EndOfFrame();
    // The hand may have let go by itself during the wait, so the grab is tested again; the pose is
    // restored in either case.
    if (grabbable && grabbable->IsGrabbed()) grabbable->ReleaseFromInteractor();
    Owner().SetLocalPose(restPose);
}

void CableMeshController::SetMeshAsMissing(bool isMissing) {
    // Leaving early on an unchanged flag protects real cables: once UpdateMissingTwinMeshes has
    // cleared the flag, a later call with false from resetMarkedMissingMeshes does not hide the
    // mesh.
    if (_isMissing == isMissing) return;
    _isMissing = isMissing;
    Owner().SetActive(isMissing);
    if (!MeshRenderer) return;
    if (isMissing) {
        if (CorrectCableingStateManager)
            MeshRenderer->SetSharedMaterial(CorrectCableingStateManager->missingConnectionMaterial);
    } else if (CableManager) {
        // The ghost material must not stay on the hidden mesh, because isSelfConnected would take
        // the run for a ghost when it is shown again. SetCableMeshActive paints the wire's real
        // colour at that point.
        MeshRenderer->SetSharedMaterial(CableManager->yellowGreenCable);
    }
}

Ref<CableMeshController> CableMeshController::UpdateMissingTwinMeshes(WIRECOLOR wireColor) {
    // This mesh was a ghost and now carries the wire: it stays shown, and the new material makes
    // isSelfConnected true. The flag is cleared directly because SetMeshAsMissing(false) would
    // hide the mesh.
    if (_isMissing) {
        _isMissing = false;
        if (MeshRenderer && CableManager) MeshRenderer->SetSharedMaterial(CableManager->GetWireMaterial(wireColor));
        return this;
    }
    // The ghost stood on the twin but the wire went to this mesh, so the twin is hidden. It is
    // returned so that AddConnection can take it off the list of marked meshes.
    if (TwinCableMeshController && TwinCableMeshController->_isMissing) {
        TwinCableMeshController->SetMeshAsMissing(false);
        return TwinCableMeshController;
    }
    return nullptr;
}

// Connection is read from what is displayed, not from the connection map. A mesh painted as wrong
// still counts as connected, and without a renderer or a missing-connection material being shown
// is enough.
bool CableMeshController::isSelfConnected() const {
    if (!Owner().ActiveInHierarchy()) return false;
    const Shared<Material> missing =
        CorrectCableingStateManager ? CorrectCableingStateManager->missingConnectionMaterial : nullptr;
    return !MeshRenderer || MeshRenderer->SharedMaterial() != missing || !missing;
}

bool CableMeshController::isTwinConnected() const {
    return TwinCableMeshController && TwinCableMeshController->isSelfConnected();
}

Ref<CableMeshController> CableMeshController::GetFreeMeshController() {
    if (!isSelfConnected()) return this;
    if (isTwinConnected()) return nullptr;
    // Reached when this mesh is taken and the twin is not connected. A mesh without a twin gives
    // null here, which callers read as no room left.
    return TwinCableMeshController;
}

bool CableMeshController::IsEquivalentTo(const CableMeshController* other) const {
    return other && (other == this || other == TwinCableMeshController.Get());
}

void CableMeshController::HighlightCableMesh() {
    if (highlight) highlight->MarkObject();
}

void CableMeshController::UnHighlightCableMesh() {
    if (highlight) highlight->UnmarkObject();
}

void CableMeshController::RegisterHandler(CableMeshHandler& handler) {
    // Fetched again here so that registering does not depend on this mesh's OnCreate having run.
    grabbable = GetComponent<Tavorin::BaseGrabbable>();
    if (!grabbable) return;
    // A handler may activate the same mesh repeatedly; dropping its former subscription first
    // keeps one DespawnCable call per grab and handler.
    grabbable->OnGrabbedEvent.UnsubscribeAll(&handler);
    grabbable->OnGrabbedEvent.Subscribe(&handler, &CableMeshHandler::DespawnCable);
}

void CableMeshHandler::Describe(Type<CableMeshHandler>& type) {
    type.Field("cableMesh", &CableMeshHandler::cableMesh).Required();
    type.Operation("UpdateCableMeshState", &CableMeshHandler::UpdateCableMeshState);
    type.Operation("DespawnCable", &CableMeshHandler::DespawnCable);
}

void CableMeshHandler::OnCreate() {
    // The cable and state managers are not searched for here, since they assign themselves to the
    // handlers in their own OnCreate.
    FindIfUnset(OrvanePortHelper, LookIn::Scenes, Inactive::Include);
    FindIfUnset(DesktopCabelingManager, LookIn::Scenes, Inactive::Include);
}

void CableMeshHandler::OnEnable() {
    wireScrewedPoint = GetComponent<WireScrewedPoint>();
    if (!wireScrewedPoint) return;
    // Clearing before subscribing keeps a repeated enabling from running UpdateCableMeshState
    // twice for one event.
    wireScrewedPoint->OnWireFixedChanged.UnsubscribeAll(this);
    wireScrewedPoint->OnCablePlacedInTwoCableScrew.UnsubscribeAll(this);
    wireScrewedPoint->OnWireFixedChanged.Subscribe(this, &CableMeshHandler::UpdateCableMeshState);
    wireScrewedPoint->OnCablePlacedInTwoCableScrew.Subscribe(this, &CableMeshHandler::UpdateCableMeshState);
    // An end taken out of a terminal that was never tightened changes no fixed state, yet ends the connection.
    if (const auto field = wireScrewedPoint->wireSnapfield) {
        field->OnItemRemoved.UnsubscribeAll(this);
        field->OnItemRemoved.Subscribe(this, &CableMeshHandler::UpdateCableMeshState);
    }
}

void CableMeshHandler::OnDisable() {
    if (!wireScrewedPoint) return;
    wireScrewedPoint->OnWireFixedChanged.UnsubscribeAll(this);
    wireScrewedPoint->OnCablePlacedInTwoCableScrew.UnsubscribeAll(this);
    if (wireScrewedPoint->wireSnapfield) wireScrewedPoint->wireSnapfield->OnItemRemoved.UnsubscribeAll(this);
}

// Decides from the present state of the terminal, not from the event that called it, so the same
// method serves fixing, loosening, placing and removal.
void CableMeshHandler::UpdateCableMeshState() {
    if (!wireScrewedPoint || !wireScrewedPoint->wireSnapfield) return;
    const Ref<Tavorin::Snappable> held = wireScrewedPoint->wireSnapfield->snappedObject;
    if (!held) {
        // The snap field is already empty, so the wire stored by an earlier call is the way back
        // to the connection. With none stored there is nothing to undo.
        if (const Ref<WireController> remembered = wire) DeactivateCableMeshes(*remembered);
        return;
    }
    wire = held->GetComponentInParent<WireController>(Inactive::Include);
    if (!wire) {
        Log::Error(this, "No WireController found in the hirarchy of {}", held->Name());
        return;
    }
    // A local reference is used because DeactivateCableMeshes sets the member `wire` to null while
    // it is working on that same wire.
    const Ref<WireController> current = wire;
    const auto& points = current->ConnectedWireScrewedPoints();
    // One terminal makes no connection, so the meshes are hidden. With two terminals of which one
    // is loose, VR mode hides them too, while outside VR they are shown at once without waiting
    // for the screw.
    if (points.size() > 1) {
        const bool vr = OrvanePortHelper && OrvanePortHelper->IsVRModeActive();
        const bool anyLoose = std::ranges::any_of(points, [](const auto& p) { return p && !p->IsWireFixed(); });
        if (vr && anyLoose) {
            DeactivateCableMeshes(*current);
        } else {
            ActivateCableMeshes(*current);
        }
    } else {
        DeactivateCableMeshes(*current);
    }
}

void CableMeshHandler::LinkHover(const Ref<CableMeshController>& a, const Ref<CableMeshController>& b, bool link) {
    // Runs in both directions, so hovering over either end highlights the far one. Old links are
    // cleared first, which makes a call with `link` false a plain unlink and a repeated link
    // harmless.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!from || !from->Grabbable()) continue;
        from->Grabbable()->OnHoverStartEvent.UnsubscribeAll(from.Get());
        from->Grabbable()->OnHoverEndEvent.UnsubscribeAll(from.Get());
        if (!link || !to) continue;
        // The lambdas outlive the pairs of this loop, so they capture their own reference and test
        // it when the event fires.
        const Ref<CableMeshController> target = to;
        from->Grabbable()->OnHoverStartEvent.Subscribe(from.Get(), [target] {
            if (target) target->HighlightCableMesh();
        });
        from->Grabbable()->OnHoverEndEvent.Subscribe(from.Get(), [target] {
            if (target) target->UnHighlightCableMesh();
        });
    }
}

// The handler that runs this keeps both mesh references and is the one registered for grabs, while
// showing each mesh is left to the handler of its own terminal.
void CableMeshHandler::ActivateCableMeshes(WireController& wire) {
    Log::Info(this, "Activating and registering Cable meshes: {}", wire.Name());
    const auto points = wire.ConnectedWireScrewedPoints();
    for (const Ref<WireScrewedPoint>& point : points) {
        if (!point) continue;
        const Ref<CableMeshHandler> handler = point->GetComponent<CableMeshHandler>();
        if (!handler) {
            Log::Error(this, "CableMeshHandler not found on {}", point->Name());
            continue;
        }
        const Ref<CableMeshController> mesh =
            handler->cableMesh ? handler->cableMesh->GetComponent<CableMeshController>() : nullptr;
        // The first mesh fills slot 1 and a later one slot 2. When the same wire is activated
        // again with meshes A and B in the same order, slot 1 still holds A, so A and then B go
        // into slot 2 and the pair ends as A, B again.
        if (mesh) {
            (meshController1 ? meshController2 : meshController1) = mesh;
            mesh->RegisterHandler(*this);
        }
        handler->SetCableMeshActive(true, wire);
    }
    LinkHover(meshController1, meshController2, true);
    // Comes after the meshes are shown, because AddConnection may still repaint a former ghost or
    // hide its twin. A second slot left empty is passed as null and dropped there.
    if (CorrectCableingStateManager) {
        CorrectCableingStateManager->AddConnection(meshController1.Get(), meshController2.Get(), wire);
    }
}

void CableMeshHandler::DeactivateCableMeshes(WireController& wire) {
    Log::Info(this, "Deactivaing cable meshes: {}", wire.Name());
    // Every handler of the wire's terminals may hold the connection, not only the one that activated it, and a
    // terminal that just let go of the end is no longer registered: both are covered here.
    std::vector<Ref<CableMeshController>> meshes{meshController1, meshController2};
    std::vector<Ref<CableMeshHandler>> handlers{this};
    for (const Ref<WireScrewedPoint>& point : wire.ConnectedWireScrewedPoints()) {
        if (!point) continue;
        const Ref<CableMeshHandler> handler = point->GetComponent<CableMeshHandler>();
        if (!handler) {
            Log::Error(this, "CableMeshHandler not found on {}", point->Name());
            continue;
        }
        // This handler is usually among the wire's terminals as well; the search keeps it from
        // being processed twice.
        if (std::ranges::find(handlers, handler) == handlers.end()) handlers.push_back(handler);
    }
    for (const Ref<CableMeshHandler>& handler : handlers) {
        // Meshes are collected before the handler's slots are cleared below, since the removal
        // from the state manager needs them afterwards.
        if (handler->cableMesh) meshes.push_back(handler->cableMesh->GetComponent<CableMeshController>());
        meshes.push_back(handler->meshController1);
        meshes.push_back(handler->meshController2);
        handler->SetCableMeshActive(false, wire);
        LinkHover(handler->meshController1, handler->meshController2, false);
        handler->wire = nullptr;
        handler->meshController1 = nullptr;
        handler->meshController2 = nullptr;
    }
    if (!CorrectCableingStateManager) return;
    // Repeats are expected. If A's handler activated A and B, the list is A, B, A, A, B, B and two
    // nulls; the first removal drops both ends and the later ones find nothing.
    for (const Ref<CableMeshController>& mesh : meshes) {
        if (mesh) CorrectCableingStateManager->RemoveConnection(mesh.Get(), nullptr);
    }
}

// Mesh and wire visuals are switched in opposition, so one of the two is shown. Without a cable
// mesh the wire is left as it is, or nothing would be visible there.
void CableMeshHandler::SetCableMeshActive(bool active, WireController& wire) {
    if (!cableMesh) return;
    if (active && CableManager) {
        if (const auto renderer = cableMesh->GetComponent<MeshRenderer>()) {
            renderer->SetSharedMaterial(CableManager->GetWireMaterial(wire.WireColor()));
        }
    }
    cableMesh->SetActive(active);
    SetWireVisualsActive(!active, wire);
}

void CableMeshHandler::SetWireVisualsActive(bool active, WireController& wire) {
    if (active) {
        wire.EnableVisuals();
    } else {
        wire.DisableVisuals();
    }
}

// Answers from this handler's own slots, which are filled on the handler that activated the
// connection; on another one the result is null.
Ref<CableMeshController> CableMeshHandler::GetOtherMeshController(const CableMeshController& mesh) const {
    if (meshController1.Get() == &mesh) return meshController2;
    if (meshController2.Get() == &mesh) return meshController1;
    return nullptr;
}

void CableMeshHandler::DespawnCable() {
    // Two handlers of one wire may both be subscribed to the same grab. The first one clears
    // `wire` on the handlers of the wire's terminals, so the second stops here.
    if (!DesktopCabelingManager || !DesktopCabelingManager->IsInRemovalMode() || !wire) return;
    const Ref<WireController> removed = wire;  // Deactivation clears `wire`.
    for (const Ref<WireScrewedPoint>& point : removed->ConnectedWireScrewedPoints()) {
        if (point && point->screw && point->screw->IsTightlyScrewed()) point->screw->AutoRotateScrew();
    }
    // The connection must be undone while the wire still exists, because the terminals to reset
    // are looked up through it.
    DeactivateCableMeshes(*removed);
    removed->Owner().Destroy();  // Its terminals let go of it first.
}

void CableNumbering::Describe(Type<CableNumbering>& type) {
    type.Field("cableNumber", &CableNumbering::cableNumber);
}

void CableNumbering::OnStart() {
    // The number is written once at start; changing `cableNumber` later does not reach the texts
    // through this class.
    for (const auto& text : GetComponentsInChildren<ui::Text3D>(Inactive::Include)) {
        text->SetText(std::to_string(cableNumber));
    }
}

void CableConnection::Describe(Type<CableConnection>& type) {
    type.Field("cableMeshes", &CableConnection::cableMeshes);
    type.Field("cableColor", &CableConnection::cableColor);
}

CableConnection::CableConnection(Ref<CableMeshController> mesh, WIRECOLOR color)
    : cableMeshes{std::move(mesh)}, cableColor(color) {}
CableConnection::CableConnection(Ref<CableMeshController> mesh1, Ref<CableMeshController> mesh2, WIRECOLOR color)
    : cableMeshes{std::move(mesh1), std::move(mesh2)}, cableColor(color) {}
CableConnection::CableConnection(std::vector<Ref<CableMeshController>> meshes, WIRECOLOR color)
    : cableMeshes(std::move(meshes)), cableColor(color) {}

std::string CableConnection::UniqueID() const {
    std::vector<std::string> ids;
    for (const auto& mesh : cableMeshes) {
        if (mesh) ids.push_back(std::to_string(mesh->Id()));
    }
    // Sorting makes the id independent of the order of the meshes. The order is textual, so ids 12
    // and 100 give "100-12-" before the colour name.
    std::ranges::sort(ids);
    std::string id;
    for (const std::string& each : ids) id += each + "-";
    return id + std::string(EnumName(cableColor));
}

bool CableConnection::IsContainingMesh(const CableMeshController& mesh) const {
    return std::ranges::any_of(cableMeshes, [&](const auto& own) { return own && own->IsEquivalentTo(&mesh); });
}

bool CableConnection::IsContainingConnection(const CableConnection* other) const {
    if (!other) return false;
    // Tests for a subset and ignores the colour: an expected A, B, C contains a laid A, C, also
    // when a twin stands in for A. A null mesh in `other` gives false, and an empty `other` gives
    // true.
    return std::ranges::all_of(other->cableMeshes, [&](const auto& mesh) { return mesh && IsContainingMesh(*mesh); });
}

// `excluded` lets a caller ask for a second end that differs from the one it has already chosen.
Ref<CableMeshController> CableConnection::GetFreeMeshController(const CableMeshController* excluded) const {
    for (const auto& mesh : cableMeshes) {
        if (!mesh) continue;
        const Ref<CableMeshController> free = mesh->GetFreeMeshController();
        if (free && free.Get() != excluded) return free;
    }
    return nullptr;
}

// Looks at whether the terminals are occupied, not at what they are joined to; a wrong partner is
// left to GetWrongConnections. A mesh with neither itself nor its twin connected is returned at
// once.
Ref<CableMeshController> CableConnection::GetMissingCableMeshController() const {
    int halfConnected = 0;
    for (const auto& mesh : cableMeshes) {
        if (!mesh) continue;
        const bool self = mesh->isSelfConnected(), twin = mesh->isTwinConnected();
        if (!self && !twin) return mesh;
        if (self != twin) ++halfConnected;
    }
    // Reached when no terminal is wholly empty. More than two half-used ones are needed, so an
    // expected connection of two meshes gives null here, while one of three half-used meshes
    // offers the first free side.
    return halfConnected > 2 ? GetFreeMeshController(nullptr) : nullptr;
}

std::optional<CableConnection> CableConnection::SuggestMissingConnection() const {
    const Ref<CableMeshController> missing = GetMissingCableMeshController();
    if (!missing) return std::nullopt;
    // For an expected A and B that are both empty, A is the missing end and B the second. If B is
    // taken and has no free twin, the suggestion holds A alone.
    if (const Ref<CableMeshController> second = GetFreeMeshController(missing.Get())) {
        return CableConnection(missing, second, cableColor);
    }
    return CableConnection(missing, cableColor);
}

void CorrectCableingStateManager::Describe(Type<CorrectCableingStateManager>& type) {
    type.Field("_difficultyManager", &CorrectCableingStateManager::_difficultyManager);
    type.Field("useTestConnections", &CorrectCableingStateManager::useTestConnections);
    type.Field("wrongConnectionMaterial", &CorrectCableingStateManager::wrongConnectionMaterial);
    type.Field("missingConnectionMaterial", &CorrectCableingStateManager::missingConnectionMaterial);
    type.Field("wrongColorMaterial", &CorrectCableingStateManager::wrongColorMaterial);
    type.Field("everythingCorrect", &CorrectCableingStateManager::everythingCorrect);
    type.Field("somethingWrong", &CorrectCableingStateManager::somethingWrong);
    type.Field("correctConnectionsEasy", &CorrectCableingStateManager::correctConnectionsEasy);
    type.Field("correctConnectionsHard", &CorrectCableingStateManager::correctConnectionsHard);
    type.Field("testConnections", &CorrectCableingStateManager::testConnections);
    type.Operation("TestCorrectness", &CorrectCableingStateManager::TestCorrectness);
    type.Operation("ShowWrongConnections", &CorrectCableingStateManager::ShowWrongConnections);
    type.Operation("ShowMissingConnections", &CorrectCableingStateManager::ShowMissingConnections);
    type.Operation("resetMarkedMissingMeshes", &CorrectCableingStateManager::resetMarkedMissingMeshes);
    type.Operation("ResetShownConnections", &CorrectCableingStateManager::ResetShownConnections);
    type.Order(-5);
}

void CorrectCableingStateManager::OnCreate() {
    FindIfUnset(_difficultyManager, LookIn::Scenes, Inactive::Include);
    // Until a mesh has this reference it knows no missing-connection material, and isSelfConnected
    // then goes by visibility alone.
    for (const auto& mesh : FindAll<CableMeshController>(Inactive::Include)) mesh->CorrectCableingStateManager = this;
    for (const auto& handler : FindAll<CableMeshHandler>(Inactive::Include)) {
        handler->CorrectCableingStateManager = this;
    }
}

void CorrectCableingStateManager::Validate() {
    // Each list is counted separately, as one list is in use at a time and the same terminal may
    // appear in all three.
    for (const auto* list : {&correctConnectionsEasy, &correctConnectionsHard, &testConnections}) {
        // A terminal takes one wire per cable run: its own and, under a shared screw, its twin's.
        std::map<const CableMeshController*, int> wires;
        for (const CableConnection& connection : *list) {
            for (const auto& mesh : connection.cableMeshes) {
                if (!mesh) throw Error("An expected connection names a cable mesh that the scene lacks");
                const CableMeshController* twin = mesh->TwinCableMeshController.Get();
                // Twins share one counter: the lower of the two addresses serves as key, whichever
                // of them the connection names.
                const CableMeshController* terminal =
                    twin ? std::min<const CableMeshController*>(mesh.Get(), twin) : mesh.Get();
                const int holds = twin ? 2 : 1, given = ++wires[terminal];
                // Fires at the first wire too many: the second on a single mesh, the third on a
                // twin pair.
                if (given == holds + 1) {
                    throw Error("{} is given {} wires by the expected connections, but holds {}", mesh->Owner().Label(),
                                given, holds);
                }
            }
        }
    }
}

// Test connections win over the difficulty, and without a difficulty manager the easy list
// applies. The result refers to the member itself, so the list must not change while a caller
// works with it.
const std::vector<CableConnection>& CorrectCableingStateManager::SelectedConnections() const {
    if (useTestConnections) return testConnections;
    const bool easy = !_difficultyManager || _difficultyManager->IsEasyModeActive();
    return easy ? correctConnectionsEasy : correctConnectionsHard;
}

void CorrectCableingStateManager::Forget(const CableMeshController* mesh) {
    const auto found = mesh ? currentConnections.find(mesh->Id()) : currentConnections.end();
    if (found == currentConnections.end()) return;
    // This copy keeps the connection alive, since erasing its map entries may release the other
    // owners while the loop still reads its meshes.
    const Connection older = found->second;
    for (const auto& each : older->cableMeshes) {
        if (each) currentConnections.erase(each->Id());
    }
    currentConnections.erase(mesh->Id());
}

void CorrectCableingStateManager::AddConnection(CableMeshController* mesh1, CableMeshController* mesh2,
                                                WireController& wire) {
    for (CableMeshController* mesh : {mesh1, mesh2}) {
        if (!mesh) continue;
        // Whether the ghost became the cable or was hidden in favour of its twin, it must leave
        // the marked list, so a later reset has nothing to do with it.
        if (const Ref<CableMeshController> replaced = mesh->UpdateMissingTwinMeshes(wire.WireColor())) {
            std::erase(markedMissingMeshes, replaced);
        }
    }
    // Both ends store the same object in the map, which lets Forget find the partner from either
    // end and CurrentConnections recognise duplicates by pointer.
    const auto connection = std::make_shared<CableConnection>(Ref(mesh1), Ref(mesh2), wire.WireColor());
    std::erase_if(connection->cableMeshes, [](const auto& mesh) { return !mesh; });
    for (CableMeshController* mesh : {mesh1, mesh2}) {
        if (!mesh) continue;
        // The old connection goes before the new one is stored. If A and B were joined and A now
        // goes to C, this drops the entries of A and B, and the map ends with A and C.
        Forget(mesh);
        currentConnections[mesh->Id()] = connection;
    }
}

void CorrectCableingStateManager::RemoveConnection(CableMeshController* mesh1, CableMeshController* mesh2) {
    Forget(mesh1);
    Forget(mesh2);
}

std::vector<CorrectCableingStateManager::Connection> CorrectCableingStateManager::CurrentConnections() const {
    std::vector<Connection> all;
    for (const auto& [id, connection] : currentConnections) {
        // A connection with two meshes has two map entries, so it is compared by pointer and
        // listed once.
        if (std::ranges::find(all, connection) == all.end()) all.push_back(connection);
    }
    return all;
}

// Appends to `wrongColoredConnections` without clearing it. A connection can be listed repeatedly:
// with A and B expected in dark blue and laid in black, it is added once from each end. Callers
// test for emptiness or paint, so repeats do no harm.
std::vector<CorrectCableingStateManager::Connection> CorrectCableingStateManager::GetWrongConnections(
    std::vector<Connection>& wrongColoredConnections) const {
    std::vector<Connection> wrong;
    for (const CableConnection& expected : SelectedConnections()) {
        for (const auto& mesh : expected.cableMeshes) {
            if (!mesh) continue;
            const auto found = currentConnections.find(mesh->Id());
            if (found == currentConnections.end()) continue;
            const Connection& current = found->second;
            for (const auto& other : current->cableMeshes) {
                if (!other || other == mesh) continue;
                // The partner is compared with twins allowed, so either side of a two-wire screw
                // is accepted. Colour is examined after the partner has proved right.
                if (!expected.IsContainingMesh(*other)) {
                    wrong.push_back(current);
                } else if (expected.cableColor != current->cableColor) {
                    wrongColoredConnections.push_back(current);
                }
            }
        }
    }
    return wrong;
}

std::vector<CorrectCableingStateManager::Connection> CorrectCableingStateManager::GetTooManyConnections() const {
    // Only expected connections that hold a mesh of the laid one, or its twin, can contain it.
    std::unordered_map<std::uint64_t, std::vector<const CableConnection*>> byMesh;
    byMesh.reserve(SelectedConnections().size() * 4);
    for (const CableConnection& expected : SelectedConnections()) {
        for (const auto& mesh : expected.cableMeshes) {
            if (!mesh) continue;
            byMesh[mesh->Id()].push_back(&expected);
            if (mesh->TwinCableMeshController) byMesh[mesh->TwinCableMeshController->Id()].push_back(&expected);
        }
    }
    std::vector<Connection> tooMany;
    for (const auto& [id, connection] : currentConnections) {
        const auto& meshes = connection->cableMeshes;
        // Looking up the first mesh is enough to narrow the search, because a connection that
        // contains the laid one must contain this mesh or its twin. A null first mesh has no
        // candidates and counts as surplus.
        const auto candidates = meshes.empty() || !meshes.front() ? byMesh.end() : byMesh.find(meshes.front()->Id());
        // An empty connection is contained in any other, as in IsContainingConnection, so it is
        // known as soon as one expected connection exists.
        const bool known = meshes.empty()
                               ? !SelectedConnections().empty()
                               : candidates != byMesh.end() &&
                                     std::ranges::any_of(candidates->second, [&](const CableConnection* each) {
                                         return each->IsContainingConnection(connection.get());
                                     });
        if (!known) tooMany.push_back(connection);
    }
    return tooMany;
}

std::vector<CableConnection> CorrectCableingStateManager::GetMissingConnections() const {
    std::vector<CableConnection> missing;
    for (const CableConnection& expected : SelectedConnections()) {
        if (auto suggestion = expected.SuggestMissingConnection()) missing.push_back(std::move(*suggestion));
    }
    return missing;
}

// Can be called while ghosts are shown, because isSelfConnected does not count them as laid. They
// are removed on success and stay on failure.
void CorrectCableingStateManager::TestCorrectness() {
    std::vector<Connection> wrongColored;
    const auto wrong = GetWrongConnections(wrongColored);
    const auto tooMany = GetTooManyConnections();
    const auto missing = GetMissingConnections();
    if (!wrong.empty() || !wrongColored.empty() || !tooMany.empty() || !missing.empty()) {
        somethingWrong.Raise();
        return;
    }
    resetMarkedMissingMeshes();
    everythingCorrect.Raise();
}

void CorrectCableingStateManager::ShowWrongConnections() {
    std::vector<Connection> wrongColored;
    const auto wrong = GetWrongConnections(wrongColored);
    const auto paint = [](const std::vector<Connection>& connections, const Shared<Material>& material) {
        for (const Connection& connection : connections) {
            for (const auto& mesh : connection->cableMeshes) {
                if (mesh && mesh->Renderer()) mesh->Renderer()->SetSharedMaterial(material);
            }
        }
    };
    // The order decides the final look: a connection found both wrong and wrongly coloured ends in
    // the wrong-colour material, which is painted last.
    paint(GetTooManyConnections(), wrongConnectionMaterial);
    paint(wrong, wrongConnectionMaterial);
    paint(wrongColored, wrongColorMaterial);
}

void CorrectCableingStateManager::ShowMissingConnections() {
    resetMarkedMissingMeshes();
    // The suggestions are complete before the first ghost appears, so two of them may name the
    // same mesh. Marking it again changes nothing, and AddConnection erases all its entries from
    // the list together.
    for (const CableConnection& suggestion : GetMissingConnections()) {
        for (const auto& mesh : suggestion.cableMeshes) {
            if (!mesh) continue;
            // A mesh that is visible in another material carries a real cable, so the ghost goes
            // to its twin where there is one.
            const bool usedByAnother = mesh->Owner().ActiveInHierarchy() && mesh->Renderer() &&
                                       mesh->Renderer()->SharedMaterial() != missingConnectionMaterial;
            const Ref<CableMeshController> marked =
                usedByAnother && mesh->TwinCableMeshController ? mesh->TwinCableMeshController : mesh;
            marked->SetMeshAsMissing(true);
            markedMissingMeshes.push_back(marked);
        }
    }
}

void CorrectCableingStateManager::resetMarkedMissingMeshes() {
    for (const auto& mesh : markedMissingMeshes) {
        // Meshes that have since become real cables have their flag cleared and are left visible;
        // the others are hidden.
        if (mesh) mesh->SetMeshAsMissing(false);
    }
    markedMissingMeshes.clear();
}

void CorrectCableingStateManager::ResetShownConnections() {
    resetMarkedMissingMeshes();
    // Colours come from the recorded connections rather than from the wires, so marks painted by
    // ShowWrongConnections are undone without looking up a wire.
    for (const Connection& connection : CurrentConnections()) {
        for (const auto& mesh : connection->cableMeshes) {
            if (!mesh || !mesh->Renderer() || !mesh->CableManager) continue;
            mesh->Renderer()->SetSharedMaterial(mesh->CableManager->GetWireMaterial(connection->cableColor));
        }
    }
}

}  // namespace Electrical
