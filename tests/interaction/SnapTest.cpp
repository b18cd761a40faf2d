/*
 * Moves a plug in and out of snap fields, by a simulated hand or by direct calls, and checks who
 * holds it afterwards. The fixture adds the plug's id tag before any object that names it; each
 * test then builds its plugs and fields, acts, lets time pass and reads the field, the noted
 * events or the plug's position.
 */
#include "BareHands.h"
#include "interaction/snapping/SnapField.h"

namespace Tavorin {
namespace {

using testing::ElementsAre;

class Snapping : public BareHands {
protected:
    static constexpr Vec3 socket{0.5f, 1, 1};

    Snapping() { test.AddFile("plug.jsonc", R"({ "type": "IdentificationTag" })"); }

    Snappable& AddPlug(Vec3 at = here) {
        return AddItem<Snappable>(R"("Snappable": {}, "Identification": { "ID": "plug" })", at);
    }

    SnapField& AddField(std::string_view fields, Vec3 at = socket) {
        // Braces are doubled because fmt takes a single one for a placeholder. `fields` becomes
        // the body of the component, so an empty string leaves all its defaults.
        const auto object = test.Add(fmt::format(R"({{ "position": [{}, {}, {}], "SnapField": {{ {} }},
            "SphereCollider": {{ "radius": 0.1, "trigger": true }} }})",
                                                 at.x, at.y, at.z, fields));
        Step();
        return *object->GetComponent<SnapField>();
    }
};

TEST_F(Snapping, AFieldThatWaitsForTheReleaseTakesTheObjectBackUntilItHasBeenClear) {
    Snappable& plug = AddPlug();
    SnapField& field = AddField(R"("idsThatFit": ["plug"], "snapOnContact": false)");
    Note(field.OnSnapFieldEnterEvent, "enter");
    Note(field.OnItemPlaced, "placed");
    Note(field.OnItemPositioned, "positioned");
    Note(field.OnItemRemoved, "removed");
    Note(field.OnSnapFieldExitEvent, "exit");

    TakeByHand(*this, here);
    MoveHand(right, socket);
    // Each list holds only what was noted since the last one: "enter" does not come up again
    // below.
    EXPECT_THAT(Heard(), ElementsAre("enter"));
    OpenHand(*this);
    Wait(0.4);
    EXPECT_THAT(Heard(), ElementsAre("placed", "positioned"));

    TakeByHand(*this, socket);
    // Half a second in the closed hand inside the field brings no new "placed"; that waits for the
    // hand to open.
    Wait(0.5);
    OpenHand(*this);
    EXPECT_THAT(Heard(), ElementsAre("removed", "placed"));

    Wait(0.4);
    TakeByHand(*this, socket);
    MoveHand(right, here);
    Wait(0.15);
    OpenHand(*this);
    EXPECT_THAT(Heard(), ElementsAre("positioned", "removed", "exit"));
    EXPECT_FALSE(field.isWaitingForClearance());
    EXPECT_TRUE(plug.Grabbable()->throwOnDetach && plug.Grabbable()->useDynamicAttachPoint);
}

TEST_F(Snapping, AnObjectReleasedFromALockedFieldCanBeTakenAgain) {
    Snappable& plug = AddPlug();
    SnapField& field = AddField("");
    field.ExtSnapObject(plug);
    field.SetIsLocked(true);
    Wait(0.4);
    // A grab that gets nothing throws, so here the exception is the success, and at the end of the
    // test its absence is.
    EXPECT_THROW(TakeByHand(*this, socket), Error);
    OpenHand(*this);
    field.ExtReleaseObject();
    TakeByHand(*this, socket);
}

TEST_F(Snapping, SnappingFromAfarLeavesOneHolder) {
    Snappable &plug = AddPlug(), &other = AddPlug(Vec3::up);
    SnapField &first = AddField(""), &second = AddField("", Vec3::one);
    first.ExtSnapObject(plug);
    second.SnapObjectRemote(plug);
    Wait(0.4);
    EXPECT_FALSE(first.snappedObject || first.IsItemInPlace());
    EXPECT_THAT(plug.Owner().Position(), IsNear(Vec3::one, 1e-4));

    second.ExtSnapObject(other);
    EXPECT_THAT(test.TakeErrors(), ElementsAre(testing::HasSubstr("There is already a snapped object")));
    // Unlike the refused call above, the remote one displaces the holder, and the plug must come
    // away with a solid collider and no field.
    second.SnapObjectRemote(other);
    EXPECT_EQ(second.snappedObject, &other);
    EXPECT_FALSE(plug.CurrentSnapField() || plug.GetComponent<Collider>()->IsTrigger());

    second.YEET();
    EXPECT_THAT(other.GetComponent<RigidBody>()->Velocity(), IsNear(Vec3::down, 1e-4));
}

TEST_F(Snapping, TheNetworkHooksRefuseAnObjectAndHoldItStill) {
    SnapField& field = AddField(R"("idsThatFit": ["plug"])");
    field.IsValidItemNetworkDelegate = [](Snappable&) { return false; };
    // The plug's centre lies 0.1 above the socket, just at the trigger's radius, and its id fits,
    // so the hook is what refuses it.
    Snappable& plug = AddPlug(socket + Vec3::up * 0.1f);
    Step(2);
    EXPECT_FALSE(field.snappedObject);

    plug.HasNetworkAuthorityDelegate = [] { return false; };
    field.SnapObjectRemote(plug);
    Wait(0.5);
    EXPECT_THAT(plug.Owner().Position(), IsNear(socket + Vec3::up * 0.1f, 1e-4));
}

}  // namespace
}  // namespace Tavorin
