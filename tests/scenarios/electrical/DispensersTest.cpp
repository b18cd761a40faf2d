/*
 * Checks where wires and parts come from: a spool whose hanging wire is cut off and replaced, a
 * machine that makes finished cables, and a box that hands out ferrules, together with the line
 * geometry behind cutting and colliders. In the spool tests the blades look for a point on the
 * spool's drawn line; a cut there frees the current wire and the spool goes on with a new one.
 * CurrentWire therefore changes with each cut, and the tests keep a Ref to the wire they had
 * before.
 */
#include "Wiring.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/scene/Search.h"
#include "scenarios/electrical/tools/Pliers.h"
#include "scenarios/electrical/wiring/CableCollider.h"
#include "scenarios/electrical/wiring/Dispensers.h"

namespace Electrical {
namespace {

using testing::SizeIs;

// Only the spool tests call AddSpool; the others build what they need on the plain bench.
class Dispensers : public Bench {
protected:
    WireDispenseController& AddSpool() {
        // The template is marked as connected, so a fresh wire counts as hanging from the spool
        // until a cut changes that.
        test.AddFile("wires/spool.jsonc", WireText("Spool wire", {}, R"(, "isConnectedToDispenser": true)"));
        // The spawn point is a child 0.1 below the spool at height 1, so the first wire appears at
        // (0, 0.9, 1). The blades know the spool only through the line object listed in lineGOs.
        test.Load(R"({ "name": "Spool", "position": [0, 1, 1],
            "WireDispenseController": { "wirePrefab": "wires/spool", "spawnPoint": "Spawn", "drawWire": "Line",
              "ownWireAnchor": "Anchor" },
            "children": [{ "name": "Spawn", "position": [0, -0.1, 0] }, { "name": "Anchor" },
              { "name": "Line", "CurveCalculation": {}, "DrawCable": {}, "Cable": {}, "CableCollider": {} }] },
            { "name": "Blades", "position": [0, 0.95, 1], "CutWireInitiator": { "lineGOs": ["/Spool/Line"] } })");
        Step();
        return At<WireDispenseController>("Spool");
    }
};

TEST_F(Dispensers, EachCutFreesTheHangingWireAndTheNextOneWaitsAtTheCut) {
    WireDispenseController& spool = AddSpool();
    const Ref<WireController> first = spool.CurrentWire();
    ASSERT_TRUE(first && first->IsConnectedToDispenser());
    EXPECT_THAT(first->Owner().Position(), IsNear(Vec3{0, 0.9f, 1}, 1e-5));
    // The line is compared with the wire one step later, when it has been drawn up to the wire's
    // anchor.
    Step();
    const auto& line = ObjectAt("Spool/Line").GetComponent<LineRenderer>()->points;
    ASSERT_FALSE(line.empty());
    EXPECT_THAT(line.back(), IsNear(first->OneEndLRAnchor()->Position(), 1e-5)) << "The spool line ends at the wire";

    int cuts = 0;
    spool.OnWireCut.Subscribe(&spool, [&] { ++cuts; });
    // 5 mm beside the line's middle point, so the search has to bridge a small gap. The check is
    // called directly, without a hand or a trigger.
    At<CutWireInitiator>("Blades").Owner().SetPosition(line[line.size() / 2] + Vec3{0.005f, 0, 0});
    At<CutWireInitiator>("Blades").CheckForAWireToCut();
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(first->IsConnectedToDispenser());
    // Cut off, the wire stands on its own: it has an active second end and an active drawn line.
    EXPECT_TRUE(first->OtherEnd()->Owner().ActiveSelf() && first->DrawWireObj()->ActiveSelf());
    const Ref<WireController> second = spool.CurrentWire();
    ASSERT_NE(second, first);
    // The replacement begins where the cut was made, at the freed wire's upper end, and not at the
    // spawn point.
    EXPECT_THAT(second->Owner().Position(), IsNear(first->OtherEnd()->Owner().Position(), 1e-5));

    spool.SetIsWireInteractable(false);
    spool.CutWire({0, 0.5f, 1});
    EXPECT_EQ(spool.CurrentWire(), second) << "A spool that may not be used cuts nothing";
    spool.SetIsWireInteractable(true);
    spool.CutWire({0, 0.5f, 1});
    // The first wire, the second and the one that followed the last cut. The refused cut in
    // between added none.
    EXPECT_THAT(FindAll<WireController>(), SizeIs(3));
}

// A wire pulled out, let go (it stays where the hand left it) and cut some seconds later falls; it does not hang in
// the air.
TEST_F(Dispensers, AWireCutWhileNobodyHoldsItFalls) {
    WireDispenseController& spool = AddSpool();
    const Ref<WireController> wire = spool.CurrentWire();
    Wait(3);
    spool.CutWire(wire->OneEnd()->Owner().Position() + Vec3{0, 0.05f, 0});
    // Heights are taken right after the cut, so whatever the wire did during the three seconds
    // before does not count as falling.
    const float oneEnd = wire->OneEnd()->Owner().Position().y, otherEnd = wire->OtherEnd()->Owner().Position().y;
    Wait(0.5);
    EXPECT_EQ(wire->GrabState(), WireController::WIREGRABSTATE::NoEndsGrabbed);
    // Free fall covers about 1.2 m in half a second. Asking for 0.1 m leaves room for the wire's
    // own pull and still rules out one that hangs.
    EXPECT_LT(wire->OneEnd()->Owner().Position().y, oneEnd - 0.1f);
    EXPECT_LT(wire->OtherEnd()->Owner().Position().y, otherEnd - 0.1f);
}

TEST_F(Dispensers, TheCutSearchTakesTheNearestFootPointOnASegmentWithinReach) {
    test.Load(R"({ "name": "A", "LineRenderer": { "points": [[0, 0, 0], [1, 0, 0]] } },
        { "name": "B", "LineRenderer": { "points": [[0, 0.01, 0], [1, 0.01, 0]] } })");
    const std::vector<Ref<SceneObject>> lines{&ObjectAt("A"), &ObjectAt("B")};
    // The point lies 0.005 from both lines, inside the reach of 0.01, so only the tie rule picks
    // between them.
    auto cut = CutWireInitiator::NearestCut(lines, {0.5f, 0.005f, 0}, 0.01f);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->first.Get(), &ObjectAt("B")) << "Of two at the same distance, the later one";
    EXPECT_THAT(cut->second, IsNear(Vec3{0.5f, 0.01f, 0}, 1e-5));
    // At height 0.03 the nearer line is still 0.02 away, twice the reach.
    EXPECT_FALSE(CutWireInitiator::NearestCut(lines, {0.5f, 0.03f, 0}, 0.01f));
    // Only 5 mm from the end of A, so distance alone would accept it; the foot point falls past
    // the end and is refused.
    EXPECT_FALSE(CutWireInitiator::NearestCut(lines, {1.005f, 0, 0}, 0.01f)) << "Beyond the end is off the segment";
    Vec3 foot;
    // A segment of no length, with the point on it, still counts as a hit. Its direction is zero,
    // so a projection that divides by the squared length needs a case for this.
    EXPECT_TRUE(CutWireInitiator::IsClosestPointOnLine({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, foot));
}

TEST_F(Dispensers, ColliderRowsOfASpoolLineFollowItsPointsByStep) {
    const auto line =
        test.Add(R"({ "name": "Line", "LineRenderer": { "width": 0.01 }, "DispenserCableColliders": {} })");
    std::vector<Vec3> points(250);
    for (int i = 0; i < 250; ++i) points[i] = {i * 0.01f, 0, 0};
    line->GetComponent<LineRenderer>()->points = points;
    auto& colliders = *line->GetComponent<DispenserCableColliders>();
    colliders.UpdateColliders();
    ASSERT_THAT(colliders.Colliders(), SizeIs(100));
    // The expected pairs fit a step of 250 / 100 = 2.5 points per sphere with halves going to the
    // even index: 1 x 2.5 = 2.5 gives point 2, and 3 x 2.5 = 7.5 gives point 8. Plain truncation
    // would miss the second check, rounding halves up the first.
    EXPECT_THAT(colliders.Colliders()[1]->Center(), IsNear(points[2], 1e-6));
    EXPECT_THAT(colliders.Colliders()[3]->Center(), IsNear(points[8], 1e-6));

    // A line that keeps its points in the world's space, as a spool's does, has its spheres on them all the same.
    line->SetPosition({1, 2, 3});
    line->GetComponent<LineRenderer>()->worldSpace = true;
    colliders.UpdateColliders();
    // Centers are local to the object, which now stands at (1, 2, 3), so they must be taken to
    // world space before they compare with world points.
    EXPECT_THAT(line->TransformPoint(colliders.Colliders()[3]->Center()), IsNear(points[8], 1e-5));
}

TEST_F(Dispensers, ANewCableFromTheMachinePushesOffTheOneStillLyingThere) {
    test.AddFile("wires/black.jsonc", WireText("Ready wire"));
    // Both emitters are kept from playing by themselves, so any emission seen later was started by
    // the machine.
    test.Load(R"({ "name": "Machine", "position": [0, 1, 1],
        "FinishedCableDispenser": { "blackCablePrefab": "wires/black", "smoke": "Smoke", "magic1": "Sparkle" },
        "children": [{ "name": "Smoke", "ParticleEmitter": { "playOnEnable": false } },
                     { "name": "Sparkle", "ParticleEmitter": { "playOnEnable": false } }] })");
    Step();
    auto& machine = At<FinishedCableDispenser>("Machine");
    const auto emitting = [](std::string_view name) { return At<ParticleEmitter>(name).IsEmitting(); };
    machine.DispenseBlackCable();
    machine.DispenseBlackCable();  // Ignored while the first is coming out.
    EXPECT_TRUE(emitting("Machine/Sparkle"));
    EXPECT_FALSE(emitting("Machine/Smoke"));
    Wait(0.6);
    EXPECT_TRUE(emitting("Machine/Smoke")) << "The machine smokes once it works";
    // Together with the 0.6 s above this makes 3.5 s, the time the second cable is given below.
    Wait(2.9);
    EXPECT_FALSE(emitting("Machine/Smoke") || emitting("Machine/Sparkle")) << "and stops when the cable is out";
    const Ref<WireController> first = machine.LastCable();
    ASSERT_TRUE(first);
    // A finished cable that nobody has taken is held in place by being kinematic.
    EXPECT_TRUE(first->OneEnd()->GetComponent<RigidBody>()->IsKinematic());
    machine.DispenseBlackCable();
    Wait(3.5);
    EXPECT_NE(machine.LastCable(), first);
    EXPECT_FALSE(first->OneEnd()->GetComponent<RigidBody>()->IsKinematic()) << "Dropped";
    // Logged once: at the first dispensing there was nothing in the way yet.
    EXPECT_EQ(test.Logged("Cable still in dispenser, drop it"), 1);
    // The dropped cable stays in the scene, and the call that was ignored made none of its own.
    EXPECT_THAT(FindAll<WireController>(), SizeIs(2));
}

