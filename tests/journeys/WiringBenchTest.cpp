#include "engine/ui/graphics/Text.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/WireTerminals.h"
#include "support/app/TestUser.h"
#include "support/interaction/Interacting.h"
#include "support/ui/Viewer.h"

namespace Electrical {
namespace {

using namespace support;

/// A trainee at the wiring bench, at the desk.
class WiringBench : public testing::Test, public TestUser {
protected:
    WiringBench() : TestUser({.scene = "scenes/wiring-bench"}) { Wait(1.5); }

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

}  // namespace
}  // namespace Electrical
