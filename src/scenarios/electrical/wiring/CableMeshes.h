#pragma once

#include <unordered_map>

#include "scenarios/electrical/wiring/Wire.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
namespace Tavorin {
class BaseGrabbable;
class HighlightController;
}  // namespace Tavorin

namespace Electrical {

class CableMeshHandler;
class CorrectCableingStateManager;
class DesktopCabelingManager;
class DifficultyManager;
class WireScrewedPoint;

/// The cable materials of the scene, one per wire colour.
class CableManager : public Component {
public:
    static void Describe(Type<CableManager>& type);

    /// `Black` and anything unknown give the black material.
    Shared<Material> GetWireMaterial(WireController::WIRECOLOR color) const;

    Shared<Material> BlackCable() const { return blackCable; }
    Shared<Material> LightBlueCable() const { return lightBlueCable; }
    Shared<Material> DarkBlueCable() const { return darkBlueCable; }
    Shared<Material> YellowGreenCable() const { return yellowGreenCable; }

    Shared<Material> blackCable, lightBlueCable, darkBlueCable, yellowGreenCable;

private:
    void OnCreate() override;
};

/// The pre-modelled cable run of one terminal field. A two-wire screw has two, which name each other as twins.
/// A hand that takes hold of the run lets go of it at once and the run stays where it is: grabbing it only asks its
/// handler, in removal mode, to remove the wire.
class CableMeshController : public Component {
public:
    static void Describe(Type<CableMeshController>& type);

    /// Shows the mesh with the missing-connection material, or hides it.
    void SetMeshAsMissing(bool isMissing);
    /// Turns a missing marker on this mesh or, else, on its twin into a real connection; returns that mesh.
    Ref<CableMeshController> UpdateMissingTwinMeshes(WireController::WIRECOLOR wireColor);
    /// Shown, and not as a missing marker.
    bool isSelfConnected() const;
    bool isTwinConnected() const;
    bool isAnyConnected() const { return isSelfConnected() || isTwinConnected(); }
    /// This mesh when it is free, else its twin when that is, else none.
    Ref<CableMeshController> GetFreeMeshController();
    /// This mesh or its twin.
    bool IsEquivalentTo(const CableMeshController* other) const;
    void HighlightCableMesh();
    void UnHighlightCableMesh();
    /// A grab of the mesh then asks `handler` to remove the cable.
    void RegisterHandler(CableMeshHandler& handler);

    bool isMissing() const { return _isMissing; }
    const Ref<Tavorin::BaseGrabbable>& Grabbable() const { return grabbable; }
    const Ref<MeshRenderer>& Renderer() const { return MeshRenderer; }

    Ref<CableMeshController> TwinCableMeshController;
    Ref<Electrical::CableManager> CableManager;
    Ref<Electrical::CorrectCableingStateManager> CorrectCableingStateManager;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LetGo();
    /// At the end of the frame, once the grab has finished.
    Routine LetGoSoon();

    Ref<Tavorin::HighlightController> highlight;
    Ref<engine::MeshRenderer> MeshRenderer;
    Ref<Tavorin::BaseGrabbable> grabbable;
    Pose restPose;  ///< Local, where the run lies.
    bool _isMissing = false;
};

/// Beside each screw terminal: while a wire joins fixed terminals, hides the wire and shows the terminals' cable
/// meshes in its colour, and reports the connection to the cabinet check.
class CableMeshHandler : public Component {
public:
    static void Describe(Type<CableMeshHandler>& type);

    void UpdateCableMeshState();
    void ActivateCableMeshes(WireController& wire);
    void DeactivateCableMeshes(WireController& wire);
    void SetCableMeshActive(bool active, WireController& wire);
    void SetWireVisualsActive(bool active, WireController& wire);
    Ref<CableMeshController> GetOtherMeshController(const CableMeshController& mesh) const;
    /// On the desktop in removal mode: loosens the wire's screws and removes it.
    void DespawnCable();

    const Ref<WireController>& Wire() const { return wire; }
    const Ref<CableMeshController>& MeshController1() const { return meshController1; }
    const Ref<CableMeshController>& MeshController2() const { return meshController2; }

