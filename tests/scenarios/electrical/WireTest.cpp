/*
 * Checks how a wire made of two ends and a body behaves when it is carried, prepared, screwed into
 * terminals and destroyed. Grabbing changes the wire's grab state, and with it the joints that
 * make the remaining parts follow the held one. Insert snaps an end into a terminal's field and
 * Turn then works the screw; a terminal counts as fixed only while it has both a wire and a tight
 * screw. Both helpers wait 0.4 s, so the checks after them see a settled scene, whereas direct
 * calls such as Destroy are followed by a Step.
 */
#include "Wiring.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/renderers/LineRenderer.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/wiring/CableCollider.h"

namespace Electrical {
namespace {

using Tavorin::left;
using Tavorin::right;
using testing::ElementsAre;
using testing::IsEmpty;
using State = WireController::WIREGRABSTATE;
using End = WireEndController::WireEndState;

class Wires : public Bench {
protected:
    static bool Kinematic(const Ref<WireEndController>& end) { return end->GetComponent<RigidBody>()->IsKinematic(); }
    // Counts the line colliders the body holds at this moment: a free wire has many, one with an
    // inserted end has none. The cast to int avoids comparing signed with unsigned numbers in the
    // checks.
    static int CableColliders(WireController& wire) {
        return static_cast<int>(
            wire.DrawWireObj()->GetComponent<Orvane::Demo::CableCollider>()->LineColliders().size());
    }
};

TEST_F(Wires, AFreeWireSettlesWithFixedJointsACurveAndCableColliders) {
    WireController& wire = AddWire("Wire");
    EXPECT_EQ(wire.GrabState(), State::NoEndsGrabbed);
    ASSERT_TRUE(wire.OneEndFixedJoint() && wire.OtherEndFixedJoint());
    EXPECT_EQ(wire.OneEndFixedJoint()->connectedBody, wire.DrawWireObj()->GetComponent<RigidBody>());
    const auto& points = wire.DrawWireObj()->GetComponent<LineRenderer>()->points;
    // A curve has one point more than it has segments, hence 19 for 18. The first and last point
    // have to meet the anchors, or the drawn cable would come away from its ends.
    ASSERT_EQ(points.size(), 19) << "A cable's curve of 30 cm has 18 segments";
    EXPECT_THAT(points.front(), IsNear(wire.OneEndLRAnchor()->Position(), 1e-5));
    EXPECT_THAT(points.back(), IsNear(wire.OtherEndLRAnchor()->Position(), 1e-5));
    EXPECT_GE(CableColliders(wire), 30);
    EXPECT_EQ(wire.OneEnd()->OwnWire.Get(), &wire);
    EXPECT_EQ(wire.OneEnd()->OtherEnd(), wire.OtherEnd());

    int changes = 0;
    // Subscribed only after the wire has settled, so the counter sees nothing but the effect of
    // the explicit call below.
    wire.OnGrabStateChanged.Subscribe(&wire, [&] { ++changes; });
    wire.ManageCableState();
    EXPECT_EQ(changes, 0) << "Nothing held, nothing changes";
}

TEST_F(Wires, TheHandsDecideWhichPartsFollowWhich) {
    WireController& wire = AddWire("Wire");
    // Taken before the hand closes: the ends lie 0.3 m apart here, and that distance is the length
    // the wire has to keep when it hangs.
    const Vec3 one = wire.OneEnd()->Owner().Position(), other = wire.OtherEnd()->Owner().Position();
    TakeByHand(*this, one, left);
    EXPECT_EQ(wire.GrabState(), State::OneEndGrabbed);
    // With one end in the hand, the other end and the body are the followers, each through its own
    // kinematic joint.
    ASSERT_TRUE(wire.OtherEndKinematicJoint() && wire.WireKinematicJoint());
    EXPECT_TRUE(wire.OtherEnd()->GetComponent<Collider>()->IsTrigger()) << "Carried wires pass through the bench";
    EXPECT_TRUE(wire.DrawWireObj()->GetComponent<Collider>()->IsTrigger());

    // The free end does not ride rigidly with the lifted one: it swings down and comes to hang below it, as far away
    // as the ends lay apart, the wire leaving it upwards towards the hand.
    MoveHand(left, one + Vec3{0, 0.2f, 0});
    Wait(0.2);
    // The hand rose by 0.2 m, so an end that followed rigidly would already be at other.y + 0.2.
    // The bound lies 1 cm below that and tells trailing from rigid following.
    EXPECT_LT(wire.OtherEnd()->Owner().Position().y, other.y + 0.19f) << "It trails";
    Wait(1.5);
    const Vec3 held = wire.OneEnd()->Owner().Position(), hanging = wire.OtherEnd()->Owner().Position();
    EXPECT_NEAR(Distance(held, hanging), Distance(one, other), 0.01);
    EXPECT_THAT(hanging, IsNear(held - Vec3{0, Distance(one, other), 0}, 0.02)) << "At rest right below";
    // A dot product above 0.99 means that the up axis of the hanging end points to the hand within
    // about 8 degrees.
    EXPECT_GT(Dot(wire.OtherEnd()->Owner().Rotation() * Vec3::up, (held - hanging).Normalized()), 0.99);

    // Taking the second end swaps the roles instead of adding a grab: the state stays
    // OneEndGrabbed, but the body now follows the other end's rigid body.
    TakeByHand(*this, wire.OtherEnd()->Owner().Position(), right);
    EXPECT_FALSE(wire.OneEnd()->GetComponent<Tavorin::Grabbable>()->IsGrabbed()) << "Two free ends are never held";
    EXPECT_EQ(wire.GrabState(), State::OneEndGrabbed);
    EXPECT_EQ(wire.WireKinematicJoint()->targetRB, wire.OtherEnd()->GetComponent<RigidBody>());

    // The left hand is not opened in this test. Its end was already let go when the right hand
    // took over, so opening the right one leaves nothing held.
    OpenHand(*this, right);
    Wait(0.1);
    EXPECT_EQ(wire.GrabState(), State::NoEndsGrabbed);
    EXPECT_FALSE(wire.OtherEnd()->GetComponent<Collider>()->IsTrigger());
    EXPECT_FALSE(Kinematic(wire.OneEnd()));
}

TEST_F(Wires, TheBodyCarriesBothEndsAndAReEvaluationWhileHeldLetsThemGo) {
    WireController& wire = AddWire("Wire");
    // No hand is involved: the flag and the notification are set off directly, in this order, to
    // put the wire into the body-held state.
    wire.DrawWireObj()->GetComponent<Tavorin::Grabbable>()->SetIsGrabbed(true);
    wire.WireBodyIsGrabbed();
    EXPECT_EQ(wire.GrabState(), State::WireBodyGrabbed);
    // Here the two ends are the followers, unlike a grab at one end, where the body and the
    // opposite end follow.
    ASSERT_TRUE(wire.OneEndKinematicJoint() && wire.OtherEndKinematicJoint());
    EXPECT_TRUE(wire.DrawWireObj()->GetComponent<RigidBody>()->IsKinematic());
    wire.ManageCableState();
    EXPECT_EQ(wire.GrabState(), State::NoEndsGrabbed);
    EXPECT_FALSE(wire.OneEndKinematicJoint());
    EXPECT_FALSE(Kinematic(wire.OneEnd())) << "A removed follower leaves its body dynamic";
}

TEST_F(Wires, ADispenserWireCutWhileHeldBecomesAWholeWireInTheHand) {
    // The extra text is pasted behind the last field of the WireController, so it has to begin
    // with a comma.
    WireController& wire = AddWire("Spool wire", here, R"(, "isConnectedToDispenser": true)");
    // While the wire hangs on the dispenser, its far end and its body are inactive, and the near
    // end is kinematic.
    EXPECT_FALSE(wire.OtherEnd()->Owner().ActiveSelf() || wire.DrawWireObj()->ActiveSelf());
    EXPECT_TRUE(Kinematic(wire.OneEnd()));
    TakeByHand(*this, here, right);
    // The cut happens with the hand closed, so the wire has to reach OneEndGrabbed without a new
    // grab. The point given becomes the position of the far end, 0.5 m below the held one, and the
    // curve is rebuilt for that length.
    wire.CutFromDispenser(here + Vec3{0, -0.5f, 0});
    EXPECT_FALSE(wire.IsConnectedToDispenser());
    EXPECT_EQ(wire.GrabState(), State::OneEndGrabbed);
    EXPECT_THAT(wire.OtherEnd()->Owner().Position(), IsNear(here + Vec3{0, -0.5f, 0}, 1e-5));
    EXPECT_EQ(wire.OtherEndKinematicJoint()->targetRB, wire.OneEnd()->GetComponent<RigidBody>());
    EXPECT_EQ(wire.DrawWireObj()->GetComponent<LineRenderer>()->points.size(), 28) << "50 cm: 27 segments";
}

TEST_F(Wires, EndsArePreparedOnlyInTheirOrder) {
    WireController& wire = AddWire("Wire");
    WireEndController& end = *wire.OneEnd();
    int raised = 0;
    end.OnEndStateChanged.Subscribe(&end, [&] { ++raised; });
    struct Case {
        End request;
        bool strand, accepted;
        // The state expected after the request, whether it was accepted or refused.
        End after;
    };
    // The rows run in order on one end, so each starts from the state the row before it left. A
    // strand goes from Unclipped to Clipped, FerrulePlaced and Crimped without skipping a stage,
    // and a repeated Clipped is refused. Going back to Unclipped is accepted even from Crimped. An
    // end that is no strand takes a ferrule straight from Unclipped, and takes it again when it
    // already has one.
    const Case cases[] = {
        {End::FerrulePlaced, true, false, End::Unclipped},
        {End::Crimped, true, false, End::Unclipped},
        {End::Clipped, true, true, End::Clipped},
        {End::Clipped, true, false, End::Clipped},
        {End::FerrulePlaced, true, true, End::FerrulePlaced},
        {End::Crimped, true, true, End::Crimped},
        {End::Unclipped, true, true, End::Unclipped},
        {End::FerrulePlaced, false, true, End::FerrulePlaced},
        {End::FerrulePlaced, false, true, End::FerrulePlaced},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        end.isStrand = c.strand;
        EXPECT_EQ(end.ChangeEndState(c.request), c.accepted) << static_cast<int>(c.request);
        EXPECT_EQ(end.EndState(), c.after);
        accepted += c.accepted;
    }
    // Six of the nine requests are accepted, and each raises the event once. That includes the
    // repeated ferrule, which leaves the state as it was.
    EXPECT_EQ(raised, accepted);
    // The last row ends in FerrulePlaced, so of the four models just that one may show.
    EXPECT_TRUE(end.ferrulePlaced->ActiveSelf());
    EXPECT_FALSE(end.unclipped->ActiveSelf() || end.clipped->ActiveSelf() || end.crimped->ActiveSelf());

    test.Add(
        R"({ "name": "Stripper jaws", "ChangeWireEnd": { "changeToState": 1 }, "BoxCollider": { "size": 0.01 } })");
    Step();
    auto& stripper = *ObjectAt("Stripper jaws").GetComponent<ChangeWireEnd>();
    std::vector<End> changed;
    stripper.OnWireEndChanged.Subscribe(&stripper, [&](End state) { changed.push_back(state); });
    end.ChangeEndState(End::Unclipped);
    // The first call clips the untouched end. The second finds it clipped already, and the third
    // is given a collider that belongs to no wire end; neither of them may raise the event, so one
    // entry remains.
    stripper.DoChangeWireEnd(*wire.OtherEnd()->GetComponent<Collider>());
    stripper.DoChangeWireEnd(*wire.OtherEnd()->GetComponent<Collider>());
    stripper.DoChangeWireEnd(*ObjectAt("Stripper jaws").GetComponent<Collider>());
    EXPECT_THAT(changed, ElementsAre(End::Clipped));
}

TEST_F(Wires, AScrewTerminalFixesAnEndOnlyOnceItsScrewIsTight) {
    WireController& wire = AddWire("Wire");
    WireScrewedPoint& point = AddTerminal("X1", {0, 1.2f, 1});
    int fixedChanges = 0;
    point.OnWireFixedChanged.Subscribe(&point, [&] { ++fixedChanges; });
    EXPECT_EQ(FieldOf(point).point.Get(), &point);
    EXPECT_FALSE(ScrewOf(point).Enabled());

    // Inserting alone brings an intermediate state: the end is attached, the screw is enabled and
    // marked, the wire turns kinematic and loses its cable colliders, yet the terminal is not
    // fixed.
    Insert(wire.OneEnd(), point);
    EXPECT_TRUE(wire.OneEnd()->IsAttached && wire.OneEndSnapped());
    EXPECT_THAT(wire.ConnectedWireScrewedPoints(), ElementsAre(&point));
    EXPECT_TRUE(ScrewOf(point).Enabled());
    EXPECT_TRUE(ScrewOf(point).GetComponent<Tavorin::HighlightController>()->IsMarked());
    EXPECT_TRUE(Kinematic(wire.OtherEnd()) && wire.DrawWireObj()->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(CableColliders(wire), 0);
    EXPECT_FALSE(point.IsWireFixed());

    // Tightening locks the field, takes the mark off the screw and raises the fixed event for the
    // first time.
    Turn(point);
    EXPECT_TRUE(point.IsWireFixed());
    EXPECT_TRUE(FieldOf(point).IsLocked());
    EXPECT_FALSE(SnapOf(wire.OneEnd()).IsInteractable()) << "On the desktop as in a headset";
    EXPECT_FALSE(ScrewOf(point).GetComponent<Tavorin::HighlightController>()->IsMarked());
    EXPECT_EQ(fixedChanges, 1);

    ScrewOf(point).RotateScrew(720);  // By hand, after the latch: no event, still fixed.
    EXPECT_TRUE(point.IsWireFixed());
    // Takes back the extra 720 degrees, so that the next Turn starts from the tight position and
    // loosens the screw.
    ScrewOf(point).RotateScrew(-720);
    Turn(point);
    EXPECT_FALSE(point.IsWireFixed());
    EXPECT_FALSE(FieldOf(point).IsLocked());
    EXPECT_FALSE(SnapOf(wire.OneEnd()).IsInteractable()) << "Outside VR a loose end is not taken by hand";
    EXPECT_TRUE(ScrewOf(point).GetComponent<Tavorin::HighlightController>()->IsMarked());
    // One event for tightening and one for loosening; the turns by hand in between added none.
    EXPECT_EQ(fixedChanges, 2);

    // Comes after the loosening, when the field is no longer locked. Releasing the end then undoes
    // what inserting did: the screw is disabled again and the body is dynamic.
    FieldOf(point).ExtReleaseObject();
    Step();
    EXPECT_THAT(wire.ConnectedWireScrewedPoints(), IsEmpty());
    EXPECT_FALSE(ScrewOf(point).Enabled());
    EXPECT_FALSE(wire.OneEnd()->IsAttached || wire.OneEndSnapped());
    EXPECT_FALSE(wire.DrawWireObj()->GetComponent<RigidBody>()->IsKinematic());
}

TEST_F(Wires, ATightScrewBlocksAnEmptyTerminal) {
    WireScrewedPoint& point = AddTerminal("X1", {0, 1.2f, 1});
    // An empty terminal keeps its screw disabled, so the test has to enable it before it can be
    // turned.
    ScrewOf(point).SetEnabled(true);
    Turn(point);
    EXPECT_TRUE(ScrewOf(point).IsTightlyScrewed());
    // The lock depends on the screw alone, while IsWireFixed also needs a wire. A tight empty
    // terminal is therefore locked but not fixed.
    EXPECT_TRUE(FieldOf(point).IsLocked());
    EXPECT_FALSE(point.IsWireFixed());
}

TEST_F(Wires, ATwoWireTerminalTakesTwoEndsAndKnowsWhereTheyLead) {
    WireController &first = AddWire("First"), &second = AddWire("Second", {0, 1, 1.5f}),
                   &third = AddWire("Third", {0, 1, 2});
    WireScrewedPoint& a = AddTerminal("A", {0, 1.3f, 1});
    WireScrewedPoint& b = AddTerminal("B", {0.05f, 1.3f, 1});
    // The partners are linked in both directions, because each field finds the other through its
    // own reference. Terminal C gets no partner and serves as the single field to compare with.
    FieldOf(a).sameScrewSnapField = &FieldOf(b);
    FieldOf(b).sameScrewSnapField = &FieldOf(a);
    WireScrewedPoint& c = AddTerminal("C", {0.5f, 1.3f, 1});
    int twoWire = 0;
    a.OnCablePlacedInTwoCableScrew.Subscribe(&a, [&] { ++twoWire; });

    Insert(first.OneEnd(), a);
    Insert(second.OneEnd(), b);
    // The subscription is on A, although the end that completes the pair went into B.
    EXPECT_EQ(twoWire, 1);
    EXPECT_FALSE(FieldOf(a).IsAnySnapfieldFree());
    FieldOf(a).ExtSnapObject(SnapOf(third.OneEnd()));
    EXPECT_EQ(FieldOf(a).snappedObject.Get(), &SnapOf(first.OneEnd())) << "A third end is refused";
    test.TakeErrors();

    Ref<SnapField_Wire> otherField;
    // A is asked about an end that sits in its partner B and still answers yes. The out parameter
    // receives the partner of the field that holds the end, which here is A itself.
    EXPECT_TRUE(FieldOf(a).isObjectPlacedInAnySnapField(second.OneEnd()->Owner(), otherField));
    EXPECT_EQ(otherField.Get(), &FieldOf(a));
    // A field lists its own end first and its partner's after it.
    EXPECT_THAT(FieldOf(b).getAllSnappedObjects(), ElementsAre(&second.OneEnd()->Owner(), &first.OneEnd()->Owner()));

    Insert(second.OtherEnd(), c);
    EXPECT_TRUE(FieldOf(c).isObjectPlacedInAnySnapField(second.OtherEnd()->Owner(), otherField));
    // The reference still held A from the call before, so a field without a partner has to clear
    // it.
    EXPECT_FALSE(otherField) << "A single field has no partner";
    std::vector<Ref<SceneObject>> wrong;
    Ref<WireController> connecting;
    // The second wire runs from B to C, so A reaches C only through its partner. The end in A
    // itself belongs to the first wire, leads to no terminal and is reported as wrong.
    EXPECT_TRUE(FieldOf(a).isConnectedToOtherWireSnapfield(FieldOf(c), wrong, connecting));
    EXPECT_EQ(connecting.Get(), &second);
    EXPECT_THAT(wrong, ElementsAre(&first.OneEnd()->Owner())) << "The first end of the pair leads elsewhere";
    wrong.clear();
    // The wire in C has its other end in B, so C does not lead back to itself, and the wire found
    // by the previous call has to be cleared.
    EXPECT_FALSE(FieldOf(c).isConnectedToOtherWireSnapfield(FieldOf(c), wrong, connecting));
    EXPECT_FALSE(connecting);

    // Snappable alone is not enough: the item has no WireEndController, so the field rejects it.
    auto& notAnEnd = AddItem<Tavorin::Snappable>(R"("Snappable": {})", {1, 1, 1});
    EXPECT_FALSE(FieldOf(c).IsValidItem(notAnEnd));
}

TEST_F(Wires, OnTheDesktopAControlBoxTerminalTurnsItsOwnScrew) {
    WireController& wire = AddWire("Wire", here, R"(, "isBedienkastenWire": true)");
    WireScrewedPoint& point = AddTerminal("X3:7", {0, 1.2f, 1}, R"(, "isBedienkastenWireSnapfield": true)");
    // There is no Turn call here. With both the wire and the field marked as control-box parts,
    // the insertion itself has to tighten the screw.
    Insert(wire.OneEnd(), point);
    EXPECT_TRUE(ScrewOf(point).IsTightlyScrewed());
    EXPECT_TRUE(point.IsWireFixed());
    // Released without loosening the screw first; after the wait the terminal must no longer count
    // as fixed.
    FieldOf(point).ExtReleaseObject();
    Wait(0.4);
    EXPECT_FALSE(point.IsWireFixed());
    EXPECT_TRUE(wire.DrawWireObj()->GetComponent<RigidBody>()->IsKinematic()) << "A control-box wire never lies free";
}

TEST_F(Wires, ADestroyedWireLeavesNoTerminalHoldingIt) {
    WireController& wire = AddWire("Wire");
    WireScrewedPoint &a = AddTerminal("A", {0, 1.2f, 1}), &b = AddTerminal("B", {0.5f, 1.2f, 1});
    Insert(wire.OneEnd(), a);
    Insert(wire.OtherEnd(), b);
    // Only A is tightened, so destroying the wire is tried on a fixed terminal and on a loose one
    // at the same time.
    Turn(a);
    wire.Owner().Destroy();
    Step();
    for (WireScrewedPoint* point : {&a, &b}) {
        EXPECT_FALSE(FieldOf(*point).snappedObject || FieldOf(*point).IsItemInPlace());
        EXPECT_FALSE(point->IsWireFixed());
        EXPECT_FALSE(ScrewOf(*point).Enabled());
    }
    // Both fields have to let go of the destroyed end without logging an error.
    EXPECT_THAT(test.TakeErrors(), IsEmpty());
}

TEST_F(Wires, TheSameCableCheckerSwapsOneWireForItsModelAndIgnoresTwo) {
    WireController &first = AddWire("First"), &second = AddWire("Second", {0, 1, 1.5f});
    WireScrewedPoint &a = AddTerminal("A", {0, 1.2f, 1}), &b = AddTerminal("B", {0.5f, 1.2f, 1});
    const auto laid = test.Add(R"({ "name": "Laid", "active": false })");
    const auto model = test.Add(R"({ "name": "Model" })");
    // The checker watches both terminals, fields and screws alike, and shows `laid` once one wire
    // joins them.
    test.Add(R"({ "name": "Checker" })")->AddComponent<SameCableChecker>([&](SameCableChecker& checker) {
        checker.snapField_1 = &FieldOf(a);
        checker.snapField_2 = &FieldOf(b);
        checker.screwBehaviour_1 = &ScrewOf(a);
        checker.screwBehaviour_2 = &ScrewOf(b);
        checker.cableMesh = laid;
    });
    test.Add(R"({ "name": "Placed" })")->AddComponent<PlacedWire>([&](PlacedWire& placed) {
        placed.wirePointA = &a;
        placed.wirePointB = &b;
        placed.placedWireGO = model;
    });
    Step();
    // The model was added active, so it is PlacedWire that has hidden it by now.
    EXPECT_FALSE(model->ActiveSelf());
    Insert(first.OneEnd(), a);
    Insert(second.OneEnd(), b);
    Turn(a);
    Turn(b);
    // Both screws are tight, but the ends belong to two wires. The message appears once over both
    // turns, and no model is shown.
    EXPECT_EQ(test.Logged("Cables are not the same"), 1);
    EXPECT_FALSE(model->ActiveSelf()) << "Two wires are never laid as one";

    // Loosening comes before the release, because a tight screw locks the field. A keeps its end
    // and its tight screw, so tightening B again completes the connection with a single wire.
    Turn(b);
    FieldOf(b).ExtReleaseObject();
    Insert(first.OtherEnd(), b);
    Turn(b);
    EXPECT_TRUE(laid->ActiveSelf());
    Step();
    // The lookup throws because the wire is gone: the laid mesh has taken its place, and both
    // fields are empty.
    EXPECT_THROW(ObjectAt("First"), Error);
    EXPECT_FALSE(FieldOf(a).snappedObject || FieldOf(b).snappedObject);
}

}  // namespace
}  // namespace Electrical
