#include <fstream>

#include "engine/core/storage/Profile.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/highlighting/HighlightController.h"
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

    /// Drags from one terminal to another with the left button held.
    void Wire(std::string_view from, std::string_view to) {
        PointAt(FieldOf(from));
        Hold(MouseButton::Left);
        Wait(0.2);
        PointAt((FieldOf(from) + FieldOf(to)) * 0.5f + Vec3{0.02f, 0, 0});
        PointAt(FieldOf(to));
        Release(MouseButton::Left);
        Wait(0.6);
    }
    std::string Result() { return At<ui::Text>("Panel/Result").GetText(); }
};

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

    // The pre-attached end is carried into its terminal.
    const std::string end = "Control box/Cable 9/Cable End 9", field = "Control box/X3 9/X3 Klemme 9";
    Take(Where(end));
    Wait(0.2);
    EXPECT_TRUE(Holds()) << "The cable end can be taken by the mouse";
    CarryBy(Where(field) - Where(end));
    LetGo();
    Wait(0.8);
    EXPECT_TRUE(At<SnapField_Wire>(field).snappedObject);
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

}  // namespace
}  // namespace Electrical
