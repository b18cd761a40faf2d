#include <fstream>

#include "engine/core/storage/Profile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/pointer/Cursor.h"
#include "engine/xr/SteeredHeadset.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/tools/DesktopTools.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/ConnectionList.h"
#include "scenarios/electrical/wiring/Dispensers.h"
#include "scenarios/electrical/wiring/Wire.h"
#include "scenarios/electrical/wiring/WireTerminals.h"
#include "support/app/Visitor.h"
#include "support/interaction/Interacting.h"
#include "support/ui/Viewer.h"

namespace Electrical {
namespace {

using namespace support;

/// A trainee at the wiring bench, at the desk.
class WiringBench : public testing::Test, public Visitor {
protected:
    WiringBench() : Visitor({.scene = "scenes/wiring-bench"}) { Wait(1.5); }

    Vec3 FieldOf(std::string_view terminal) { return ObjectAt(fmt::format("Cabinet/{}/Field", terminal)).Position(); }
    Vec3 BoxFieldOf(std::string_view number) {
        return ObjectAt(fmt::format("Control box/X3 {}/X3 Klemme {}", number, number)).Position();
    }

    /// Drags from one terminal to another with the left button held.
    void Wire(std::string_view from, std::string_view to) { Drag(FieldOf(from), FieldOf(to)); }
    void Drag(Vec3 from, Vec3 to) {
        PointAt(from);
        Hold(MouseButton::Left);
        Wait(0.2);
        PointAt((from + to) * 0.5f + Vec3{0.02f, 0, 0});
        PointAt(to);
        Release(MouseButton::Left);
        Wait(0.6);
    }
    /// Carries a pre-attached cable end of the control box into the terminal of its number.
    void PlugCableEnd(std::string_view number) {
        const std::string end = fmt::format("Control box/Cable {}/Cable End {}", number, number);
        Take(Where(end));
        Wait(0.2);
        CarryBy(BoxFieldOf(number) - Where(end));
        LetGo();
        Wait(0.8);
    }
    std::string Result() { return At<ui::Text>("Panel/Result").GetText(); }
};

TEST_F(WiringBench, AClickPicksAHandToolWithItsCursorAndTheButtonOrTheNextToolPutsItBack) {
    const Vec3 cutterAt = Where("Bench/Cutter"), crimperAt = Where("Bench/Crimper");
    // The tools lie on the table under the cabinet: the trainee looks down at them.
    GoTo("Bench", 0.45f, 0.9f);
    ClickAt(cutterAt);
    Wait(0.3);
    EXPECT_EQ(ui::Cursor::Picture(), At<MouseTool>("Bench/Cutter").customCursor);
    EXPECT_TRUE(Sees("Werkzeug zurücklegen"));
    PointAt(Where("Bench/Spool/Line"));
    Wait(0.3);
    Screenshot("wiring-bench-tool");
    ClickAt(crimperAt);
    Wait(0.3);
    EXPECT_EQ(ui::Cursor::Picture(), At<MouseTool>("Bench/Crimper").customCursor);
    EXPECT_LT(Distance(Where("Bench/Cutter"), cutterAt), 0.01f) << "The cutter went back to its spot";
    Click("Werkzeug zurücklegen");
    Wait(0.3);
    EXPECT_FALSE(ui::Cursor::Picture());
    EXPECT_LT(Distance(Where("Bench/Crimper"), crimperAt), 0.01f);
    EXPECT_FALSE(Sees("Werkzeug zurücklegen"));
}

TEST_F(WiringBench, DraggedWiresBecomeCableRunsAndTheCheckPassesOnceTheSupplyIsLaid) {
    Wire("X1 L1", "K1 1");
    EXPECT_TRUE(At<ScrewBehaviour>("Cabinet/K1 1/Screw").IsTightlyScrewed());
    EXPECT_FALSE(At<ScrewBehaviour>("Cabinet/X1 L1/Screw").IsTightlyScrewed())
        << "L1's screw also clamps X1 L1b, so it waits for the second wire";
    EXPECT_TRUE(ObjectAt("Cabinet/X1 L1/Cable X1 L1").ActiveSelf());
    // Each run carries its wire number on the sleeve where it enters the duct.
    EXPECT_EQ(ObjectAt("Cabinet/X1 L1/Cable X1 L1/Number").GetComponentInChildren<ui::Text3D>()->GetText(), "1");
    EXPECT_EQ(ObjectAt("Cabinet/K1 1/Cable K1 1/Number").GetComponentInChildren<ui::Text3D>()->GetText(), "7");
    Click("Prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Noch nicht richtig: Falsche oder fehlende zeigen.");

    Wire("X1 L2", "K1 3");
    Wire("X1 L3", "K1 5");
    Click("Prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Alles richtig verdrahtet.");
    EXPECT_EQ(At<CorrectCableingStateManager>("Wiring/Check").CurrentConnections().size(), 3);
}

// Over a window or the skylight the pointer finds nothing to lay the loose end on: the preview still hangs in front of
// the eye, between the terminal and the pointer, rather than reaching behind the camera as a spike across the view.
TEST_F(WiringBench, ThePreviewStaysInFrontOfTheEyeWhereThePointerFindsNothing) {
    // Nothing but the cabinet is left to be hit, as through a window.
    const Ref<SceneObject> cabinet = FindByName("Cabinet");
    const auto inCabinet = [&](Ref<SceneObject> object) {
        while (object && object != cabinet) object = object->Parent();
        return bool(object);
    };
    for (const Ref<Collider>& collider : FindAll<Collider>()) {
        if (!inCabinet(&collider->Owner())) collider->SetEnabled(false);
    }
    const Camera& eye = *Camera::Main();
    const Vec2 window = eye.PixelSize();
    const Vec2 overNothing{window.x * 0.5f, window.y - 8};
    ASSERT_FALSE(Physics::CastRay(eye.ScreenPointToRay(overNothing), 20));
    PointAt(FieldOf("X1 L1"));
    Hold(MouseButton::Left);
    Wait(0.2);
    MoveMouse(overNothing, 0.3);
    Wait(0.1);
    const auto& preview = At<LineRenderer>("Wiring/Preview");
    ASSERT_TRUE(preview.IsActiveAndEnabled());
    // Near the top edge the curve may rise a little past it, as it bows towards where the pointer is.
    const float slack = window.y * 0.05f;
    for (const Vec3& point : preview.points) {
        const Vec3 pixel = eye.WorldToScreen(point);
        EXPECT_GT(pixel.z, eye.nearClip);
        EXPECT_TRUE(pixel.x >= -slack && pixel.x <= window.x + slack && pixel.y >= -slack &&
                    pixel.y <= window.y + slack)
            << "at " << pixel.x << ", " << pixel.y;
    }
    Release(MouseButton::Left);
}

TEST_F(WiringBench, TheControlBoxTakesItsCableEndAndListsItsTerminalsInTheConnectionsFile) {
    const auto screwMarked = [] { return At<Tavorin::HighlightController>("Control box/X3 9/Screw").IsMarked(); };
    Click("Bedienkasten prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(),
              "Bedienkasten noch nicht richtig: falsche Kabel rot, falsche Farbe orange, fehlende Klemmen leuchten.");
    EXPECT_TRUE(screwMarked()) << "The terminal still missing its cable end lights its screw";

    EXPECT_FALSE(ObjectAt("Control box/Lamp/Lit").ActiveSelf());
    PlugCableEnd("9");
    EXPECT_TRUE(At<SnapField_Wire>("Control box/X3 9/X3 Klemme 9").snappedObject);
    EXPECT_TRUE(ObjectAt("Control box/Lamp/Lit").ActiveSelf()) << "The lamp is fed through terminal 9";
    Click("Bedienkasten prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Bedienkasten richtig verdrahtet.");
    EXPECT_FALSE(screwMarked());

    At<WriteCableConnectionsToCSV>("Wiring/Export").PrintConnectionsCSV();
    std::ifstream file(Service<Profile>().desktop / "Kabelverbindungen.csv", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_THAT(written, testing::StartsWith("\xEF\xBB\xBFSchaltschrank:;\nFarbe:;Knotenpunkt-Anschlüsse:\n"));
    EXPECT_THAT(written, testing::HasSubstr("\nBedienkasten:;\nFarbe:;Knotenpunkt-Anschlüsse:\n"
                                            "dunkelblau;X3:7;7;8;\n-;X3:9;9;\n"));
}

// Y opens the run-time editor; the export's command in the inspector writes the list and shows where.
TEST_F(WiringBench, TheEditorsInspectorWritesTheConnectionListAndShowsItsPath) {
    Press(Key::Y);
    Wait(0.3);
    Click("Export", "Objects");
    Wait(0.3);
    Click("Print Connections CSV");
    Wait(0.3);
    const std::filesystem::path file = Service<Profile>().desktop / "Kabelverbindungen.csv";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Sees(file.string())) << "The path is shown to the user";
    std::ifstream written(file);
    const std::string text{std::istreambuf_iterator<char>(written), {}};
    EXPECT_NE(text.find(";X1 L1;K1 1;"), std::string::npos) << "Each cabinet run is named by its terminal";
    EXPECT_EQ(text.find("mesh;"), std::string::npos);
    Press(Key::Y);
    Wait(0.3);
    EXPECT_FALSE(Sees("Print Connections CSV"));
}

// One wire right, one in the wrong colour, one missing: the check fails, the wrongly coloured runs turn orange and the
// missing connection shows as ghost runs. Removed and laid again in black, and with the last one laid, all is right;
// on hard the contactor's coil is still missing.
TEST_F(WiringBench, TheCheckShowsWhatIsWrongAndMissingUntilTheSupplyIsRewired) {
    const auto material = [](std::string_view terminal) {
        return ObjectAt(fmt::format("Cabinet/{0}/Cable {0}", terminal))
            .GetComponent<Renderer>()
            ->SharedMaterial()
            ->name;
    };
    const auto shown = [](std::string_view terminal) {
        return ObjectAt(fmt::format("Cabinet/{0}/Cable {0}", terminal)).ActiveSelf();
    };
    Wire("X1 L2", "K1 3");
    Click("Hellblau");
    PointAt(FieldOf("X1 L3"));
    Hold(MouseButton::Left);
    Wait(0.2);
    PointAt(FieldOf("K1 5") + Vec3{0.05f, 0.05f, 0});
    const auto& preview = At<LineRenderer>("Wiring/Preview");
    EXPECT_TRUE(preview.Enabled());
    EXPECT_EQ(preview.points.size(), 40) << "The drag draws a preview of 40 points";
    PointAt(FieldOf("K1 5"));
    Release(MouseButton::Left);
    Wait(0.6);
    EXPECT_FALSE(preview.Enabled());
    GoTo("Cabinet", 0.45f, 1.5f);
    Wait(0.5);
    Screenshot("wiring-bench-before-check");
    Click("Prüfen");
    Click("Falsche zeigen");
    Click("Fehlende zeigen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Noch nicht richtig: Falsche oder fehlende zeigen.");
    EXPECT_THAT(material("X1 L3"), testing::HasSubstr("wrong-colour"));
    EXPECT_THAT(material("X1 L2"), testing::HasSubstr("black"));
    EXPECT_TRUE(shown("X1 L1") && shown("K1 1")) << "The missing connection shows as ghosts";
    EXPECT_THAT(material("K1 1"), testing::HasSubstr("missing"));
    Screenshot("wiring-bench-check");

    Click("Entfernen: Kabel anklicken");
    ClickAt(Where("Cabinet/K1 5/Cable K1 5") + Vec3{0, -0.04f, -0.05f});
    Wait(0.3);
    EXPECT_FALSE(shown("X1 L3") || shown("K1 5")) << "Clicked in removal mode, the wire goes";
    Click("Schwarz");
    Wire("X1 L3", "K1 5");
    Wire("X1 L1", "K1 1");
    Click("Prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Alles richtig verdrahtet.");
    EXPECT_THAT(material("K1 1"), testing::Not(testing::HasSubstr("missing"))) << "The ghosts are gone";
    for (const std::string_view terminal : {"X1 L1", "K1 1", "X1 L3", "K1 5"}) {
        EXPECT_TRUE(shown(terminal)) << terminal;
        EXPECT_THAT(material(terminal), testing::HasSubstr("black")) << terminal;
    }

    // Hard comes into force at once and asks for N and the coil too; back on easy, their ghosts go.
    Click("Leicht");
    Click("Schwer");
    Wait(0.1);
    EXPECT_EQ(Result(), "Schwierigkeit gewechselt: Prüfen vergleicht mit ihrer Liste.");
    Click("Prüfen");
    Click("Fehlende zeigen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Noch nicht richtig: Falsche oder fehlende zeigen.");
    EXPECT_THAT(material("K1 A2"), testing::HasSubstr("missing"));
    Click("Schwer");
    Click("Leicht");
    Wait(0.1);
    EXPECT_FALSE(shown("K1 A2")) << "The ghost of the hard list is gone";
    Click("Prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Alles richtig verdrahtet.");
}

// The cable machine on the bench: a press on its black button, a hum, sparkle and smoke, and a black wire slides out.
TEST_F(WiringBench, TheCableMachineSmokesAndPutsOutAWireOfTheColourPressed) {
    GoTo("Bench/Table", 0.6f, 0.95f);
    auto& machine = At<FinishedCableDispenser>("Bench/Dispenser");
    ClickAt(Where("Bench/Dispenser/Black/Cap"));
    Wait(1.0);
    EXPECT_TRUE(At<ParticleEmitter>("Bench/Dispenser/Vent").IsEmitting()) << "It smokes while it works";
    Screenshot("wiring-bench-tools");
    Wait(2.5);
    ASSERT_TRUE(machine.LastCable());
    EXPECT_EQ(machine.LastCable()->WireColor(), WireController::WIRECOLOR::Black);
    EXPECT_FALSE(At<ParticleEmitter>("Bench/Dispenser/Vent").IsEmitting());
}

// A bridge on the control box has no cable run: in removal mode a click on its drawn body takes it away, and the
// terminals it leaves open their screws again.
TEST_F(WiringBench, ABridgeOnTheControlBoxIsRemovedByClickingIt) {
    Drag(BoxFieldOf("7b"), BoxFieldOf("8"));
    const Ref<Tavorin::Snappable> bridgeEnd = At<SnapField_Wire>("Control box/X3 8/X3 Klemme 8").snappedObject;
    ASSERT_TRUE(bridgeEnd);
    const Ref<SceneObject> bridge = bridgeEnd->Owner().Parent();
    const auto& line = bridge->GetComponentInChildren<LineRenderer>()->points;
    ASSERT_GT(line.size(), 4);
    EXPECT_TRUE(At<ScrewBehaviour>("Control box/X3 8/Screw").IsTightlyScrewed());

    Click("Entfernen: Kabel anklicken");
    ClickAt(line[line.size() / 2]);
    Wait(0.6);
    EXPECT_FALSE(bridge) << "The bridge is gone";
    EXPECT_FALSE(At<SnapField_Wire>("Control box/X3 8/X3 Klemme 8").snappedObject);
    EXPECT_FALSE(At<ScrewBehaviour>("Control box/X3 8/Screw").IsTightlyScrewed()) << "and its screws are open again";
    EXPECT_TRUE(ObjectAt("Control box/Cables/Cable 7").ActiveSelf()) << "The pre-attached cables stay";
}

/// On hard, Cable End 7 in X3 7 and a bridge of dark blue from the same terminal to X3 8.
class WiringTheBox : public WiringBench, public testing::WithParamInterface<const char*> {};

TEST_P(WiringTheBox, OnHardTheBridgeFromCableEndSevenMustBeDarkBlue) {
    const std::string colour = GetParam();
    Click("Leicht");
    Click("Schwer");
    Wait(0.3);
    PlugCableEnd("7");
    PlugCableEnd("9");
    Click(colour);
    Drag(BoxFieldOf("7b"), BoxFieldOf("8"));
    Click("Bedienkasten prüfen");
    Wait(0.3);
    const Ref<Tavorin::Snappable> bridgeEnd = At<SnapField_Wire>("Control box/X3 8/X3 Klemme 8").snappedObject;
    ASSERT_TRUE(bridgeEnd);
    const Ref<LineRenderer> line = bridgeEnd->Owner().Parent()->GetComponentInChildren<LineRenderer>(Inactive::Include);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->points.empty()) << "The laid bridge is drawn";
    if (colour == "Dunkelblau") {
        EXPECT_EQ(Result(), "Bedienkasten richtig verdrahtet.");
    } else {
        EXPECT_EQ(
            Result(),
            "Bedienkasten noch nicht richtig: falsche Kabel rot, falsche Farbe orange, fehlende Klemmen leuchten.");
        EXPECT_EQ(line->SharedMaterial()->GetColor(), Color(1, 0.64f, 0, 1))
            << "A bridge of another colour turns orange";
    }
}
INSTANTIATE_TEST_SUITE_P(Colours, WiringTheBox, testing::Values("Dunkelblau", "Schwarz"));

/// A trainee in a headset at the bench: the left hand works with the tools, the right one holds the wire.
class WiringInAHeadset : public testing::Test, public Visitor {
protected:
    WiringInAHeadset() : Visitor({.scene = "scenes/wiring-bench", .vr = true}) { Wait(1.5); }