TEST_F(Dispensers, HeldCuttersCutTheSpoolWireWhereTheirBladesMeetAtATriggerPress) {
    WireDispenseController& spool = AddSpool();
    Step();
    const Ref<WireController> first = spool.CurrentWire();
    const auto& line = ObjectAt("Spool/Line").GetComponent<LineRenderer>()->points;
    const Vec3 middle = line[line.size() / 2];
    // The blades sit 0.05 ahead of the cutter, so placing the cutter 0.05 behind the line's middle
    // point brings them exactly onto it.
    const auto cutter = test.Add(fmt::format(R"({{ "name": "Cutter", "layer": "Interactable", "position": [{}, {}, {}],
        "Grabbable": {{ "useDynamicAttachPoint": true }}, "BoxCollider": {{ "size": 0.02 }}, "RigidBody": {{ "gravity": false }},
        "CableCutter": {{ "cutPoint": "Blades", "cutPartLeft": "Left" }},
        "children": [{{ "name": "Blades", "position": [0, 0, 0.05], "CutWireInitiator": {{}} }}, {{ "name": "Left" }}] }})",
                                             middle.x, middle.y, middle.z - 0.05f));
    ObjectAt("Cutter/Blades").GetComponent<CutWireInitiator>()->lineGOs = {&ObjectAt("Spool/Line")};
    Step();
    // Taken at its own position, so that the grab does not carry the blades away from the line.
    TakeByHand(*this, cutter->Position());
    Step();
    EXPECT_NEAR(Angle(ObjectAt("Cutter/Left").LocalRotation(), Quat()), 15, 0.1) << "Open at trigger 0";
    Press(Tavorin::right, DeviceButton::Trigger);
    Step();
    EXPECT_NE(spool.CurrentWire(), first);
    EXPECT_FALSE(first->IsConnectedToDispenser());
}

