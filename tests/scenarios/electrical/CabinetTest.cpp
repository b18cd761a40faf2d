/*
 * Tests how wires laid between terminals of a cabinet turn into cable meshes and how the resulting
 * connections are checked against an expected list. The fixture gives each terminal a hidden mesh
 * and connects the handlers to one CableManager, which holds the colour materials, and one
 * CorrectCableingStateManager, which holds the connections and marks the faults. Inserting both
 * ends of a wire and turning a screw registers the connection and shows the meshes; releasing an
 * end undoes both. The tests read the result from the active state of the meshes, the names of
 * their materials and the verdicts that the check raises. A last group loads scenes whose expected
 * lists ask too much of a terminal.
 */
#include "Wiring.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "interaction/grab/Grabbable.h"
#include "scenarios/electrical/shell/Settings.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/DesktopCabeling.h"

namespace Electrical {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Color_ = WireController::WIRECOLOR;

/// A cabinet of terminals with cable meshes, the colour materials and the check, on the desktop.
class Cabinet : public Bench {
protected:
    // The callbacks fill in the components as they are added. Each material gets a name of its
    // own, because the tests tell by the name which one a mesh wears. Both results of the check
    // are written to `verdicts`, so a test also notices if one is raised twice.
    Cabinet() {
        const auto managers = test.Add(R"({ "name": "Managers" })");
        cables = managers->AddComponent<CableManager>([&](CableManager& manager) {
            manager.blackCable = Named("black");
            manager.darkBlueCable = Named("dark blue");
            manager.lightBlueCable = Named("light blue");
            manager.yellowGreenCable = Named("yellow-green");
        });
        check = managers->AddComponent<CorrectCableingStateManager>([&](CorrectCableingStateManager& manager) {
            manager.missingConnectionMaterial = Named("missing");
            manager.wrongConnectionMaterial = Named("wrong");
            manager.wrongColorMaterial = Named("wrong colour");
        });
        check->everythingCorrect.Subscribe(check.Get(), [this] { verdicts.push_back("correct"); });
        check->somethingWrong.Subscribe(check.Get(), [this] { verdicts.push_back("wrong"); });
    }
    static Shared<Material> Named(std::string name) {
        auto material = std::make_shared<Material>();
        material->name = std::move(name);
        return material;
    }

    /// A terminal whose cable mesh hangs below it, hidden.
    WireScrewedPoint& AddCabinetTerminal(std::string_view name, Vec3 at) {
        // The mesh starts inactive and hangs off the terminal only through the handler's
        // reference; it is no child of it. The handler gets the two managers in its callback,
        // whereas the mesh comes from JSON and is given them by hand after the step.
        WireScrewedPoint& point = AddTerminal(name, at);
        const auto mesh = test.Add(
            fmt::format(R"({{ "name": "{} mesh", "active": false, "layer": "Interactable", "position": [{}, {}, {}],
            "MeshRenderer": {{}}, "BoxCollider": {{ "size": 0.01 }}, "Grabbable": {{}}, "RigidBody": {{ "kinematic": true }}, "HighlightController": {{}}, "CableMeshController": {{}} }})",
                        name, at.x, at.y - 0.1f, at.z));
        point.Owner().AddComponent<CableMeshHandler>([&](CableMeshHandler& handler) {
            handler.cableMesh = mesh;
            handler.CableManager = cables;
            handler.CorrectCableingStateManager = check;
        });
        Step();
        MeshOf(point).CableManager = cables;
        MeshOf(point).CorrectCableingStateManager = check;
        return point;
    }
    // Works only for terminals made by AddCabinetTerminal(), since others carry no
    // CableMeshHandler.
    static CableMeshController& MeshOf(WireScrewedPoint& point) {
        return *point.GetComponent<CableMeshHandler>()->cableMesh->GetComponent<CableMeshController>();
    }
    static std::string MaterialOf(WireScrewedPoint& point) { return MeshOf(point).Renderer()->SharedMaterial()->name; }
    // Both ends go in before either screw is turned, so the first turn already finds a complete
    // wire. This needs a wire whose ends are free and two terminals that are not yet taken.
    void Lay(WireController& wire, WireScrewedPoint& a, WireScrewedPoint& b) {
        Insert(wire.OneEnd(), a);
        Insert(wire.OtherEnd(), b);
        Turn(a);
        Turn(b);
    }
    // Empties the list as it returns it, so each call gives only the verdicts since the last one.
    std::vector<std::string> Verdicts() { return std::exchange(verdicts, {}); }

    Ref<CableManager> cables;
    Ref<CorrectCableingStateManager> check;
    std::vector<std::string> verdicts;
};

