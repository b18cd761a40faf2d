#include <fstream>

#include "engine/core/storage/Profile.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/pointer/Cursor.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/tools/DesktopTools.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/ConnectionList.h"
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
    EXPECT_TRUE(At<ScrewBehaviour>("Cabinet/X1 L1/Screw").IsTightlyScrewed());
    EXPECT_TRUE(ObjectAt("Cabinet/X1 L1/Cable mesh").ActiveSelf());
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

TEST_F(WiringBench, TheControlBoxTakesItsCableEndAndListsItsTerminalsInTheConnectionsFile) {
    const auto screwMarked = [] { return At<Tavorin::HighlightController>("Control box/X3 9/Screw").IsMarked(); };
    Click("Bedienkasten prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(),
              "Bedienkasten noch nicht richtig: falsche Kabel rot, falsche Farbe orange, fehlende Klemmen leuchten.");
    EXPECT_TRUE(screwMarked()) << "The terminal still missing its cable end lights its screw";

    PlugCableEnd("9");
    EXPECT_TRUE(At<SnapField_Wire>("Control box/X3 9/X3 Klemme 9").snappedObject);
    Click("Bedienkasten prüfen");
    Wait(0.3);
    EXPECT_EQ(Result(), "Bedienkasten richtig verdrahtet.");
    EXPECT_FALSE(screwMarked());

    At<WriteCableConnectionsToCSV>("Wiring/Export").PrintConnectionsCSV();
    std::ifstream file(Service<Profile>().desktop / "Kabelverbindungen.csv", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_THAT(written, testing::HasSubstr("\nBedienkasten:;\nFarbe:;Knotenpunkt-Anschlüsse:\n"
                                            "dunkelblau;X3:7;7;8;\n-;X3:9;9;\n"));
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

}  // namespace
}  // namespace Electrical
