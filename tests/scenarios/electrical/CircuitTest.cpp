/*
 * Loads small electrical scenes into a test engine and checks how a phase spreads from node to
 * node through closed conductors. The usual path is to load the JSON, take a step so that the
 * components start and distribute, switch a conductor and read the nodes again. Switching
 * redistributes at once, so node values are read without another step, whereas the power check is
 * read after one. Path searches, the RCD and the refusal of double feeds and loops build on such
 * scenes. A separate last test covers number formatting.
 */
#include "engine/core/Text.h"
#include "engine/scene/Localization.h"
#include "interaction/buttons/FlipSwitch.h"
#include "scenarios/electrical/circuit/Conductor.h"
#include "support/electrical/Workshop.h"

namespace ESim {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Phase = ENode::Phase;

class Circuit : public testing::Test {
protected:
    ENode& Node(std::string_view name) { return support::At<ENode>(name); }
    // Once the scene has been stepped, a conductor's object is found under the names of its two
    // nodes, such as Side->Leaf, even if the JSON gave it no name. The component is dereferenced
    // unchecked, so the object must carry a Conductor.
    Conductor& ConductorTo(std::string_view name) { return *support::ObjectAt(name).GetComponent<Conductor>(); }

    TestEngine test{support::RegisterWorkshop};
};

TEST_F(Circuit, APhaseFlowsDownAChainAndAnOpenConductorCutsEverythingBelow) {
    // The number counts conductors, not nodes: 2 gives A0, A1 and A2, with the phase fed in at A0.
    test.Load(support::NodeChain("A", "L2", 2));
    test.Step();
    // Counting starts after the step, so the first distribution is left out. The 2 expected below
    // is read before the conductor closes again and covers the cut alone.
    int changes = 0;
    Node("A1").phaseChangedEvent.Subscribe(&Node("A1"), [&] { ++changes; });
    Node("A2").phaseChangedEvent.Subscribe(&Node("A2"), [&] { ++changes; });
    for (const char* name : {"A1", "A2"}) {
        EXPECT_EQ(Node(name).voltagePotential(), 230);
        EXPECT_EQ(Node(name).phaseAngle(), 120);
        // The node at the head of the chain is recorded, not the neighbour: A2 points to A0
        // although its power arrives through A1.
        EXPECT_EQ(Node(name).distributionNode.Get(), &Node("A0"));
    }
    auto& first = *Node("A0").conductorList().at(0);
    EXPECT_EQ(first.Owner().Name(), "A0->A1");
    first.SwitchConductor(false);
    EXPECT_EQ(Node("A2").phase(), Phase::None);
    EXPECT_EQ(Node("A2").voltagePotential(), 0);
    EXPECT_EQ(changes, 2);
    first.SwitchConductor(true);
    EXPECT_EQ(Node("A2").phase(), Phase::L2);
}

TEST_F(Circuit, EachPhaseHasItsPotentialAndAngle) {
    test.Load(R"({ "name": "P", "ENode": {} })");
    test.Step();
    // The rows share one node, so their order matters: the cast value 12 comes right after ground,
    // and its expected 0 and 0 are also what ground left behind.
    for (const auto [phase, volts, degrees] : {std::tuple{Phase::plus, 24.f, -1.f},
                                               {Phase::minus, 0.f, -1.f},
                                               {Phase::L3, 230.f, 240.f},
                                               {Phase::ground, 0.f, 0.f},
                                               {static_cast<Phase>(12), 0.f, 0.f}}) {
        Node("P").setPhase(phase);
        EXPECT_EQ(Node("P").voltagePotential(), volts) << NameOf(phase);
        EXPECT_EQ(Node("P").phaseAngle(), degrees) << NameOf(phase);
    }
    NodeData data(NodeData::Phase::L3);
    EXPECT_EQ(data.phaseAngle, 240);
    // The constructor set 230 and 240 for L3; the unknown value 9 must not overwrite that
    // potential.
    data.setPhase(static_cast<NodeData::Phase>(9));
    EXPECT_EQ(data.voltagePotential, 230) << "Outside the table the values stay";
}

TEST_F(Circuit, PathResistanceSumsClosedConductorsInBothDirections) {
    test.Load(support::NodeChain("A", "L1", 3) + "," + R"({ "name": "Side", "ENode": {},
        "children": [{ "Conductor": { "outNode": "/Leaf", "length": 10, "diameter": 1.5 } }] },
        { "name": "Leaf", "ENode": {} })");
    test.Step();
    EXPECT_EQ(Node("A2").GetResistanceToNode(&Node("A2")), 0);
    // Three chain conductors of 0.001 each add up to 0.003.
    EXPECT_NEAR(Node("A0").GetResistanceToNode(&Node("A3")), 0.003, 1e-6);
    EXPECT_NEAR(Node("A3").GetResistanceToNode(&Node("A0")), 0.003, 1e-6) << "Upwards as well";
    // This value and the one at the end of the test fit 0.017857 * length / diameter, with the
    // diameter dividing directly and not squared: 10 / 1.5 gives 0.119 and 1 / 2.5 gives
    // 0.0071428.
    EXPECT_NEAR(Node("Side").GetResistanceToNode(&Node("Leaf")), 0.119, 1e-3);
    // No closed path gives -1, while a node to itself gives 0, so a caller has to test for the
    // negative value before using the result as a resistance.
    EXPECT_EQ(Node("Side").GetResistanceToNode(&Node("A0")), -1);
    ConductorTo("A1->A2").SwitchConductor(false);
    EXPECT_EQ(Node("A0").GetResistanceToNode(&Node("A3")), -1);

