/*
 * Drives a two-pole voltage tester inside a small simulated installation and reads back what it
 * displays. Probe puts the two leads on named nodes, and the checks follow at once, with no engine
 * step in between. Readings come from the text objects, while an LED counts as lit by the material
 * its renderer shares, so the emissive and non-emissive materials in the scene text have to stay
 * distinct. The last test bypasses probing and calls the number formatter directly.
 */
#include "scenarios/electrical/circuit/Conductor.h"
#include "scenarios/electrical/circuit/MeasuringDevice.h"
#include "support/electrical/Workshop.h"

namespace ESim {
namespace {

using support::At;
using support::ObjectAt;

class TwoPoleTester : public testing::Test {
protected:
    // Runs as the initialiser of `tester`, so it returns the reference and must not use that
    // member itself. The quoted values in the component are names of the children listed below it:
    // "CXX": "120" points at the child "120", and renaming one means renaming both.
    KendrixMeasuringDevice& Build() {
        test.Load(support::SmallInstallation() + "," + R"(
            { "name": "Tester", "KendrixMeasuringDevice": {
                "VoltageDisplay": "Volts", "PhaseDisplay": "Hz", "Vac": "AC", "phaseRotationCW": "CW",
                "phaseRotationCCW": "CCW", "L": "50", "CXX": "120", "CCXXX": "230", "CD": "400",
                "outerConductor": "Outer", "continuity": "Lamp", "redEmissive": { "type": "Material", "color": "red" },
                "redNonEmissive": { "type": "Material", "color": "black" },
                "greenEmissive": { "type": "Material", "color": "green" },
                "greenNonEmissive": { "type": "Material", "color": "grey" },
                "whiteEmissive": { "type": "Material", "color": "white" },
                "whiteNonEmissive": { "type": "Material", "color": "grey" },
                "greenRightHalo": "Right halo", "greenLeftHalo": "Left halo", "red400Halo": "400 halo",
                "redAussenleiterHalo": "Outer halo", "yellowDurchgangsHalo": "Lamp halo" },
              "children": [
                { "name": "Volts", "Text3D": {} }, { "name": "Hz", "Text3D": {} }, { "name": "AC" },
                { "name": "CW", "MeshRenderer": {} }, { "name": "CCW", "MeshRenderer": {} },
                { "name": "50", "MeshRenderer": {} }, { "name": "120", "MeshRenderer": {} },
                { "name": "230", "MeshRenderer": {} }, { "name": "400", "MeshRenderer": {} },
                { "name": "Outer", "MeshRenderer": {} }, { "name": "Lamp", "MeshRenderer": {} },
                { "name": "Right halo" }, { "name": "Left halo" }, { "name": "400 halo" }, { "name": "Outer halo" },
                { "name": "Lamp halo" } ] })");
        test.Step();
        return At<KendrixMeasuringDevice>("Tester");
    }

    // An empty name lifts that lead off. The leads are set one after the other, so for a moment
    // the new first node is paired with the previous second one.
    void Probe(std::string_view first, std::string_view second) {
        tester.SetNode1(first.empty() ? nullptr : &At<ENode>(first));
        tester.SetNode2(second.empty() ? nullptr : &At<ENode>(second));
    }
    std::string Shown(std::string_view text) { return At<ui::Text>(text).GetText(); }
    bool Lit(std::string_view led) {
        return At<MeshRenderer>("Tester/" + std::string(led)).SharedMaterial() == tester.redEmissive ||
               At<MeshRenderer>("Tester/" + std::string(led)).SharedMaterial() == tester.greenEmissive ||
               At<MeshRenderer>("Tester/" + std::string(led)).SharedMaterial() == tester.whiteEmissive;
    }
    // The result follows this fixed list, not the order in which the LEDs came on, so ElementsAre
    // has to name them in the same order.
    std::vector<std::string> LitLeds() {
        std::vector<std::string> lit;
        for (const char* led : {"50", "120", "230", "400", "Outer", "CW", "CCW", "Lamp"}) {
            if (Lit(led)) lit.emplace_back(led);
        }
        return lit;
    }

