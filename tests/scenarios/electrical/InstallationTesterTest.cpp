/*
 * Tests a measuring device with many menus, from its buttons and lockout to the values in its text
 * fields. The scene is put together from generated pieces, one per menu. A test picks a menu with
 * SetMeasurement, puts the leads on nodes with Probe, and then either presses a button and lets
 * time run or calls Evaluate for an immediate result. It reads fields, pop-ups and icons by name.
 * The first press of start only lights the screen, so tests that work with the buttons spend one
 * on that.
 */
#include "engine/physics/Collider.h"
#include "interaction/buttons/FlipSwitch.h"
#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "support/electrical/Workshop.h"

namespace ESim {
namespace {

using support::At;
using support::ObjectAt;
using testing::ElementsAre;

/// A menu with `count` value fields "<name> 0" ... whose standard value is "std" and whose help pages are `pages`.
std::string Menu(std::string_view name, std::string_view measurement, int count, int pages = 0,
                 std::string_view extra = "") {
    // Two texts grow side by side: the menu's settings and the scene objects they point to. They
    // belong in different places of the scene, so they are returned as one string with a mark
    // between them.
    std::string values, children = fmt::format(R"({{ "name": "{} screen" }})", name);
    for (int i = 0; i < count; ++i) {
        values += fmt::format(R"({}{{ "textField": "/Tester/{} {}", "standardValue": "std" }})", i ? "," : "", name, i);
        children += fmt::format(R"(, {{ "name": "{} {}", "Text3D": {{}} }})", name, i);
    }
    std::string help;
    // Help pages start inactive, so an active one was opened by the help button.
    for (int i = 0; i < pages; ++i) {
        help += fmt::format(R"({}"/Tester/{} help {}")", i ? "," : "", name, i);
        children += fmt::format(R"(, {{ "name": "{} help {}", "active": false }})", name, i);
    }
    return fmt::format(R"("{0}": {{ "measurement": "{1}", "measurementScreen": "/Tester/{0} screen", "values": [{2}],
        "helpScreens": [{3}] {4} }})",
                       name, measurement, values, help, extra) +
           "\n@" + children;
}