    auto& defaults = ConductorTo("Side->Leaf");
    defaults.length = 1;
    defaults.diameter = 2.5f;
    EXPECT_NEAR(defaults.CalculateResistance(), 0.0071428, 1e-6);
}

TEST_F(Circuit, TheUpwardCheckTrustsAConductorStraightFromTheTargetEvenWhileOpen) {
    test.Load(support::NodeChain("A", "L1", 3));
    test.Step();
    // The same open conductor is judged by where it lies. With A2 as the target it leaves the
    // target itself and still counts as connected; with A1 as the target it lies one conductor
    // further down and breaks the path.
    ConductorTo("A2->A3").SwitchConductor(false);
    EXPECT_TRUE(Node("A3").CheckCircuitForConnectionUpwards(&Node("A2")));
    EXPECT_FALSE(Node("A3").CheckCircuitForConnectionUpwards(&Node("A1")));
    EXPECT_TRUE(Node("A2").CheckCircuitForConnectionUpwards(&Node("A0")));
    EXPECT_FALSE(Node("A0").CheckCircuitForConnectionUpwards(&Node("A2"))) << "Never downwards";
}

TEST_F(Circuit, AConductorWithoutOutNodeIsSkippedBySearchAndDistribution) {
    test.Load(support::NodeChain("A", "L1", 1) + "," +
              R"({ "name": "Stub", "ENode": {}, "children": [{ "name": "Dangling", "Conductor": {} }] })");
    test.Step();
    EXPECT_EQ(test.Logged("conductor has no out Node assigned"), 1);
    EXPECT_EQ(Node("Stub").GetResistanceToNode(&Node("A1")), -1);
    EXPECT_EQ(Node("A1").GetResistanceToNode(&Node("A0")), 0.001f);
    support::ObjectAt("Dangling").GetComponent<Conductor>()->DistributePower();
    // A direct call reports the gap as an error instead of throwing. The match is case-sensitive,
    // so OUT tells this message from the one logged during the step, and the single entry shows
    // that the searches added no error.
    EXPECT_THAT(test.TakeErrors(), ElementsAre(HasSubstr("conductor has no OUT Node assigned")));
}

TEST_F(Circuit, ANodeFedTwiceOrALoopIsRefusedWithItsName) {
    // The refusal comes from loading itself, before any step, so a scene wired like this never
    // starts to distribute.
    EXPECT_THAT(
        [&] {
            test.Load(R"({ "name": "Box", "children": [
        { "name": "F1", "ENode": { "phase": "L1" }, "children": [{ "Conductor": { "outNode": "/Box/X" } }] },
        { "name": "F2", "ENode": { "phase": "L2" }, "children": [{ "Conductor": { "outNode": "/Box/X" } }] },
        { "name": "X", "ENode": {} } ] })");
        },
        testing::ThrowsMessage<std::exception>(HasSubstr("\"X\" is fed by two conductors")));
    // The same engine loads again after the first scene was refused, so a failed load must leave
    // it usable.
    EXPECT_THAT(
        [&] {
            test.Load(R"({ "name": "Ring", "children": [
        { "name": "R1", "ENode": {}, "children": [{ "Conductor": { "outNode": "/Ring/R2" } }] },
        { "name": "R2", "ENode": {}, "children": [{ "Conductor": { "outNode": "/Ring/R1" } }] } ] })");
        },
        testing::ThrowsMessage<std::exception>(HasSubstr("lies on a loop")));
}