// Colour 2 is yellow-green. Neither one end nor both make the meshes appear: that takes a screw as
// well. From then on the wire itself is hidden and the meshes stand for it.
TEST_F(Cabinet, AWireBetweenTwoTerminalsBecomesTwoMeshesOfItsColourAndOneConnection) {
    WireController& wire = AddWire("Wire", here, R"(, "wireColor": 2)");
    WireScrewedPoint &a = AddCabinetTerminal("X1:1", {0, 1.2f, 1}), &b = AddCabinetTerminal("X1:2", {0.5f, 1.2f, 1});
    Insert(wire.OneEnd(), a);
    EXPECT_FALSE(MeshOf(a).Owner().ActiveSelf());
    Insert(wire.OtherEnd(), b);
    EXPECT_FALSE(MeshOf(a).Owner().ActiveSelf());
    Turn(a);
    EXPECT_TRUE(MeshOf(a).Owner().ActiveSelf() && MeshOf(b).Owner().ActiveSelf()) << "On the desktop one screw will do";
    EXPECT_EQ(MaterialOf(a), "yellow-green");
    EXPECT_FALSE(wire.OneEnd()->Owner().ActiveSelf() || wire.DrawWireObj()->ActiveSelf());
    ASSERT_EQ(check->CurrentConnections().size(), 1);
    const auto connection = check->CurrentConnections().front();
    EXPECT_EQ(connection->cableColor, Color_::YellowGreen);
    EXPECT_THAT(connection->UniqueID(), testing::EndsWith("-YellowGreen"));
    EXPECT_TRUE(connection->IsContainingMesh(MeshOf(a)) && connection->IsContainingMesh(MeshOf(b)));

    // Letting go of one end is enough. The connection belongs to the whole wire, so the mesh at
    // the other terminal disappears too and the wire's own ends come back.
    FieldOf(b).ExtReleaseObject();
    Step();
    EXPECT_THAT(check->CurrentConnections(), IsEmpty()) << "Every handler of the wire lets the connection go";
    EXPECT_FALSE(MeshOf(a).Owner().ActiveSelf() || MeshOf(b).Owner().ActiveSelf());
    EXPECT_TRUE(wire.OneEnd()->Owner().ActiveSelf());
}