class InstallationTester : public testing::Test {
protected:
    CalmirexMeasuringDevice& Build() {
        std::string menus, children;
        // The field counts match the indices the tests read. The menu called none has neither
        // fields nor pages and serves the case of a help button with nothing to show.
        for (const std::string& menu :
             {Menu("rE", "RE", 1), Menu("rLo", "RLo", 2, 3), Menu("iN", "IN", 1), Menu("iF", "IF", 1),
              Menu("zLPE", "ZLPE", 4), Menu("zLN", "ZLN", 4), Menu("u1", "U1", 2), Menu("none", "none", 0),
              Menu("rIso", "RIso", 3, 0, R"(, "submenus": ["/Tester/Sub 0", "/Tester/Sub 1"],
                   "submenuValues": ["/Tester/Sub 0/Volts", "/Tester/Sub 1/Volts"],
                   "enabledContextButtonIndices": [1])"),
              Menu("u3", "U3", 4, 0, R"(, "secondaryIcons": ["/Tester/I0", "/Tester/I1", "/Tester/I2",
                   "/Tester/I3", "/Tester/I4", "/Tester/I5", "/Tester/I6", "/Tester/I7", "/Tester/I8", "/Tester/I9",
                   "/Tester/I10"])")}) {
            // Cuts at the mark that Menu left; the + 2 skips its two characters. Each group of
            // children gets a leading comma because it follows fixed children in the list below.
            const auto at = menu.find("\n@");
            menus += (menus.empty() ? "" : ",") + menu.substr(0, at);
            children += "," + menu.substr(at + 2);
        }
        // Eleven icons, 0 to 10, to match the list that the three-phase menu names.
        for (int i = 0; i <= 10; ++i) children += fmt::format(R"(, {{ "name": "I{}" }})", i);
        for (int i = 0; i < 6; ++i) children += fmt::format(R"(, {{ "name": "Marker {}" }})", i);
        // Pop-ups start inactive, so one that shows was raised by the device. The keys get
        // colliders because the menus switch these on and off.
        for (int i = 0; i < 5; ++i) {
            children += fmt::format(R"(, {{ "name": "Pop-up {}", "active": false }})", i);
            children += fmt::format(R"(, {{ "name": "Key {}", "BoxCollider": {{ "trigger": true }} }})", i);
        }
        // Only this literal needs doubled braces. The installation is joined on unformatted, and
        // the generated pieces go in as arguments, whose braces are left alone.
        test.Load(support::SmallInstallation() + "," +
                  fmt::format(R"(
            {{ "name": "Tester", "CalmirexMeasuringDevice": {{ "screen": "Screen", "rcd": "/RCD", "groundMP": "/Earth",
                "probeL3": "Lead 3", "walkingIcon": "Walking", "standingIcon": "Standing",
                "popUps": ["Pop-up 0", "Pop-up 1", "Pop-up 2", "Pop-up 3", "Pop-up 4"], "popUpBackground": "Backdrop",
                "subMenuMarkers": ["Marker 0", "Marker 1", "Marker 2", "Marker 3", "Marker 4", "Marker 5"],
                "contextButtonColliders": ["Key 0", "Key 1", "Key 2", "Key 3", "Key 4"], {} }},
              "children": [ {{ "name": "Screen", "active": false }}, {{ "name": "Lead 3", "active": false }},
                {{ "name": "Walking" }}, {{ "name": "Standing" }}, {{ "name": "Backdrop" }},
                {{ "name": "Sub 0", "children": [{{ "name": "Volts", "Text3D": {{}} }}] }},
                {{ "name": "Sub 1", "children": [{{ "name": "Volts", "Text3D": {{}} }}] }} {} ] }})",
                              menus, children.substr(1) == "" ? "" : children));
        test.Step();
        return At<CalmirexMeasuringDevice>("Tester");
    }

    // An empty name clears that lead. The third is set on each call, so a test never keeps one
    // from an earlier call by accident.
    void Probe(std::string_view first, std::string_view second, std::string_view third = "") {
        const auto node = [](std::string_view name) { return name.empty() ? nullptr : &At<ENode>(name); };
        tester.SetNode1(node(first));
        tester.SetNode2(node(second));
        tester.SetNode3(node(third));
    }
    std::string Value(std::string_view menu, int index) {
        return At<ui::Text>(fmt::format("Tester/{} {}", menu, index)).GetText();
    }
    // Waits out the lockout of a fifth of a second after the press; otherwise the next press would
    // be ignored.
    void Press(void (CalmirexMeasuringDevice::*button)()) {
        (tester.*button)();
        test.Run(0.25);
    }
    bool Shows(std::string_view object) { return ObjectAt("Tester/" + std::string(object)).ActiveSelf(); }
    // The lowest icon that is active, or -1 if none is. A second active one would go unnoticed.
    int IconShown() {
        for (int i = 0; i <= 10; ++i) {
            if (Shows(fmt::format("I{}", i))) return i;
        }
        return -1;
    }

    // Declared before the device because Build needs the engine, and members are initialised in
    // this order.
    TestEngine test{support::RegisterWorkshop};
    CalmirexMeasuringDevice& tester = Build();
};

TEST_F(InstallationTester, TheFirstStartOnlyLightsTheScreenAndTheSecondMeasuresAfterASecond) {
    EXPECT_FALSE(Shows("Screen"));
    EXPECT_EQ(tester.activeMeasurementMenu(), CalmirexMeasuringDevice::Measurements::RLo);
    tester.SetMeasurement(10);
    Probe("L1 A", "PE A");
    Press(&CalmirexMeasuringDevice::startButton);
    EXPECT_TRUE(Shows("Screen"));
    EXPECT_EQ(Value("zLPE", 0), "---");
    // Called directly and not through Press, so that the test alone counts the time: nothing yet
    // at 0.5 s, the result at 1.1 s.
    tester.startButton();
    test.Run(0.5);
    EXPECT_TRUE(Shows("Walking"));
    EXPECT_EQ(Value("zLPE", 0), "---");
    test.Run(0.6);
    // The numbers belong together: the loop is 0.2 + 0.4 + 0.3 + 0.4 = 1.3 ohm, and the current is
    // 230 V over one and a half times that, 230 / 1.95 = 117.95.
    EXPECT_EQ(Value("zLPE", 0), "1.3");
    EXPECT_EQ(Value("zLPE", 1), "117.95");
    EXPECT_EQ(Value("zLPE", 3), "230");
    EXPECT_TRUE(Shows("Standing"));
}