TEST_F(Dispensers, GrabbingTheFerruleBoxPutsANewFerruleIntoTheHandAndLeavesTheBox) {
    // The template has a layer, a collider and a body of its own, since the hand must be able to
    // hold it in place of the box.
    test.AddFile("parts/ferrule.jsonc", R"({ "name": "Ferrule", "layer": "Interactable", "Grabbable": {},
        "BoxCollider": { "size": 0.01 }, "RigidBody": { "gravity": false } })");
    auto& box = AddItem<FerruleDispenser>(R"("FerruleDispenser": { "ferrule": "parts/ferrule" }, "Grabbable": {})");
    const Vec3 where = box.Owner().Position();
    TakeByHand(*this, here);
    Step(3);
    const auto& hand = HandOf(*this);
    ASSERT_TRUE(hand.grabbedBaseGrabbable);
    // The suffix marks an instance made from the template, which shows that the hand holds the new
    // ferrule and not the box it reached for.
    EXPECT_EQ(hand.grabbedBaseGrabbable->Name(), "Ferrule(Clone)");
    // Lifting the hand would take the box along if it were still grabbed.
    MoveHand(Tavorin::right, here + Vec3{0, 0.2f, 0});
    EXPECT_THAT(box.Owner().Position(), IsNear(where, 1e-5));
}

}  // namespace
}  // namespace Electrical
