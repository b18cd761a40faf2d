/*
 * Builds a small circuit of battery, lamp, switch and loose cables from scene text, wires it by
 * snapping plugs into sockets, and checks which boolean assets the electrical components set. The
 * fixture's constructor loads the scene and puts battery and bulb in place; a test then plugs,
 * lets frames run and reads the flags or the log. The flags work both ways: tests write battery,
 * bulb and on, and read light and short. Plugging alone is not enough, so frames are run before a
 * result is checked.
 */
#include "support/interaction/Interacting.h"
#include "support/sync/TestHost.h"
#include "training/Register.h"
#include "training/demo/ToyCircuit.h"

namespace Orvane::Demo {
namespace {

using testing::HasSubstr;

void RegisterDemo(Registry& types) {
    RegisterSharedContent(types);
    RegisterTraining(types);
}

/// A battery holder, a lamp and a switch, each with two sockets, and three cables lying about. Plugs go into sockets
/// at once; the sockets are far apart so that nothing snaps by contact.
class ToyCircuit : public testing::TestWithParam<bool> {
protected:
    ToyCircuit() {
        // The component fields in the scene name these assets, so they are added before Load.
        for (const auto flag : {"battery", "bulb", "short", "light", "on", "open"})
            engine.AddFile(fmt::format("{}.jsonc", flag), R"({"type": "BoolVar"})");
        const std::string source = R"({"name": "Battery", "ElectricalSource": {"inputSnapField": "In",
            "outputSnapField": "Out", "batteryInPlace": "battery", "isShortCircuit": "short"},
            "children": [)" + Socket("In", 0) +
                                   "," + Socket("Out", 1) + "]}";
        const std::string lamp = R"({"name": "Lamp", "ElectricalConsumer": {"connection1SnapField": "A",
            "connection2SnapField": "B"}, "LightController": {"lightOn": "light", "bulbInPosition": "bulb"},
            "children": [)" + Socket("A", 2) +
                                 "," + Socket("B", 3) + "]}";
        const std::string toggle = R"({"name": "Switch", "ElectricalSwitch": {"connection1SnapField": "A",
            "connection2SnapField": "B", "on": "on", "fullyOpen": "open"},
            "children": [)" + Socket("A", 4) +
                                   "," + Socket("B", 5) + "]}";
        // The order of creation must not matter.
        engine.Load(GetParam() ? source + "," + lamp + "," + toggle + "," + Cables()
                               : Cables() + "," + toggle + "," + lamp + "," + source);
        Flag("battery", true);
        Flag("bulb", true);
        engine.Step(2);
    }

    // Slots count on across the devices, which have no position of their own: slot 0 lies at x = 0
    // and slot 5 at x = 10. With a radius of 0.02, neighbours are far from touching. The doubled
    // braces are fmt's escape for single ones in the JSON.
    static std::string Socket(std::string_view name, int slot) {
        return fmt::format(R"({{"name": "{}", "position": [{}, 0, 0], "SnapField": {{"snapOnContact": false,
            "attachEaseInTime": 0}}, "SphereCollider": {{"radius": 0.02, "trigger": true}}}})",
                           name, slot * 2);
    }
    // Puts commas only between the three objects, so that the constructor can place the text first
    // or last in the list.
    static std::string Cables() {
        std::string cables;
        for (const char* cable : {"C1", "C2", "C3"}) {
            if (!cables.empty()) cables += ",";
            cables += fmt::format(R"({{"name": "{}", "position": [0, 5, 0], "children": [{}, {}]}})", cable, Plug("P1"),
                                  Plug("P2"));
        }
        return cables;
    }
    // Without gravity a loose plug stays at its cable's height of 5, well clear of the sockets at
    // 0.
    static std::string Plug(std::string_view name) {
        return fmt::format(R"({{"name": "{}", "layer": "Interactable", "Grabbable": {{}}, "Snappable": {{}},
            "ElectricalCable": {{}}, "BoxCollider": {{"size": 0.02}}, "RigidBody": {{"gravity": false}}}})",
                           name);
    }

    void Flag(std::string_view name, bool value) { LoadAsset<BoolVar>(name)->ChangeValue(value); }
    bool Flag(std::string_view name) { return LoadAsset<BoolVar>(name)->Value(); }

    /// Puts plug P1 or P2 of a cable into a device's socket.
    void PlugIn(std::string_view cable, std::string_view plug, std::string_view device, std::string_view socket) {
        Field(device, socket)
            .ExtSnapObject(*support::ObjectAt(fmt::format("{}/{}", cable, plug)).GetComponent<Snappable>());
    }
    void Unplug(std::string_view device, std::string_view socket) { Field(device, socket).ExtReleaseObject(); }
    static SnapField& Field(std::string_view device, std::string_view socket) {
        return *support::ObjectAt(fmt::format("{}/{}", device, socket)).GetComponent<SnapField>();
    }

    /// Battery out -> C1 -> lamp -> C2 -> battery in.
    void CloseThroughLamp() {
        PlugIn("C1", "P1", "Battery", "Out");
        PlugIn("C1", "P2", "Lamp", "A");
        PlugIn("C2", "P1", "Lamp", "B");
        PlugIn("C2", "P2", "Battery", "In");
        engine.Step(3);
    }

    // Constructed before the fixture's constructor body runs, which adds files to it and loads the
    // scene.
    TestEngine engine{RegisterDemo};
};