TEST_F(InstallationTester, LoopImpedanceFollowsTheEarthAndTheCombinedConductor) {
    Probe("L1 A", "Earth");
    EXPECT_NEAR(tester.getImpedanceFromMP1ToMeasurePoint(&At<ENode>("Earth")), 0.2 + 0.4 + 2.5, 1e-5);
    At<ENode>("PE A").setPhase(ENode::Phase::NPE);
    // An electrode that is not earthed, 0.3 ohm from its feeding point: the earth path lies in parallel with the
    // combined conductor's.
    tester.groundMP = &At<ENode>("N A");
    // Worked out: 2.8 parallel to 0.4 is 1.12 / 3.2 = 0.35, and 0.2 + 0.4 + 0.35 + 0.3 gives 1.25
    // ohm.
    const float rg = 0.3f, rc = 0.4f, rt = 2.5f;
    Probe("L1 A", "PE A");
    EXPECT_NEAR(tester.getImpedanceFromMP1ToMeasurePoint(&At<ENode>("PE A")),
                0.2 + rc + (rg + rt) * rc / (rg + rt + rc) + 0.3, 1e-5);
    // Both leads on one node give no loop; -1 reports that there is no result, and a pop-up tells
    // the user.
    Probe("L1 A", "L1 A");
    EXPECT_EQ(tester.getImpedanceFromMP1ToMeasurePoint(&At<ENode>("L1 A")), -1);
    EXPECT_TRUE(Shows("Pop-up 3"));
    Probe("PE A", "L1 A");
    EXPECT_EQ(tester.getImpedanceFromMP1ToMeasurePoint(&At<ENode>("L1 A")), -1);
    EXPECT_TRUE(Shows("Pop-up 2")) << "The line lead is dead and the other live";
}

TEST_F(InstallationTester, AnImpedanceAcrossTheRcdTripsIt) {
    // From L1 A the same measurement gives a value. L1 B lies behind the protective device, which
    // sees the test current leave through the earth and trips.
    Probe("L1 B", "PE A");
    EXPECT_EQ(tester.getImpedanceFromMP1ToMeasurePoint(&At<ENode>("PE A")), -1);
    EXPECT_TRUE(Shows("Pop-up 1"));
    EXPECT_TRUE(At<Tavorin::FlipSwitch>("RCD lever").IsUp());
    EXPECT_EQ(At<ENode>("L1 B").phase(), ENode::Phase::None);
}

TEST_F(InstallationTester, TheRcdTestsTripTheLeverAndShowTimeAndCurrent) {
    Press(&CalmirexMeasuringDevice::startButton);
    tester.SetMeasurement(8);
    Probe("L1 B", "PE A");
    Press(&CalmirexMeasuringDevice::iButton);
    // Enough time for the whole test sequence, which runs longer than the plain one-second
    // measurement.
    test.Run(3.5);
    EXPECT_EQ(Value("iN", 0), "        18 m");
    EXPECT_TRUE(At<Tavorin::FlipSwitch>("RCD lever").IsUp());
    EXPECT_EQ(At<ENode>("L1 B").phase(), ENode::Phase::None);

    // The last test tripped the device, so it has to be switched on again before L1 B is live for
    // the next one.
    At<RCD>("RCD").flipRCDSwitch(true);
    tester.SetMeasurement(9);
    Probe("L1 B", "PE A");
    Press(&CalmirexMeasuringDevice::iButton);
    test.Run(3.5);
    EXPECT_EQ(Value("iF", 0), "23.7");

    At<RCD>("RCD").flipRCDSwitch(true);
    tester.SetMeasurement(8);
    // What flows out through L1 B comes back through N B, so the device sees no difference and has
    // no reason to trip. The field falls back to its standard value, with the unit still added.
    Probe("L1 B", "N B");
    Press(&CalmirexMeasuringDevice::iButton);
    test.Run(3.5);
    EXPECT_EQ(Value("iN", 0), "std m") << "Both leads behind the device";
    EXPECT_FALSE(At<Tavorin::FlipSwitch>("RCD lever").IsUp());
}