TEST_F(Cabinet, TheCheckReportsMissingWrongAndWronglyColouredConnectionsAndPaintsThem) {
    WireScrewedPoint &a = AddCabinetTerminal("A", {0, 1.2f, 1}), &b = AddCabinetTerminal("B", {0.5f, 1.2f, 1}),
                     &c = AddCabinetTerminal("C", {1, 1.2f, 1});
    // Same first terminal but different partners: the one black wire laid later is a wrong colour
    // by the easy list and a wrong connection by the hard one.
    check->correctConnectionsEasy = {CableConnection(&MeshOf(a), &MeshOf(b), Color_::DarkBlue)};
    check->correctConnectionsHard = {CableConnection(&MeshOf(a), &MeshOf(c), Color_::DarkBlue)};

    // No wire has been laid, so an expected connection that is missing is enough for the verdict
    // "wrong".
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("wrong"));
    check->ShowMissingConnections();
    EXPECT_THAT(check->MarkedMissingMeshes(), ElementsAre(&MeshOf(a), &MeshOf(b)));
    // A marker makes the mesh visible but does not make it connected, so visibility alone does not
    // tell that a wire is there.
    EXPECT_TRUE(MeshOf(a).Owner().ActiveSelf() && MeshOf(a).isMissing());
    EXPECT_EQ(MaterialOf(a), "missing");
    EXPECT_FALSE(MeshOf(a).isSelfConnected());

    WireController& black = AddWire("Black", here, R"(, "wireColor": 3)");
    Lay(black, a, b);
    EXPECT_THAT(check->MarkedMissingMeshes(), IsEmpty()) << "The real connection replaces the markers";
    EXPECT_EQ(MaterialOf(a), "black");
    std::vector<CorrectCableingStateManager::Connection> wrongColour;
    // A to B is an expected pair, so the result itself is empty and the fault is reported through
    // the argument, with two entries for the one wire.
    EXPECT_THAT(check->GetWrongConnections(wrongColour), IsEmpty());
    EXPECT_EQ(wrongColour.size(), 2);
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("wrong"));
    check->ShowWrongConnections();
    EXPECT_EQ(MaterialOf(a), "wrong colour");

    // Hard mode expects A to C: the same wire is now wrong and too many, and A to C is missing. The marks of the
    // check against the easy list go as hard comes into force, and only then.
    ObjectAt("Managers").AddComponent<DifficultyManager>();
    // The check takes its list from this manager's mode, so it has to be set before the mode
    // changes. The counter and the reset are subscribed here by the test.
    check->_difficultyManager = ObjectAt("Managers").GetComponent<DifficultyManager>();
    int changes = 0;
    check->_difficultyManager->OnActiveModeChanged.Subscribe(check.Get(), [&] {
        ++changes;
        check->ResetShownConnections();
    });
    // Choosing and applying are two steps. Mode 1 is hard, but the easy list and its marks stay
    // until UpdateDifficultyMode() is called. The second of those calls finds nothing new and must
    // not raise the event again, hence one change.
    check->_difficultyManager->SelectDifficultyMode(1);
    EXPECT_EQ(changes, 0) << "Chosen, not yet in force";
    check->_difficultyManager->UpdateDifficultyMode();
    check->_difficultyManager->UpdateDifficultyMode();
    ASSERT_FALSE(check->_difficultyManager->IsEasyModeActive());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(MaterialOf(a), "black") << "Back in the wire's colour";
    // Marks A to C as missing and takes the marks back at once, to show that a reset also hides a
    // ghost at a terminal that has no wire.
    check->ShowMissingConnections();
    check->ResetShownConnections();
    EXPECT_THAT(check->MarkedMissingMeshes(), IsEmpty());
    EXPECT_FALSE(MeshOf(c).Owner().ActiveSelf()) << "The ghost of A to C is gone";
    EXPECT_EQ(check->GetWrongConnections(wrongColour).size(), 1);
    EXPECT_EQ(check->GetTooManyConnections().size(), 2) << "Once per mesh it maps";
    ASSERT_EQ(check->GetMissingConnections().size(), 1);
    check->ShowWrongConnections();
    EXPECT_EQ(MaterialOf(b), "wrong");
}

TEST_F(Cabinet, ARightlyLaidCabinetIsCorrectAndClearsItsMarkers) {
    WireScrewedPoint &a = AddCabinetTerminal("A", {0, 1.2f, 1}), &b = AddCabinetTerminal("B", {0.5f, 1.2f, 1}),
                     &twin = AddCabinetTerminal("A twin", {0.05f, 1.2f, 1});
    // Twins are two fields of the same screw. Fields and meshes each have to name one another, in
    // both directions, for a wire in one to count for the other.
    FieldOf(a).sameScrewSnapField = &FieldOf(twin);
    FieldOf(twin).sameScrewSnapField = &FieldOf(a);
    MeshOf(a).TwinCableMeshController = &MeshOf(twin);
    MeshOf(twin).TwinCableMeshController = &MeshOf(a);
    check->correctConnectionsEasy = {CableConnection(&MeshOf(a), &MeshOf(b), Color_::DarkBlue)};
    // The markers are put up first, so that the check at the end can show that laying the wire
    // took them away.
    check->ShowMissingConnections();

    // No colour is given, and the expected list asks for dark blue, so this relies on that being
    // the colour a wire has by default.
    WireController& wire = AddWire("Wire");
    Lay(wire, twin, b);  // Through the twin field of the expected terminal.
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("correct"));
    EXPECT_THAT(check->MarkedMissingMeshes(), IsEmpty());
    EXPECT_FALSE(MeshOf(a).isMissing());
}

// A ghost of a missing connection, or a laid run, stays where it is when a hand takes hold of it: otherwise a drag
// that starts on a terminal behind a ghost carries the ghost away.
TEST_F(Cabinet, AHandThatTakesACableRunLetsGoAndTheRunStays) {
    WireScrewedPoint &a = AddCabinetTerminal("A", {0, 1.2f, 1}), &b = AddCabinetTerminal("B", {0.5f, 1.2f, 1});
    check->correctConnectionsEasy = {CableConnection(&MeshOf(a), &MeshOf(b), Color_::DarkBlue)};
    check->ShowMissingConnections();
    Step();
    CableMeshController& ghost = MeshOf(a);
    // The position is noted before the hand closes. The hand then moves 0.2 down, far more than
    // the tolerance of 1e-4, so a ghost that followed even part of the way would be noticed.
    const Vec3 at = ghost.Owner().Position();
    MoveHand(HandSide::Right, at);
    Hold(HandSide::Right, DeviceButton::Grip);
    Step(3);
    MoveHand(HandSide::Right, at + Vec3{0, -0.2f, 0});
    Step(10);
    EXPECT_FALSE(ghost.Grabbable()->IsGrabbed());
    EXPECT_THAT(ghost.Owner().Position(), IsNear(at, 1e-4));
    EXPECT_TRUE(ghost.isMissing());
}

