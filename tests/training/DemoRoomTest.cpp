/*
 * Plays the shipped demo room end to end: plugs are snapped into sockets by scene path, the switch
 * lever is turned, and the outcome is read from the room's BoolVar assets and from which glow
 * objects are active. The single test builds on its own earlier steps, so their order matters.
 */
#include "engine/anim/Register.h"
#include "support/interaction/Interacting.h"
#include "support/sync/TestHost.h"
#include "training/Register.h"
#include "training/demo/ToyCircuit.h"

namespace Orvane::Demo {
namespace {

void RegisterDemo(Registry& types) {
    RegisterSharedContent(types);
    RegisterAnim(types);
    RegisterTraining(types);
}

/// The demo room as it ships: its sockets, plugs and flags are wired as the toy circuit needs them.
struct DemoRoom : testing::Test {
    DemoRoom() {
        // The room's arrival point belongs to the host.
        engine.Load(
            R"({ "template": "rooms/demo/demo", "name": "Demo", "overrides": { "Arrival": { "PlayerCircleSpawnLocation": null } } })");
        engine.Step(3);
    }

    static SnapField& Field(std::string_view socket) {
        return *support::ObjectAt(fmt::format("Toy circuit/{}/Field", socket)).GetComponent<SnapField>();
    }
    void PlugIn(std::string_view plug, std::string_view socket) {
        Field(socket).ExtSnapObject(*support::ObjectAt(fmt::format("Toy circuit/{}", plug)).GetComponent<Snappable>());
    }
    bool Flag(std::string_view name) {
        return LoadAsset<BoolVar>(fmt::format("rooms/demo/variables/{}", name))->Value();
    }
    bool Glows(std::string_view lamp) {
        return support::ObjectAt(fmt::format("Toy circuit/{}/Glow", lamp)).ActiveSelf();
    }

    // Initialised before the constructor body runs, so the constructor can load the room although
    // the member stands below it.
    TestEngine engine{RegisterDemo};
};

TEST_F(DemoRoom, TheShippedCircuitLightsItsLampThroughTheSwitchAndWarnsOfAShortCircuit) {
    // Closes one loop: battery plus, red cable, lamp, black cable, switch, grey cable, battery
    // minus.
    PlugIn("Red cable/Plug A", "Battery/Plus");
    PlugIn("Red cable/Plug B", "Lamp/A");
    PlugIn("Black cable/Plug A", "Lamp/B");
    PlugIn("Black cable/Plug B", "Switch/A");
    PlugIn("Grey cable/Plug A", "Switch/B");
    PlugIn("Grey cable/Plug B", "Battery/Minus");
    engine.Run(1);
    EXPECT_TRUE(Flag("light"));
    EXPECT_TRUE(Glows("Lamp"));
    EXPECT_FALSE(Glows("Short warning/Warning"));

    // The cables stay plugged in, so the lever alone has to break the loop.
    support::ObjectAt("Toy circuit/Switch/Lever").GetComponent<Rotatable>()->SetToLimit(true);
    engine.Run(0.3);
    EXPECT_FALSE(Flag("light"));
    EXPECT_FALSE(Glows("Lamp"));

    // Frees one end of the red cable and the minus pole, so that red can then join plus straight
    // to minus.
    for (const char* socket : {"Lamp/A", "Battery/Minus"}) Field(socket).ExtReleaseObject();
    engine.Step(2);
    PlugIn("Red cable/Plug B", "Battery/Minus");
    engine.Run(0.5);
    EXPECT_TRUE(Glows("Short warning/Warning"));
    EXPECT_EQ(engine.Logged("Kurzschluss!"), 1);
}

}  // namespace
}  // namespace Orvane::Demo