    Ref<SceneObject> cableMesh;
    Ref<Electrical::DesktopCabelingManager> DesktopCabelingManager;
    Ref<Electrical::OrvanePortHelper> OrvanePortHelper;
    Ref<Electrical::CableManager> CableManager;
    Ref<Electrical::CorrectCableingStateManager> CorrectCableingStateManager;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void LinkHover(const Ref<CableMeshController>& a, const Ref<CableMeshController>& b, bool link);

    Ref<WireScrewedPoint> wireScrewedPoint;
    Ref<CableMeshController> meshController1, meshController2;
    Ref<WireController> wire;
};

/// Shows its number on every 3D text below it.
class CableNumbering : public Component {
public:
    static void Describe(Type<CableNumbering>& type);

    int cableNumber = 0;

private:
    void OnStart() override;
};

/// Cable meshes joined by one wire of one colour: an expected connection of the cabinet, or a laid one.
struct CableConnection {
    static void Describe(Type<CableConnection>& type);

    CableConnection() = default;
    CableConnection(Ref<CableMeshController> mesh, WireController::WIRECOLOR color);
    CableConnection(Ref<CableMeshController> mesh1, Ref<CableMeshController> mesh2, WireController::WIRECOLOR color);
    CableConnection(std::vector<Ref<CableMeshController>> meshes, WireController::WIRECOLOR color);

    /// The meshes' ids sorted as text, then the colour: "12-40-DarkBlue".
    std::string UniqueID() const;
    bool IsContainingMesh(const CableMeshController& mesh) const;
    bool IsContainingConnection(const CableConnection* other) const;
    Ref<CableMeshController> GetFreeMeshController(const CableMeshController* excluded) const;
    Ref<CableMeshController> GetMissingCableMeshController() const;
    std::optional<CableConnection> SuggestMissingConnection() const;

    std::vector<Ref<CableMeshController>> cableMeshes;
    WireController::WIRECOLOR cableColor = WireController::WIRECOLOR::DarkBlue;
};

/// Compares the cabinet's laid connections with the expected list of the chosen difficulty, paints wrong ones and
/// shows missing ones as ghost cables.
class CorrectCableingStateManager : public Component {
public:
    using Connection = Shared<CableConnection>;

    static void Describe(Type<CorrectCableingStateManager>& type);

    void AddConnection(CableMeshController* mesh1, CableMeshController* mesh2, WireController& wire);
    void RemoveConnection(CableMeshController* mesh1, CableMeshController* mesh2);
    /// Raises `everythingCorrect` or `somethingWrong`.
    void TestCorrectness();
    void ShowWrongConnections();
    void ShowMissingConnections();
    std::vector<Connection> GetWrongConnections(std::vector<Connection>& wrongColoredConnections) const;
    std::vector<Connection> GetTooManyConnections() const;
    std::vector<CableConnection> GetMissingConnections() const;
    void resetMarkedMissingMeshes();
    /// Paints every laid connection in its wire's colour again and takes the ghosts of missing ones away: the marks
    /// of a check against another list.
    void ResetShownConnections();

    /// The list that the check uses now: test, easy or hard.
    const std::vector<CableConnection>& SelectedConnections() const;
    /// Each laid connection, once.
    std::vector<Connection> CurrentConnections() const;
    const std::vector<Ref<CableMeshController>>& MarkedMissingMeshes() const { return markedMissingMeshes; }

    Ref<DifficultyManager> _difficultyManager;
    bool useTestConnections = false;
    Shared<Material> wrongConnectionMaterial, missingConnectionMaterial, wrongColorMaterial;
    SceneEvent<> everythingCorrect, somethingWrong;
    std::vector<CableConnection> correctConnectionsEasy, correctConnectionsHard, testConnections;

private:
    void OnCreate() override;
    void Validate() override;
    void Forget(const CableMeshController* mesh);

    std::unordered_map<std::uint64_t, Connection> currentConnections;  ///< By the mesh's id.
    std::vector<Ref<CableMeshController>> markedMissingMeshes;
};

}  // namespace Electrical