TEST_F(Circuit, DistributionStopsWithOneErrorOnALoopMadeAtRunTime) {
    test.Load(support::NodeChain("A", "L1", 2));
    test.Step();
    // A conductor from the end of the chain back to its middle.
    auto& back = *test.Add(R"({ "name": "Back", "Conductor": {} })")->GetComponent<Conductor>();
    back.setInNode(&Node("A2"));
    back.setOutNode(&Node("A1"));
    // The conductor is closed already; switching it on again starts a new distribution, which runs
    // through A1 and A2 and over the added conductor back to A1. It has to end there with one
    // error instead of circling on.
    ConductorTo("A0->A1").SwitchConductor(true);
    EXPECT_THAT(test.TakeErrors(), ElementsAre(HasSubstr("\"A1\" is fed twice or lies on a loop")));
}

TEST_F(Circuit, AnRcdOpensEverythingBehindItAndKnowsWhatItProtects) {
    test.Load(support::NodeChain("A", "L1", 3) + "," + R"({ "name": "Outside", "ENode": { "phase": "L1" } },
        { "name": "Lever", "FlipSwitch": { "switchAxis": "." } },
        { "name": "Device", "RCD": { "deviceConductors": ["/A1/to A2"], "flipSwitch": "/Lever",
          "isClosedOnStart": true } })");
    test.Step();
    auto& rcd = *support::ObjectAt("Device").GetComponent<RCD>();
    int off = 0;
    rcd.OnSwitchedOff.Subscribe(&rcd, [&] { ++off; });
    // The device's conductor runs from A1 to A2, so A3 lies behind it and A1 in front. A null node
    // counts as not protected.
    EXPECT_TRUE(rcd.checkRCDCircuitForMeasurePoint(&Node("A3")));
    EXPECT_FALSE(rcd.checkRCDCircuitForMeasurePoint(&Node("A1")));
    EXPECT_FALSE(rcd.checkRCDCircuitForMeasurePoint(nullptr));
    rcd.SwitchAllConductors(false);
    EXPECT_EQ(Node("A3").phase(), Phase::None);
    EXPECT_EQ(Node("A1").phase(), Phase::L1);
    EXPECT_EQ(off, 1);
    // The argument is not the lever's position: after true the lever reads as not up.
    rcd.flipRCDSwitch(true);
    EXPECT_FALSE(support::ObjectAt("Lever").GetComponent<Tavorin::FlipSwitch>()->IsUp());
}

TEST_F(Circuit, APowerCheckFollowsItsNodes) {
    test.Load(support::NodeChain("A", "L1", 1) + "," + R"({ "name": "Lamp", "active": false },
        { "name": "Always", "PowerCheck": {} },
        { "name": "Check", "PowerCheck": { "gameObjectsToActivate": ["/Lamp"],
          "measurePointsToCheck": [{ "gameObjectPoweringMP": "/A1", "phaseNeeded": "L1" }] } })");
    int always = 0;
    // A check without measure points counts as met. Subscribing before the first step catches the
    // event, and the count of 1 after three steps shows that it is not raised again while the
    // conditions stay met.
    support::ObjectAt("Always").GetComponent<PowerCheck>()->OnAllPoweringConditionsMet.Subscribe(
        &support::ObjectAt("Always"), [&] { ++always; });
    test.Step(3);
    EXPECT_EQ(always, 1);
    EXPECT_TRUE(support::ObjectAt("Lamp").ActiveSelf());
    ConductorTo("A0->A1").SwitchConductor(false);
    test.Step();
    EXPECT_FALSE(support::ObjectAt("Lamp").ActiveSelf());
}

TEST(Rounding, HalvesGoToTheEvenDigitInTheCulturesFormat) {
    TestEngine test;
    // A tie goes to the even digit, so 2.5 gives 2 and 3.5 gives 4. Trailing zeros are dropped, as
    // in 9.9996 rounded to 10.000 and written 10, a negative value rounded to zero loses its sign,
    // and with -1 decimals 0.00001 is written out unrounded and without an exponent.
    for (const auto [value, decimals, text] : {std::tuple{0.455f, 2, "0.46"},
                                               {0.445f, 2, "0.44"},
                                               {230.f, 2, "230"},
                                               {398.37f, 2, "398.37"},
                                               {0.4571f, 2, "0.46"},
                                               {117.948715f, 2, "117.95"},
                                               {2.5f, 0, "2"},
                                               {3.5f, 0, "4"},
                                               {-0.004f, 2, "0"},
                                               {0.0071f, 3, "0.007"},
                                               {9.9996f, 3, "10"},
                                               {1e-5f, -1, "0.00001"},
                                               {1.3f, 2, "1.3"}}) {
        EXPECT_EQ(FormatRoundedHalfEven(value, decimals), text) << value;
    }
    // The rows above expect a decimal point, so the language is switched after them.
    Localization::Select(Language::German);
    EXPECT_EQ(FormatRoundedHalfEven(398.37f, 2), "398,37");
    EXPECT_EQ(FormatSignificant(1 / 3.0), "0,3333333");
}

}  // namespace
}  // namespace ESim