    TestEngine test{support::RegisterWorkshop};
    // Must stay below `test`: members are initialised in declaration order, and Build() already
    // loads the scene and steps the engine.
    KendrixMeasuringDevice& tester = Build();
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(TwoPoleTester, ReadsPhaseToNeutralAndLineToLineWithTheRotation) {
    Probe("L1 A", "N A");
    EXPECT_EQ(Shown("Volts"), "230");
    EXPECT_EQ(Shown("Hz"), "50 Hz");
    EXPECT_THAT(LitLeds(), ElementsAre("50", "120", "230"));

    Probe("L1 A", "L2 A");
    // Two 230 V phases 120 degrees apart differ by 230 × √3 = 398.37 V. The "400" LED lights
    // although the reading stays just below its name.
    EXPECT_EQ(Shown("Volts"), "398.37");
    EXPECT_THAT(LitLeds(), ElementsAre("50", "120", "230", "400", "CW"));
    EXPECT_TRUE(ObjectAt("Right halo").ActiveSelf());

    // Swapping the leads keeps the voltage LEDs and reverses the rotation; the halo of the
    // previous reading has to go out as well.
    Probe("L2 A", "L1 A");
    EXPECT_THAT(LitLeds(), ElementsAre("50", "120", "230", "400", "CCW"));
    EXPECT_TRUE(ObjectAt("Left halo").ActiveSelf());
    EXPECT_FALSE(ObjectAt("Right halo").ActiveSelf());
}

TEST_F(TwoPoleTester, OneNodeTwiceShowsSinglePoleIndicationAndContinuity) {
    Probe("L1 A", "L1 A");
    EXPECT_EQ(Shown("Volts"), "0");
    EXPECT_THAT(LitLeds(), ElementsAre("Outer", "Lamp"));

    Probe("", "PE A");
    EXPECT_THAT(LitLeds(), IsEmpty()) << "A dead lead and nothing";
    Probe("L1 A", "L1");
    EXPECT_THAT(LitLeds(), ElementsAre("Outer", "Lamp")) << "0.2 ohm of the same phase";
    Probe("L1 A", "L2 A");
    EXPECT_FALSE(Lit("Lamp")) << "Different phases never show continuity";
}

TEST_F(TwoPoleTester, ContinuityEndsAboveOneOhm) {
    auto& path = *ObjectAt("L1").GetComponentInChildren<Conductor>();
    // The limit is inclusive: 1 ohm still lights the lamp, 1.01 does not. The nodes are the same
    // in each round, so setting an unchanged node has to measure again, or the lamp would stay lit
    // in the last one.
    for (const auto [ohms, lit] : {std::pair{0.5f, true}, {1.f, true}, {1.01f, false}}) {
        path.resistance = ohms;
        Probe("L1", "L1 A");
        EXPECT_EQ(Lit("Lamp"), lit) << ohms;
    }
}

TEST_F(TwoPoleTester, OpeningAnUpstreamSwitchMeasuresAgainWithoutMovingAProbe) {
    Probe("L1 B", "N A");
    EXPECT_EQ(Shown("Volts"), "230");
    // No Probe call follows, so the new reading can only come from the tester noticing the change
    // in the circuit.
    At<RCD>("RCD").flipRCDSwitch(false);
    EXPECT_EQ(Shown("Volts"), "0");
    EXPECT_THAT(LitLeds(), IsEmpty());
    At<RCD>("RCD").flipRCDSwitch(true);
    EXPECT_EQ(Shown("Volts"), "230");

    // The second lead leaves the node that the first one still touches.
    Probe("L1 B", "L1 B");
    // If both leads shared one subscription to "L1 B", the second one leaving would silence the
    // first too, and the reading would stay at 230 once the switch opens.
    Probe("L1 B", "N A");
    At<RCD>("RCD").flipRCDSwitch(false);
    EXPECT_EQ(Shown("Volts"), "0") << "The first lead still follows its node";
}

TEST_F(TwoPoleTester, ReadingsRoundHalfToEven) {
    // In hundredths, 45.5 goes to the even 46 and 44.5 to the even 44, where rounding half up
    // would give 45. The third value, 45.71, is no tie and simply goes to the nearest.
    for (const auto [value, text] : {std::pair{0.455f, "0.46"}, {0.445f, "0.44"}, {0.4571f, "0.46"}}) {
        tester.measuredValue = value;
        tester.formatMeasuredValueToString();
        EXPECT_EQ(tester.formattedMeasuredValue, text);
    }
}

}  // namespace
}  // namespace ESim