    Vec3 FieldOf(std::string_view terminal) { return Where(fmt::format("Cabinet/{}/Field", terminal)); }

    /// Moves the hand so that `point`, which it carries, comes to `target`.
    void Bring(HandSide side, std::string_view point, Vec3 target, double seconds = 0.3) {
        MoveHand(side, HandPose(side).position + (target - Where(point)), seconds);
        Wait(0.1);
    }
    /// Comes from `from` (above), so that the hand touches nothing else on its way; it holds what lies at its palm.
    void TakeWith(HandSide side, Vec3 at, Vec3 from = {0, 0.15f, 0}) {
        const Vec3 palm = HandPose(side).rotation * Vec3{0, 0, 0.03f};
        MoveHand(side, at - palm + from);
        MoveHand(side, at - palm);
        Hold(side, DeviceButton::Grip);
        Wait(0.3);
    }
    void PutDown(HandSide side) {
        Release(side, DeviceButton::Grip);
        MoveHand(side, HandPose(side).position + Vec3{0, 0.15f, -0.2f});
        Wait(0.3);
    }
    /// Lays the tool back on the bench where it lay.
    void PutBack(HandSide side, std::string_view tool, Vec3 home) {
        MoveHand(side, HandPose(side).position + Vec3{0, 0.1f, 0});
        MoveHand(side, HandPose(side).position + (home + Vec3{0, 0.1f, 0} - Where(tool)), 0.3);
        MoveHand(side, HandPose(side).position + (home - Where(tool)));
        PutDown(side);
    }
    /// Takes a tool in the left hand, brings its working point to the end and presses the trigger.
    /// `jaw`, if given, is a part that stands open while the trigger rests.
    void UseOn(std::string_view tool, std::string_view point, const WireEndController& end, std::string_view jaw = {}) {
        const Vec3 home = Where(tool);
        TakeWith(HandSide::Left, home);
        if (!jaw.empty()) EXPECT_GT(Angle(ObjectAt(jaw).LocalRotation(), Quat()), 10) << jaw << " stands open";
        Bring(HandSide::Left, point, end.Owner().Position());
        Press(HandSide::Left, DeviceButton::Trigger);
        Wait(0.2);
        PutBack(HandSide::Left, tool, home);
    }
    /// Strips the end, puts a ferrule on it from the box and crimps it.
    void Prepare(const WireEndController& end) {
        UseOn("Bench/Stripper", "Bench/Stripper/Jaws", end);
        EXPECT_EQ(end.EndState(), WireEndController::WireEndState::Clipped);
        EXPECT_EQ(Hint(), "Ende abisoliert.");
        TakeWith(HandSide::Left, Where("Bench/Ferrules"));
        Wait(0.1);
        const Ref<SceneObject> ferrule = FindByName("Ferrule(Clone)");
        EXPECT_TRUE(ferrule) << "Grabbing the box puts a ferrule into the hand";
        if (ferrule) Bring(HandSide::Left, ferrule->FindDescendant("Mouth")->Label(), end.Owner().Position());
        EXPECT_EQ(end.EndState(), WireEndController::WireEndState::FerrulePlaced);
        EXPECT_FALSE(ferrule) << "The ferrule is on the end now";
        EXPECT_EQ(Hint(), "Aderendhülse aufgesteckt.");
        PutDown(HandSide::Left);
        UseOn("Bench/Crimper", "Bench/Crimper/Jaws", end, "Bench/Crimper/Left handle");
        EXPECT_EQ(end.EndState(), WireEndController::WireEndState::Crimped);
        EXPECT_EQ(Hint(), "Aderendhülse gecrimpt.");
    }
    /// The line on the bench that says what the last tool did to an end.
    std::string Hint() { return std::string(At<ui::Text>("Bench/Hint").GetText()); }
    /// Holds the drill's bit to the screw until it has turned, then takes it away.
    /// It runs the screw's turn of 0.3 s at once, and would run it back after 0.4 s.
    void Drill(std::string_view screw) {
        MoveHand(HandSide::Left, HandPose(HandSide::Left).position + (Where(screw) - Where("Bench/Drill/Chuck/Tip")),
                 0.2);
        Wait(0.1);
        EXPECT_GT(Angle(ObjectAt("Bench/Drill/Chuck").LocalRotation(), Quat()), 1) << "The chuck spins";
        Wait(0.23);
        MoveHand(HandSide::Left, HandPose(HandSide::Left).position + Vec3{0, 0, -0.1f}, 0.05);
        Wait(0.3);
    }
};

TEST_F(WiringInAHeadset, AWireFromTheSpoolIsCutPreparedLaidAndScrewedAndBecomesTwoCableRuns) {
    auto& spool = At<WireDispenseController>("Bench/Spool");
    const Ref<WireController> wire = spool.CurrentWire();
    TakeWith(HandSide::Right, wire->OneEnd()->Owner().Position());
    MoveHand(HandSide::Right, HandPose(HandSide::Right).position + Vec3{0.25f, 0.15f, -0.1f}, 0.5);
    Wait(0.2);

    const auto& line = ObjectAt("Bench/Spool/Line").GetComponent<LineRenderer>()->points;
    ASSERT_GT(line.size(), 4);
    const Vec3 cutters = Where("Bench/Cutter");
    TakeWith(HandSide::Left, cutters);
    Bring(HandSide::Left, "Bench/Cutter/Blades", line[line.size() / 2]);
    Press(HandSide::Left, DeviceButton::Trigger);
    Wait(0.2);
    PutBack(HandSide::Left, "Bench/Cutter", cutters);
    ASSERT_FALSE(wire->IsConnectedToDispenser()) << "The cutters cut the wire off the spool";
    EXPECT_NE(spool.CurrentWire(), wire);
    EXPECT_EQ(wire->GrabState(), WireController::WIREGRABSTATE::OneEndGrabbed);

    Prepare(*wire->OneEnd());
    Bring(HandSide::Right, wire->OneEnd()->Owner().Label(), FieldOf("X1 L2"), 0.5);
    Release(HandSide::Right, DeviceButton::Grip);
    Wait(0.5);
    EXPECT_TRUE(At<SnapField_Wire>("Cabinet/X1 L2/Field").snappedObject) << "The end sits in X1 L2";

    TakeWith(HandSide::Right, wire->OtherEnd()->Owner().Position(), {0, -0.15f, -0.1f});  // Below the laid end.
    Prepare(*wire->OtherEnd());
    Bring(HandSide::Right, wire->OtherEnd()->Owner().Label(), FieldOf("K1 3"), 0.5);
    Release(HandSide::Right, DeviceButton::Grip);
    MoveHand(HandSide::Right, HandPose(HandSide::Right).position + Vec3{0, 0.2f, -0.2f});
    Wait(0.5);
    EXPECT_TRUE(At<SnapField_Wire>("Cabinet/K1 3/Field").snappedObject) << "The other end sits in K1 3";

    const Vec3 drill = Where("Bench/Drill");
    TakeWith(HandSide::Left, drill);
    for (const std::string_view terminal : {"X1 L2", "K1 3"}) {
        auto& screw = At<ScrewBehaviour>(fmt::format("Cabinet/{}/Screw", terminal));
        Drill(screw.Owner().Label());
        EXPECT_TRUE(screw.IsTightlyScrewed()) << terminal;
        EXPECT_EQ(screw.IsRotationBlocked(), 1) << terminal << " is driven 720 degrees to its tight end";
        EXPECT_EQ(Hint(), "Klemme festgeschraubt.") << "the screw's head is too small to see it turn";
    }
    PutBack(HandSide::Left, "Bench/Drill", drill);

    for (const std::string_view terminal : {"X1 L2", "K1 3"}) {
        const SceneObject& mesh = ObjectAt(fmt::format("Cabinet/{0}/Cable {0}", terminal));
        EXPECT_TRUE(mesh.ActiveSelf()) << terminal;
        EXPECT_EQ(mesh.GetComponent<Renderer>()->SharedMaterial(), At<CableManager>("Wiring/Cables").darkBlueCable)
            << "Shown in the wire's colour";
    }
    EXPECT_FALSE(wire->DrawWireObj()->ActiveSelf()) << "The wire itself is hidden";
    EXPECT_FALSE(wire->OneEnd()->Owner().ActiveSelf() || wire->OtherEnd()->Owner().ActiveSelf());

    // The check board beside the cabinet takes a finger: one of the three supply wires is laid.
    const SceneObject& hand = ObjectAt("Player/VR/Right hand");
    const Vec3 button = Where("Check board/Check"), in = ObjectAt("Check board/Check").Forward();
    const auto fingerAt = [&](Vec3 point) {
        MoveHand(HandSide::Right, point - (Where("Player/VR/Right hand/Fingertip") - hand.Position()), 0.3);
    };
    fingerAt(button - in * 0.08f);
    fingerAt(button + in * 0.005f);
    Wait(0.3);
    fingerAt(button - in * 0.15f);
    EXPECT_EQ(At<ui::Text>("Check board/Result").GetText(), "Noch nicht richtig.");

    // The screwdriver at a screw turns it by the stick's sweep: a quarter circle counter-clockwise loosens by 90
    // degrees. Its teleporter rests while it is held.
    auto& screw = At<ScrewBehaviour>("Cabinet/X1 L2/Screw");
    const Vec3 screwdriver = Where("Bench/Screwdriver");
    TakeWith(HandSide::Left, screwdriver);
    Bring(HandSide::Left, "Bench/Screwdriver/Tip", screw.Owner().Position());
    for (const Vec2 stick : {Vec2{1, 0}, Vec2{0.7071f, 0.7071f}, Vec2{0, 1}}) PushStick(HandSide::Left, stick);
    PushStick(HandSide::Left, {});
    EXPECT_NEAR(screw.TotalRotation(), 90, 0.5) << "Loosened by the quarter circle";
    PutBack(HandSide::Left, "Bench/Screwdriver", screwdriver);
    LookAt(Where("Cabinet/K1/K1 3") + Vec3{0.25f, 0.05f, 0});
    Screenshot("wiring-bench-headset");
}

// The reel's loose end can be pulled out, let go of, where it stays, and taken again.
TEST_F(WiringInAHeadset, TheReelsLooseEndIsTakenAgainAfterItWasLetGo) {
    auto& spool = At<WireDispenseController>("Bench/Spool");
    const Ref<WireController> wire = spool.CurrentWire();
    TakeWith(HandSide::Right, wire->OneEnd()->Owner().Position());
    ASSERT_TRUE(wire->OneEnd()->GetComponent<Tavorin::Grabbable>()->IsGrabbed());
    MoveHand(HandSide::Right, HandPose(HandSide::Right).position + Vec3{-0.1f, 0, -0.1f}, 0.3);
    const Vec3 left = wire->OneEnd()->Owner().Position();
    PutDown(HandSide::Right);
    EXPECT_THAT(wire->OneEnd()->Owner().Position(), IsNear(left, 1e-3)) << "It stays where it was let go";
    TakeWith(HandSide::Right, wire->OneEnd()->Owner().Position());
    EXPECT_TRUE(wire->OneEnd()->GetComponent<Tavorin::Grabbable>()->IsGrabbed());
    const Vec3 taken = wire->OneEnd()->Owner().Position();
    MoveHand(HandSide::Right, HandPose(HandSide::Right).position + Vec3{0, 0.1f, -0.1f}, 0.3);
    Wait(0.2);
    EXPECT_GT(Distance(wire->OneEnd()->Owner().Position(), taken), 0.1f) << "It comes along again";
}

// A hand steered by the mouse touches the end wherever its ray meets it, a few centimetres off, and turns as it is
// carried. Each grasp takes the end into the hand; kept where it was touched, it would creep further away with every
// grasp, until it lay under the bench top.
TEST_F(WiringInAHeadset, TheReelsEndComesIntoTheHandAtEveryGraspHoweverItIsTouched) {
    const Ref<WireController> wire = At<WireDispenseController>("Bench/Spool").CurrentWire();
    const SceneObject& end = wire->OneEnd()->Owner();
    const SceneObject& hand = ObjectAt("Player/VR/Right hand");
    const struct {
        Vec3 touch, turn, carry;
    } grasps[] = {{{0.02f, 0, 0}, {0, 30, 0}, {-0.1f, 0.05f, -0.1f}},
                  {{0, 0, 0.025f}, {-35, 0, 0}, {0.05f, 0.05f, -0.1f}},
                  {{-0.02f, 0, -0.02f}, {20, -40, 0}, {0.1f, 0.02f, 0.05f}}};
    int grasp = 0;
    for (const auto& [touch, turn, carry] : grasps) {
        SCOPED_TRACE(fmt::format("grasp {}", ++grasp));
        TakeWith(HandSide::Right, end.Position() + touch);
        ASSERT_TRUE(end.GetComponent<Tavorin::Grabbable>()->IsGrabbed());
        PlaceHand(HandSide::Right, {HandPose(HandSide::Right).position + carry, Quat::Euler(turn.x, turn.y, turn.z)},
                  0.3);
        Wait(0.2);
        const Vec3 palm = hand.Position() + hand.Forward() * 0.03f;
        EXPECT_LT(Distance(end.Position(), palm), 0.005f) << "It sits in the hand";
        EXPECT_GT(Dot(end.Up(), -hand.Forward()), 0.95f) << "The wire leaves it back through the hand";
        EXPECT_GT(end.Position().y, Where("Bench/Spool").y) << "Above the bench top";
        PutDown(HandSide::Right);
    }
}

/// The wiring bench on its own, with a headset that the mouse and keys steer.
TestUser::Options SteeredAtTheBench() {
    return {.scene = "scenes/wiring-bench", .vr = true, .provide = [](Engine& starting) {
                starting.Provide<Headset>(std::make_shared<SteeredHeadset>());
            }};
}

/// Looks down at the bench and its tools, and reaches out as far as one who works there.
void LookDownAtTheBench(Visitor& ann) {
    ann.Wait(1.5);
    ann.Hold(MouseButton::Right);
    ann.MoveMouseBy({0, -180}, 0.3);
    ann.Release(MouseButton::Right);
    ann.Scroll(-8);
    ann.Wait(0.2);
}

// Steered by mouse and keys, a hand lifts each pair of pliers off the bench, carries it aside and lets go: the pliers
// drop onto the bench and lie there, in view.
TEST(WiringBenchRoom, PliersLetGoByTheSteeredHandLieOnTheBench) {
    Visitor ann(SteeredAtTheBench());
    LookDownAtTheBench(ann);
    const float benchTop = ObjectAt("Bench/Table").GetComponent<Collider>()->WorldBounds().Max().y;
    for (const std::string_view tool : {"Bench/Cutter", "Bench/Stripper"}) {
        SCOPED_TRACE(tool);
        const Vec3 onTheBench = ann.Where(tool);
        Collider& box = *ObjectAt(tool).GetComponent<Collider>();
        ann.PointAt(onTheBench);
        ann.Hold(Key::Space);
        ann.Wait(0.5);
        ASSERT_GT(ann.Where(tool).y, onTheBench.y + 0.02f) << "it is carried";
        ann.MoveMouseBy({-60, 40}, 0.3);
        ann.Release(Key::Space);
        ann.Wait(1.5);
        const Vec3 laid = ann.Where(tool);
        EXPECT_GT(Distance(laid.WithY(0), onTheBench.WithY(0)), 0.03f) << "it was carried aside";
        EXPECT_NEAR(box.WorldBounds().Min().y, benchTop, 0.003f) << "it lies on the bench top, not in it or over it";
        ann.Wait(0.5);
        EXPECT_THAT(ann.Where(tool), IsNear(laid, 0.002)) << "it is at rest";
    }
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

// The mouse gives no depth: a gripped tool brings its jaws to the wire end under the pointer, and strips it there.
TEST(WiringBenchRoom, TheSteeredHandBringsTheStrippersJawsToTheEndUnderThePointer) {
    Visitor ann(SteeredAtTheBench());
    LookDownAtTheBench(ann);
    ann.PointAt(ann.Where("Bench/Stripper"));
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    const auto& end = At<WireEndController>("Bench/Loose light-blue wire/One end");
    ann.PointAt(end.Owner().Position(), 0.5);
    ann.Wait(0.5);
    EXPECT_LT(Distance(ann.Where("Bench/Stripper/Jaws"), end.Owner().Position()), 0.012f) << "the jaws are at the end";
    ann.Hold(MouseButton::Left);  // The trigger.
    ann.Wait(0.1);
    ann.Release(MouseButton::Left);
    ann.Wait(0.2);
    EXPECT_EQ(end.EndState(), WireEndController::WireEndState::Clipped);
    EXPECT_EQ(At<ui::Text>("Bench/Hint").GetText(), "Ende abisoliert.")
        << "the bench says so: the bare copper is small";
    ann.PointAt(ann.Where("Bench/Table") + Vec3{0.2f, 0.9f, -0.1f}, 0.3);
    ann.Wait(0.3);
    EXPECT_GT(ann.Where("Bench/Stripper").y, 0.92f) << "over the bare bench it is carried clear of the top";
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

// Steered by mouse and keys: the reel's wire is pulled out, let go of and cut, its end taken again where it lies
// beside the box of ferrules (the hand's volume reaches both: it takes the nearer), laid into K1 1 and screwed
// there; then the free end is taken and carried off.
TEST(WiringBenchRoom, TheSteeredHandTakesEachEndOfACutWireEvenBesideTheFerrulesOrWithTheOtherScrewed) {
    Visitor ann(SteeredAtTheBench());
    LookDownAtTheBench(ann);
    auto& spool = At<WireDispenseController>("Bench/Spool");
    const Ref<WireController> taken = spool.CurrentWire();
    WireController& wire = *taken;
    ann.PointAt(wire.OneEnd()->Owner().Position(), 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    ann.MoveMouseBy({-80, -60}, 0.5);
    ann.Release(Key::Space);
    ann.Wait(0.3);
    ann.Hold(Key::LeftShift);
    ann.PointAt(ann.Where("Bench/Cutter"), 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    const auto& line = ObjectAt("Bench/Spool/Line").GetComponent<LineRenderer>()->points;
    ann.PointAt(line[line.size() / 2], 0.5);
    ann.Wait(0.3);
    ann.Hold(MouseButton::Left);
    ann.Wait(0.1);
    ann.Release(MouseButton::Left);
    ann.Wait(0.3);
    ASSERT_FALSE(wire.IsConnectedToDispenser());
    ann.PointAt(ann.Where("Bench/Table") + Vec3{0.2f, 0.9f, -0.1f}, 0.3);
    ann.Release(Key::Space);
    ann.Release(Key::LeftShift);
    ann.Wait(1);
    ann.PointAt(wire.OneEnd()->Owner().Position(), 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    ASSERT_TRUE(wire.OneEnd()->GetComponent<Tavorin::Grabbable>()->IsGrabbed()) << "not a ferrule from the box";
    for (const auto state : {WireEndController::WireEndState::Clipped, WireEndController::WireEndState::FerrulePlaced,
                             WireEndController::WireEndState::Crimped}) {
        wire.OneEnd()->ChangeEndState(state);
    }
    ann.PointAt(ann.Where("Cabinet/K1 1/Field"), 0.8);
    ann.Wait(0.3);
    ann.Release(Key::Space);
    ann.Wait(0.5);
    ASSERT_TRUE(At<SnapField_Wire>("Cabinet/K1 1/Field").snappedObject) << "the one end sits in K1 1";
    auto& screw = At<ScrewBehaviour>("Cabinet/K1 1/Screw");
    screw.AutoRotateScrew();
    ann.Wait(0.6);
    ASSERT_TRUE(screw.IsTightlyScrewed());
    ASSERT_TRUE(At<WireScrewedPoint>("Cabinet/K1 1").IsWireFixed()) << "the one end is screwed in";

    const SceneObject& end = wire.OtherEnd()->Owner();
    const Vec3 lay = end.Position();
    ann.PointAt(ann.Where("Bench/Drill"), 0.5);
    ann.Wait(0.5);
    ann.PointAt(lay, 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    ASSERT_TRUE(end.GetComponent<Tavorin::Grabbable>()->IsGrabbed()) << "the free end is in the hand";
    ann.MoveMouseBy({-60, 40}, 0.3);
    ann.Wait(0.3);
    EXPECT_GT(Distance(end.Position(), lay), 0.03f) << "it comes along";
    EXPECT_TRUE(At<WireScrewedPoint>("Cabinet/K1 1").IsWireFixed()) << "the screwed end stays";
    ann.Release(Key::Space);
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

// Steered by mouse and keys, the cutters are held over the reel's line where it hangs in the air: the pointer is
// near it, between its points and a few pixels to the side, as a hand on a mouse puts it, and the trigger cuts there.
struct NearTheLine {
    float along;  ///< Between the middle points of the line, 0 to 1.
    float aside;  ///< Pixels across the line on the screen.
};

class CuttingTheHangingLine : public testing::TestWithParam<NearTheLine> {};

TEST_P(CuttingTheHangingLine, TheSteeredCuttersCutTheLineThePointerPassesNear) {
    const auto [along, aside] = GetParam();
    Visitor ann(SteeredAtTheBench());
    LookDownAtTheBench(ann);
    const Ref<WireController> wire = At<WireDispenseController>("Bench/Spool").CurrentWire();
    ann.PointAt(wire->OneEnd()->Owner().Position(), 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);
    ann.MoveMouseBy({-80, -60}, 0.5);
    ann.Release(Key::Space);
    ann.Wait(0.3);
    ann.Hold(Key::LeftShift);
    ann.PointAt(ann.Where("Bench/Cutter"), 0.5);
    ann.Hold(Key::Space);
    ann.Wait(0.5);

    const auto& line = ObjectAt("Bench/Spool/Line").GetComponent<LineRenderer>()->points;
    ASSERT_GT(line.size(), 4);
    const Camera& camera = *Camera::Main();
    const Vec2 a = camera.WorldToScreen(line[line.size() / 2 - 1]).XY(),
               b = camera.WorldToScreen(line[line.size() / 2]).XY();
    const Vec2 across = Vec2{a.y - b.y, b.x - a.x}.Normalized();
    ann.MoveMouse(Lerp(a, b, along) + across * aside, 0.5);
    ann.Wait(0.3);
    ann.Hold(MouseButton::Left);
    ann.Wait(0.1);
    ann.Release(MouseButton::Left);
    ann.Wait(0.3);
    EXPECT_FALSE(wire->IsConnectedToDispenser()) << "the cutters cut the line";
    ann.Release(Key::Space);
    ann.Release(Key::LeftShift);
    ann.Wait(1.5);
    const float benchTop = ObjectAt("Bench/Table").GetComponent<Collider>()->WorldBounds().Max().y;
    for (const auto& end : {wire->OneEnd(), wire->OtherEnd()}) {
        EXPECT_GT(end->Owner().Position().y, benchTop) << "the freed wire lies on the bench, within reach";
    }
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pointers, CuttingTheHangingLine,
                         testing::Values(NearTheLine{0.5f, 0}, NearTheLine{0.3f, 3}, NearTheLine{0.7f, -4}));

// Inside the application a headset user finds the check board beside the cabinet, and no desk panel over the view.
TEST(WiringBenchRoom, InAHeadsetTheDesksPanelGivesWayToTheCheckBoard) {
    Visitor ann({.vr = true});
    ann.EnterSharedRoom("wiring-bench");
    ASSERT_TRUE(FindByName("Check board"));
    EXPECT_TRUE(FindByName("Check board")->ActiveInHierarchy());
    const Ref<SceneObject> panel = FindByName("Panel/Panel/Colours", Inactive::Include);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->ActiveInHierarchy());
}

TEST(WiringBenchRoom, TheCheckBoardPutsDroppedToolsBackOnTheBench) {
    Visitor ann({.vr = true});
    ann.EnterSharedRoom("wiring-bench");
    ann.Use();
    SceneObject& drill = *FindByName("Bench/Drill");
    const Vec3 onTheBench = drill.Position();
    drill.SetPosition(onTheBench + Vec3{1.5f, -0.5f, 0.5f});
    ann.Wait(1);
    ann.Use();
    ASSERT_GT(Distance(drill.Position(), onTheBench), 1) << "the drill is on the floor";
    At<Tavorin::VRButton>("Check board/Return tools").HandleClick();
    ann.Wait(0.5);
    ann.Use();
    EXPECT_LT(Distance(drill.Position(), onTheBench), 0.02f);
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Electrical