TEST_F(InstallationTester, ThreePhasesShowTheirVoltagesAndRotation) {
    Press(&CalmirexMeasuringDevice::startButton);
    tester.SetMeasurement(7);
    Probe("L1 A", "L2 A", "L3 A");
    // This button switches between the two-lead and the three-phase voltage menu; further down it
    // leads back.
    Press(&CalmirexMeasuringDevice::contextButton0);
    EXPECT_EQ(tester.activeMeasurementMenu(), CalmirexMeasuringDevice::Measurements::U3);
    // Between any two phases there are 230 V times the square root of 3, which is 398.37 V. The
    // fourth field is the frequency.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value("u3", i), "398.37");
    EXPECT_EQ(Value("u3", 3), "50.0");
    EXPECT_EQ(IconShown(), 7);
    Probe("L1 A", "L3 A", "L2 A");
    EXPECT_EQ(IconShown(), 6) << "Counter-clockwise, measured at once";
    // Two leads on one phase, and below it an open first lead, leave no rotation to show; each
    // case has an icon of its own.
    Probe("L1 A", "L1 A", "L2 A");
    EXPECT_EQ(IconShown(), 8);
    Probe("", "L1 A", "L2 A");
    EXPECT_EQ(IconShown(), 1);

    Press(&CalmirexMeasuringDevice::contextButton0);
    Probe("L1 A", "N A");
    EXPECT_EQ(Value("u1", 0), "230");
    EXPECT_EQ(Value("u1", 1), "50.0");
}

TEST_F(InstallationTester, ContinuityNeedsADeadCircuitAndAddsTheLeadsUntilCalibrated) {
    Press(&CalmirexMeasuringDevice::startButton);
    // No menu is chosen first, because the device starts in the continuity menu.
    Probe("L1 A", "N A");
    tester.Evaluate();
    EXPECT_TRUE(Shows("Pop-up 4"));
    // On a live circuit the field shows the voltage found there instead of a resistance.
    EXPECT_EQ(Value("rLo", 0), "230");
    At<ENode>("L2").setPhase(ENode::Phase::None);
    At<Conductor>("L2/L2->L2 A").resistance = 0.1f;
    // Passes the dead state of L2 on along the conductor, so that both ends of the measured path
    // are without voltage.
    At<Conductor>("L2/L2->L2 A").DistributePower();
    Probe("L2", "L2 A");
    tester.Evaluate();
    // 0.1 for the conductor plus 0.45 for the leads. The second field shows the lead resistance
    // that is already taken off, which is nothing so far.
    EXPECT_EQ(Value("rLo", 0), "0.55");
    EXPECT_EQ(Value("rLo", 1), "0.00");
    // From here the 0.45 is stored and subtracted, and the same path reads 0.1.
    tester.Calibrate(true);
    EXPECT_EQ(Value("rLo", 1), "0.45");
    tester.Evaluate();
    EXPECT_EQ(Value("rLo", 0), "0.1");
}

TEST_F(InstallationTester, InsulationOnALiveCircuitShowsTheVoltageAndADeadPairShowsAFault) {
    Press(&CalmirexMeasuringDevice::startButton);
    tester.SetMeasurement(2);
    Probe("L1 A", "N A");
    tester.Evaluate();
    EXPECT_TRUE(Shows("Pop-up 4"));
    EXPECT_EQ(Value("rIso", 0), "230");
    Probe("PE A", "N A");
    tester.Evaluate();
    EXPECT_EQ(Value("rIso", 0), "< 1k") << "Kept as the model has it: earthed, other dead pairs read 0";
}

TEST_F(InstallationTester, TheEarthMeasurementShowsTheStandardValueWhenAStepFailed) {
    tester.SetMeasurement(0);
    // Only this measurement needs the third lead, so choosing the menu brings it out.
    EXPECT_TRUE(Shows("Lead 3"));
    // With two leads missing the calculation cannot be completed, and the field takes the standard
    // value from the scene.
    Probe("L1 A", "", "");
    tester.Evaluate();
    EXPECT_EQ(Value("rE", 0), "std");
    Probe("L1 A", "PE A", "Earth");
    // The first sum is 1.3 and half of the second 1.55; the field shows the size of their
    // difference, without a sign.
    tester.Evaluate();
    // 0.2 + 0.4 + 0.3 + 0.4 less half of 0.2 + 0.4 + 2.5.
    EXPECT_EQ(Value("rE", 0), "0.25");
    EXPECT_EQ(test.Logged("trafo -> HAK -> PE A: "), 1) << "The log names the point measured";
}