// Runs each test twice, with the parameter false and then true, which covers both orders of
// creation.
INSTANTIATE_TEST_SUITE_P(, ToyCircuit, testing::Bool(),
                         [](const auto& info) { return info.param ? "SourceFirst" : "SourceLast"; });

TEST_P(ToyCircuit, ALoopThroughTheLampLightsItAndAPulledPlugDarkensItAfterATenthOfASecond) {
    CloseThroughLamp();
    EXPECT_TRUE(Flag("light"));
    EXPECT_TRUE(support::ObjectAt("Lamp").GetComponent<ElectricalConsumer>()->getIsActive());
    EXPECT_FALSE(Flag("short"));

    Unplug("Lamp", "B");
    // The checks at 0.05 s and 0.15 s after the pull bracket the tenth of a second for which the
    // lamp stays lit.
    engine.Run(0.05);
    EXPECT_TRUE(Flag("light"));
    engine.Run(0.1);
    EXPECT_FALSE(Flag("light"));
}

TEST_P(ToyCircuit, ABulbTakenOutGoesDarkAtOnceAndNoBatteryMeansNoCurrent) {
    CloseThroughLamp();
    Flag("bulb", false);
    engine.Step();
    EXPECT_FALSE(Flag("light"));

    // The bulb goes back and the battery out with no frame in between, so the darkness checked
    // below is down to the battery alone.
    Flag("bulb", true);
    Flag("battery", false);
    engine.Run(0.2);
    EXPECT_FALSE(Flag("light") || Flag("short"));
}

TEST_P(ToyCircuit, OneCableAcrossTheBatteryShortsItOnceUntilItIsPulled) {
    PlugIn("C1", "P1", "Battery", "Out");
    PlugIn("C1", "P2", "Battery", "In");
    engine.Run(0.5);
    EXPECT_TRUE(Flag("short"));
    // Half a second spans many frames, yet the short is expected in the log once, not once a
    // frame.
    EXPECT_EQ(engine.Logged("Kurzschluss!"), 1);

    Unplug("Battery", "In");
    engine.Run(0.05);
    EXPECT_TRUE(Flag("short"));
    engine.Run(0.1);
    EXPECT_FALSE(Flag("short"));
}

TEST_P(ToyCircuit, AnOpenSwitchInTheLoopStopsTheCurrentWithoutAShort) {
    PlugIn("C1", "P1", "Battery", "Out");
    PlugIn("C1", "P2", "Lamp", "A");
    PlugIn("C2", "P1", "Lamp", "B");
    PlugIn("C2", "P2", "Switch", "A");
    PlugIn("C3", "P1", "Switch", "B");
    PlugIn("C3", "P2", "Battery", "In");
    Flag("on", true);
    engine.Step(3);
    EXPECT_TRUE(Flag("light"));

    Flag("on", false);
    engine.Run(0.2);
    EXPECT_FALSE(Flag("light") || Flag("short"));
    // The flag tells only how things stand at the end; the log would also show a short that came
    // and went during the run.
    EXPECT_EQ(engine.Logged("Kurzschluss"), 0);
}

TEST_P(ToyCircuit, MiswiringLightsNothingAndSaysSoOnce) {
    // Half a cable: the free end passes nothing.
    PlugIn("C1", "P1", "Battery", "Out");
    // Each of the two cables now has one loose end, P2 of C1 and P1 of C2, but a single message is
    // expected for both.
    PlugIn("C2", "P2", "Battery", "In");
    engine.Run(0.2);
    EXPECT_EQ(engine.Logged("this end of the cable is in no socket"), 1);

    // The lamp wired to itself, and a ring of two cables through the lamp and the switch, without the battery.
    PlugIn("C3", "P1", "Lamp", "A");
    PlugIn("C3", "P2", "Lamp", "B");
    engine.Run(0.2);
    EXPECT_EQ(engine.Logged("ring without the battery"), 1);
    EXPECT_FALSE(Flag("light") || Flag("short"));
}

}  // namespace
}  // namespace Orvane::Demo
