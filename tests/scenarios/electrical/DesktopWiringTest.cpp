/*
 * Drives wiring at the desk: a mouse drag between two terminals lays a wire, and a removal mode
 * takes one away again. The fixture loads a dispenser with two wire templates, a panel of toggles,
 * a preview line and the manager that ties them together. Each test adds its terminals or wire
 * afterwards, acts in steps through the pointer or the manager's own calls, and then reads the
 * result from the manager, the terminals and the scene.
 */
#include "Wiring.h"
#include "engine/input/Input.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/widgets/Toggle.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/DesktopCabeling.h"

namespace Electrical {
namespace {

using testing::IsEmpty;

/// Wiring by mouse from the headset's camera, which looks down the z axis.
class DesktopWiring : public Bench {
protected:
    DesktopCabelingManager& Build() {
        // The templates are added before the scene, which names them by path without the
        // extension.
        test.AddFile("wires/blue.jsonc", WireText("Blue wire"));
        test.AddFile("wires/green.jsonc", WireText("Green wire", here, R"(, "wireColor": 2)"));
        // The green toggle starts on and the blue one off, so the manager begins with the
        // yellow-green template before a test touches anything.
        test.Load(R"({ "name": "Dispenser", "FinishedCableDispenser": { "darkBlueCablePrefab": "wires/blue",
              "yellowGreenCablePrefab": "wires/green" } },
            { "name": "Panel", "children": [{ "name": "Blue", "Toggle": { "isOn": false } },
              { "name": "Green", "Toggle": { "isOn": true } }, { "name": "Remove", "Toggle": {} }] },
            { "name": "Preview", "LineRenderer": {} },
            { "name": "Cabling", "DesktopCabelingManager": { "cableDispenser": "/Dispenser", "darkBlue": "/Panel/Blue",
              "yellowGreen": "/Panel/Green", "lineRenderer": "/Preview", "removalModeToggle": "/Panel/Remove",
              "UI_CableSelection": "/Panel" } })");
        Step();
        return At<DesktopCabelingManager>("Cabling");
    }

    // Initialised after the Bench base, so the engine it brings is ready when Build loads the
    // scene.
    DesktopCabelingManager& cabling = Build();
};

TEST_F(DesktopWiring, DraggingFromTerminalToTerminalLaysAWireOfTheChosenColourAndTightensIt) {
    WireScrewedPoint &a = AddTerminal("A", {-0.1f, 1.6f, 1}), &b = AddTerminal("B", {0.1f, 1.6f, 1});
    EXPECT_EQ(cabling.CablePrefab(), LoadAsset<Template>("wires/green"));

    PointAt(FieldOf(a).Owner().Position());
    EXPECT_EQ(cabling.CurrentHitSnapField().Get(), &FieldOf(a));
    EXPECT_TRUE(ScrewOf(a).GetComponent<Tavorin::HighlightController>()->IsMarked());
    PointAt({0, 2, 3});  // Empty space keeps the terminal.
    EXPECT_EQ(cabling.CurrentHitSnapField().Get(), &FieldOf(a));
    PointAt(FieldOf(a).Owner().Position());
    Hold(MouseButton::Left);
    Step();
    // Midway between the terminals and 0.05 above them: the drag is under way and has no second
    // terminal yet, so the preview runs from A to the pointer.
    PointAt({0, 1.65f, 1});
    const auto& preview = *ObjectAt("Preview").GetComponent<LineRenderer>();
    EXPECT_TRUE(preview.Enabled());
    EXPECT_EQ(preview.points.size(), 40);
    EXPECT_THAT(preview.points.front(), IsNear(FieldOf(a).Owner().Position(), 1e-5));

    PointAt(FieldOf(b).Owner().Position());
    Release(MouseButton::Left);
    // Laying goes on after the release. Half a second is enough for both ends to snap in and the
    // screws to tighten.
    Wait(0.5);
    EXPECT_FALSE(preview.Enabled());
    ASSERT_TRUE(cabling.LastCable());
    const auto& wire = *cabling.LastCable()->GetComponent<WireController>();
    EXPECT_EQ(wire.WireColor(), WireController::WIRECOLOR::YellowGreen);
    // Drag direction decides the ends: the first one sits where the drag began, the other where it
    // was released.
    EXPECT_EQ(FieldOf(a).snappedObject->Owner().GetComponent<WireEndController>(), wire.OneEnd());
    EXPECT_EQ(FieldOf(b).snappedObject->Owner().GetComponent<WireEndController>(), wire.OtherEnd());
    EXPECT_TRUE(a.IsWireFixed() && b.IsWireFixed());
    EXPECT_TRUE(ScrewOf(a).IsTightlyScrewed());

    PointAt(FieldOf(a).Owner().Position());
    EXPECT_FALSE(cabling.CurrentHitSnapField()) << "A locked terminal is no target";
}

TEST_F(DesktopWiring, ReleasingOverTheStartTerminalLaysNothingAndADragEndsRemovalMode) {
    WireScrewedPoint& a = AddTerminal("A", {-0.1f, 1.6f, 1});
    cabling.ToggleRemovalMode();
    EXPECT_TRUE(At<ui::Toggle>("Panel/Remove").IsOn());
    PointAt(FieldOf(a).Owner().Position());
    // No second terminal is reached, so no cable results, and the start terminal is forgotten too,
    // which leaves the next drag to begin afresh.
    Press(MouseButton::Left);
    Wait(0.1);
    EXPECT_FALSE(cabling.RemovalModeEnabled());
    EXPECT_FALSE(At<ui::Toggle>("Panel/Remove").IsOn());
    EXPECT_FALSE(cabling.LastCable());
    EXPECT_FALSE(cabling.FirstHitSnapField());

    At<ui::Toggle>("Panel/Blue").SetIsOn(true);
    EXPECT_EQ(cabling.CablePrefab(), LoadAsset<Template>("wires/blue"));
}

TEST_F(DesktopWiring, InRemovalModeAGrabbedWireGoesAndFreesItsTerminals) {
    WireController& wire = AddWire("Wire");
    wire.DrawWireObj()->AddComponent<DesktopCableRemover>();
    WireScrewedPoint& a = AddTerminal("A", {-0.1f, 1.6f, 1});
    // The end is inserted and the screw turned first, so that the last check has a snapped object
    // and a fixed wire to see undone.
    Insert(wire.OneEnd(), a);
    Turn(a);
    cabling.ToggleRemovalMode();
    // The remover found the manager when it was made; on the desktop no headset is on.
    const auto remover = wire.DrawWireObj()->GetComponent<DesktopCableRemover>();
    remover->DesktopCabelingManager = &cabling;
    if (!Xr::IsActive()) {
        remover->DespawnCable();
        Step();
        // ObjectAt throws for a path that leads nowhere, so the exception proves that the whole
        // wire went and not only its drawn part, which carries the remover.
        EXPECT_THROW(ObjectAt("Wire"), Error);
        EXPECT_FALSE(FieldOf(a).snappedObject || a.IsWireFixed());
    }
}

}  // namespace
}  // namespace Electrical