TEST_F(InstallationTester, TheTestVoltageSubmenuSelectsAndConfirms) {
    Press(&CalmirexMeasuringDevice::startButton);
    tester.SetMeasurement(2);
    // Button 1 opens the submenu and 3 ends it; between them, two presses each of 2 and 0 cancel
    // out and leave the choice at index 2.
    for (const auto button : {&CalmirexMeasuringDevice::contextButton1, &CalmirexMeasuringDevice::contextButton2,
                              &CalmirexMeasuringDevice::contextButton0, &CalmirexMeasuringDevice::contextButton0,
                              &CalmirexMeasuringDevice::contextButton2, &CalmirexMeasuringDevice::contextButton3}) {
        Press(button);
    }
    EXPECT_EQ(tester.voltageIndex(), 2);
    EXPECT_EQ(At<ui::Text>("Sub 0/Volts").GetText(), "250V");
    EXPECT_EQ(At<ui::Text>("Sub 1/Volts").GetText(), "250V");
    EXPECT_EQ(Value("rIso", 2), "250V") << "The screen names the chosen test voltage";
    Probe("PE A", "N A");
    tester.Evaluate();
    // The field's standard value is "std", so a measurement that reset all the fields would show
    // here.
    EXPECT_EQ(Value("rIso", 2), "250V") << "and keeps it through a measurement";
    EXPECT_TRUE(Shows("Marker 2"));
    EXPECT_FALSE(Shows("Marker 4"));
    // Back in the menu only the key listed in enabledContextButtonIndices can be pressed, which is
    // key 1.
    EXPECT_TRUE(At<Collider>("Key 1").Enabled());
    EXPECT_FALSE(At<Collider>("Key 0").Enabled());

    tester.SetIsoTestVoltage(0);
    Press(&CalmirexMeasuringDevice::contextButton1);
    Press(&CalmirexMeasuringDevice::contextButton0);
    EXPECT_TRUE(Shows("Marker 0")) << "No step above the first";
    tester.SetIsoTestVoltage(9);
    // An index past either end of the list reads as 500V instead of reaching outside it.
    EXPECT_EQ(CalmirexMeasuringDevice::getVoltageByIndex(9), "500V");
    EXPECT_EQ(CalmirexMeasuringDevice::getVoltageByIndex(-1), "500V");
}

TEST_F(InstallationTester, ButtonsLockOutForAFifthOfASecondAndHelpPagesTurnInARing) {
    tester.startButton();
    test.Run(0.1);
    tester.startButton();
    EXPECT_TRUE(Shows("Screen"));
    EXPECT_FALSE(Shows("Walking")) << "The second press came too soon";
    // 0.25 s after the first press the lock has run out, though only 0.15 s have passed since the
    // ignored one. The help button works next, so an ignored press does not start the lock anew.
    test.Run(0.15);
    std::vector<int> pages;
    // Four presses for three pages, so the last must come round to the first. Four entries in all
    // also mean that a single page is open at a time.
    for (int press = 0; press < 4; ++press) {
        Press(&CalmirexMeasuringDevice::helpButton);
        for (int i = 0; i < 3; ++i) {
            if (Shows(fmt::format("rLo help {}", i))) pages.push_back(i);
        }
    }
    EXPECT_THAT(pages, ElementsAre(0, 1, 2, 0));
    tester.SetMeasurement(5);
    EXPECT_EQ(tester.activeMeasurementMenu(), CalmirexMeasuringDevice::Measurements::none);
    Press(&CalmirexMeasuringDevice::helpButton);  // A menu without pages.
    // A number beyond the dial's range still ends on a menu that exists.
    tester.SetMeasurement(100);
    EXPECT_EQ(tester.activeMeasurementMenu(), CalmirexMeasuringDevice::Measurements::U3);
}

}  // namespace
}  // namespace ESim