TEST_F(Cabinet, AConnectionOnAMeshOfAnotherReplacesTheOlderOneWhole) {
    WireScrewedPoint &a = AddCabinetTerminal("A", {0, 1.2f, 1}), &b = AddCabinetTerminal("B", {0.5f, 1.2f, 1}),
                     &c = AddCabinetTerminal("C", {1, 1.2f, 1});
    WireController& wire = AddWire("Wire");
    // Both connections use mesh B, which holds one. Adding B to C therefore removes A to B
    // completely and does not leave A with half a connection.
    check->AddConnection(&MeshOf(a), &MeshOf(b), wire);
    check->AddConnection(&MeshOf(b), &MeshOf(c), wire);
    ASSERT_EQ(check->CurrentConnections().size(), 1);
    EXPECT_FALSE(check->CurrentConnections().front()->IsContainingMesh(MeshOf(a)));
    // One mesh is enough to find the connection; the other may be null.
    check->RemoveConnection(&MeshOf(c), nullptr);
    EXPECT_THAT(check->CurrentConnections(), IsEmpty());
    EXPECT_FALSE(MeshOf(a).GetFreeMeshController() == nullptr) << "A hidden mesh is free";
}

// Lonely names Other, which names nobody. The warning must come once, from the side that holds the
// reference, and carry both names.
TEST_F(Cabinet, ATwinThatIsNotNamedBackIsWarnedAbout) {
    test.Load(R"({ "name": "Lonely", "CableMeshController": { "TwinCableMeshController": "/Other" } },
        { "name": "Other", "CableMeshController": {} })");
    Step();
    EXPECT_EQ(test.Logged("CableMeshController Lonely references Other as a twin, but not vice versa."), 1);
}

/// Expected lists that give a terminal more wires than it takes are refused as the scene is read; a twin takes one
/// more.
TEST(CabinetContent, AListThatGivesATerminalMoreWiresThanItHoldsIsRefused) {
    // Builds an engine for each list and reads a scene with two single terminals, A and B, and the
    // twins T1 and T2. The expected list is inserted as text, so a test passes one or more
    // connections separated by commas.
    const auto load = [](std::string_view list) {
        TestEngine test(support::RegisterWorkshop);
        test.Load(fmt::format(R"({{ "objects": [
            {{ "name": "A", "CableMeshController": {{}} }}, {{ "name": "B", "CableMeshController": {{}} }},
            {{ "name": "T1", "CableMeshController": {{ "TwinCableMeshController": "/T2" }} }},
            {{ "name": "T2", "CableMeshController": {{ "TwinCableMeshController": "/T1" }} }},
            {{ "name": "Check", "CorrectCableingStateManager": {{ "correctConnectionsHard": [{}] }} }} ] }})",
                              list));
    };
    // Each mesh is named once. T1 and T2 together take two wires, which is just what the pair
    // holds.
    EXPECT_NO_THROW(load(R"({ "cableMeshes": ["/A", "/T1"] }, { "cableMeshes": ["/B", "/T2"] })"));
    // A appears in both connections but has no twin, so its 2 wires exceed the 1 it can hold.
    EXPECT_THAT([&] { load(R"({ "cableMeshes": ["/A", "/T1"] }, { "cableMeshes": ["/A", "/B"] })"); },
                testing::ThrowsMessage<std::exception>(
                    testing::HasSubstr("A is given 2 wires by the expected connections, but holds 1")));
    // The wires of twins are added up: T1 is named twice and T2 once, which makes 3 for a pair
    // that holds 2.
    EXPECT_THAT(
        [&] {
            load(
                R"({ "cableMeshes": ["/A", "/T1"] }, { "cableMeshes": ["/B", "/T2"] }, { "cableMeshes": ["/T1", "/B"] })");
        },
        testing::ThrowsMessage<std::exception>(testing::HasSubstr("is given 3 wires")));
}

}  // namespace
}  // namespace Electrical
