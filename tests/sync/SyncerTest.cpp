/*
 * Runs several peers against one TestHost and checks that they agree on shared state. On looks up
 * a component by object name in the peer it is given, so the same name yields a separate instance
 * for each peer. A test changes something at one peer, lets host.Run pass the time that the
 * exchange takes, and then reads the others. Several tests let another peer enter at the end,
 * because a change that reached those present may still be lacking in the state that a late joiner
 * receives.
 */
#include "engine/net/SyncedFields.h"
#include "sdk/adapters/InteractableAdapters.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"
#include "sdk/adapters/SnapAdapters.h"
#include "sdk/reset/Resetters.h"
#include "support/sync/TestHost.h"
#include "sync/SharedAuthorityExtensions.h"
#include "sync/syncers/OrvaneNetworkActiveStateSync.h"
#include "sync/syncers/OrvaneNetworkSpawnableSync.h"
#include "sync/syncers/SyncerSpawners.h"
#include "sync/syncvars/GenericVar.h"

namespace Orvane {
namespace {

using Tavorin::SnapField, Tavorin::Snappable;

// Requests the object for this peer and gives the host 0.2 seconds to grant it. It does not check
// the outcome, so a caller that depends on the authority finds out from its own expectations.
void TakeAuthority(TestHost& host, TestPeer& peer, std::string_view object) {
    On<OrvaneNetworkIdentity>(peer, object)->RequestAuthority();
    host.Run(0.2);
}

TEST(Variables, ChangeWhenTheNetworkDeliversThemOnTheWriterToo) {
    TestHost host(
        R"({"name": "V", "OrvaneNetworkFloat": {"value": 2}, "OrvaneNetworkString": {}, "OrvaneNetworkInt": {}})");
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    const auto written = On<OrvaneNetworkFloat>(bob, "V");
    int events = 0;
    written->onValueChanged.Subscribe([&](float) { ++events; });
    // Values travel in steps of a thousandth, so 0.0005 arrives as 0.001, at the writer as well.
    // The string is cut from 200 to 128 characters.
    written->SetValue(0.0005f);
    On<OrvaneNetworkString>(bob, "V")->SetValue(std::string(200, 'x'));
    // The writer still holds the old value here: a write is a request, and the local value changes
    // on delivery. That is also why the event count is 1 and not 2.
    EXPECT_EQ(written->Value(), 2);
    host.Run(0.5);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(On<OrvaneNetworkIdentity>(bob, "V")->HasAuthority());
    // The third peer enters when this list is built, after the change was delivered, so it can
    // know the values only from the stored state.
    for (TestPeer* peer : {&ann, &bob, &host.Enter()}) {
        EXPECT_FLOAT_EQ(On<OrvaneNetworkFloat>(*peer, "V")->Value(), 0.001f);
        EXPECT_EQ(On<OrvaneNetworkString>(*peer, "V")->Value(), std::string(128, 'x'));
    }
}

TEST(Syncers, FindAnIdentityThatAppearsLateOrSayThatTheyCannot) {
    TestHost host("{}");
    TestPeer& ann = host.Arrive();
    // The value equals the id, so a counter's value tells whose state it has received. Doubled
    // braces are literal braces to fmt.
    const auto counter = [](int id) {
        return fmt::format(
            R"({{"name": "C", "OrvaneNetworkIdentity": {{"netId": {}}}, "OrvaneNetworkInt": {{"value": {}}}}})", id,
            id);
    };
    // Ann has both counters before she connects, while Bob starts without either of them.
    ann.Load(counter(7) + "," + counter(8));
    host.Connect(ann);
    TestPeer& bob = host.Enter();
    // The counter is made with id and value 9 and then renamed to 7. Reading 7 from it later
    // proves that Ann's state found the late identity. Nothing with id 8 ever appears at Bob,
    // which gives the one expected error within the 6 seconds.
    bob.Add(counter(9))->GetComponent<OrvaneNetworkIdentity>()->SpawnedDuringRuntime(7);
    host.Run(6);
    EXPECT_EQ(On<OrvaneNetworkInt>(bob, "C")->Value(), 7);
    EXPECT_THAT(bob.TakeErrors(),
                testing::ElementsAre(testing::StartsWith("Could not find OrvaneNetworkIdentity for netID: 8")));
}

/// A shared control that nothing but its own description tells the component syncer about.
class Dimmer : public OrvaneNetworkComponent {
public:
    // Each synced field is a name with a getter and a setter on the component. The unary plus
    // turns the lambda without captures into a plain function pointer.
    static void Describe(Type<Dimmer>& type) {
        type.Base<OrvaneNetworkComponent>();
        SyncedFields(type)
            .Field<float>(
                "level", [](Dimmer& self) { return self.level; }, [](Dimmer& self, float level) { self.level = level; })
            .Field<bool>(
                "on", [](Dimmer& self) { return self.on; }, [](Dimmer& self, bool on) { self.on = on; })
            .AfterDelivery(+[](Dimmer& self) { ++self.deliveries; });
    }

    // The field is set before the send, so that the getter hands the new level to the network.
    void Set(float newLevel) {
        level = newLevel;
        SendWithAuthority();
    }

    float level = 0;
    bool on = false;
    // Raised by AfterDelivery and by nothing else, so it counts how often received state was
    // handed to this instance.
    int deliveries = 0;
};

TEST(Adapters, ANewControlIsDescribedOnceAndOnlyWhatChangedIsHandedOn) {
    // Dimmer is not part of the shared content, so the host gets a registration function that adds
    // it. The lamp also carries a switch, which gives the object a second component whose changes
    // must not disturb the dimmer.
    TestHost host(R"({"name": "Lamp", "Dimmer": {}, "OrvaneNetworkFlipSwitch": {}, "FlipSwitch": {"switchAxis": "."}})",
                  1, [](Registry& types) {
                      RegisterSharedContent(types);
                      types.Add<Dimmer>();
                  });
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    // Joining may already have delivered state, so the checks compare with the count at this point
    // and not with zero.
    const int before = On<Dimmer>(bob, "Lamp")->deliveries;
    On<Dimmer>(ann, "Lamp")->Set(0.75f);
    host.Run(0.5);
    EXPECT_EQ(On<Dimmer>(bob, "Lamp")->level, 0.75f);
    EXPECT_EQ(On<Dimmer>(bob, "Lamp")->deliveries, before + 1);

    On<Tavorin::FlipSwitch>(ann, "Lamp")->FlipUp();
    host.Run(0.5);
    EXPECT_TRUE(On<Tavorin::FlipSwitch>(bob, "Lamp")->IsUp());
    EXPECT_EQ(On<Dimmer>(bob, "Lamp")->deliveries, before + 1) << "the dimmer's record did not change";
    EXPECT_EQ(On<Dimmer>(host.Enter(), "Lamp")->level, 0.75f) << "a late joiner";
}

TEST(Adapters, ASwitchThatStartsUpStaysUpForJoinersAndResetsInBothDirections) {
    TestHost host(
        R"({"name": "S", "FlipSwitch": {"isUp": true, "switchAxis": "."}, "OrvaneNetworkFlipSwitch": {}, "OrvaneNetworkResettable": {}})");
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    // The scene starts the switch up, so joining must not push it back to a default of down.
    EXPECT_TRUE(On<Tavorin::FlipSwitch>(bob, "S")->IsUp());
    On<Tavorin::FlipSwitch>(bob, "S")->FlipDown();
    host.Run(0.5);
    EXPECT_FALSE(On<Tavorin::FlipSwitch>(ann, "S")->IsUp());
    // Bob flipped the switch, yet Ann resets it: the reset has to travel from a peer that made no
    // change. It goes from down to up, the opposite of the flip before it.
    On<OrvaneNetworkResettable>(ann, "S")->DoReset();
    host.Run(0.5);
    EXPECT_TRUE(On<Tavorin::FlipSwitch>(bob, "S")->IsUp());
}

TEST(Adapters, ReplacingTheObjectInAFieldDoesNotEmptyIt) {
    TestHost host(R"({"name": "Field", "SnapField": {}, "OrvaneNetworkSnapfield": {}},
        {"name": "A", "RigidBody": {"kinematic": true}, "Grabbable": {}, "Snappable": {}, "OrvaneNetworkSnappable": {}},
        {"name": "B", "RigidBody": {"kinematic": true}, "Grabbable": {}, "Snappable": {}, "OrvaneNetworkSnappable": {}})");
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    // B goes into the field while A is still in it. The release of A that follows must not clear
    // the field, or it would end up empty instead of holding B.
    for (const auto part : {"A", "B"}) {
        TakeAuthority(host, ann, part);
        On<SnapField>(ann, "Field")->SnapObjectRemote(*On<Snappable>(ann, part));
        host.Run(1);
    }
    // Each peer has its own instances, so its field is compared with its own B.
    for (TestPeer* peer : {&ann, &bob, &host.Enter()})
        EXPECT_EQ(On<SnapField>(*peer, "Field")->snappedObject, On<Snappable>(*peer, "B"));
}

/// A follower eases towards a moving object and stays a little behind it. One that takes the object over in flight
/// shares where it has it, so that all agree once it stops; the one that let it go forgets the move that it made in
/// its last frame.
TEST(Adapters, WhoTakesOverAMovingObjectSharesWhereItHasIt) {
    TestHost host(R"({"name": "Box", "RigidBody": {"kinematic": true}, "OrvaneNetworkTransform": {}})");
    TestPeer &ann = host.Enter(), &bob = host.Enter(), &carl = host.Enter();
    TakeAuthority(host, ann, "Box");
    const auto box = On<OrvaneNetworkIdentity>(ann, "Box");
    for (int frame = 0; frame < 90; ++frame) {
        // Flying along x at 12 m/s for as long as Ann simulates it.
        ann.Use();
        // Authority is asked for anew in every frame, so Ann stops pushing as soon as Bob's
        // request is granted. A step of 0.2 at 12 m/s means 60 frames a second.
        if (box->HasAuthority()) box->Owner().SetPosition(box->Owner().Position() + Vec3{0.2f, 0, 0});
        // Half a second into the flight, so the box is moving and Bob's copy trails behind Ann's.
        if (frame == 30) On<OrvaneNetworkIdentity>(bob, "Box")->RequestAuthority();
        host.Step();
    }
    // Gives the followers time to ease in to the final position before it is compared.
    host.Run(1);
    ASSERT_TRUE(On<OrvaneNetworkIdentity>(bob, "Box")->HasAuthority());
    const Vec3 held = On<OrvaneNetworkIdentity>(bob, "Box")->Owner().Position();
    for (TestPeer* peer : {&ann, &carl, &host.Enter()})
        EXPECT_LT(Distance(On<OrvaneNetworkIdentity>(*peer, "Box")->Owner().Position(), held), 0.01f);

    // A follower that moves it on its own, as a reset of its own would, gets it back where everybody has it.
    On<OrvaneNetworkIdentity>(carl, "Box")->Owner().SetPosition({0, 5, 0});
    host.Run(1);
    EXPECT_LT(Distance(On<OrvaneNetworkIdentity>(carl, "Box")->Owner().Position(), held), 0.01f) << "Carl's";
}

TEST(ActiveStates, FillSeveralSyncersAndOutliveTheirHolder) {
    // One object starts inactive, so both directions of change can be tested: Hidden is switched
    // on later and L63 off.
    std::string room = R"({"name": "Hidden", "active": false, "OrvaneNetworkActiveState": {}})";
    for (int i = 0; i < 64; ++i) room += fmt::format(R"(, {{"name": "L{}", "OrvaneNetworkActiveState": {{}}}})", i);
    TestHost host(room);
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<Component>(bob, "L63")->Owner().SetActive(false);
    // Hidden and L0 to L63 make 65 states, which do not fit into one syncer.
    EXPECT_EQ(FindAll<OrvaneNetworkActiveStateSync>().size(), 2u);
    host.Run(0.5);
    // Ann was the first to enter. After she leaves, the syncers must still carry the change that
    // Bob makes to Hidden below.
    ann.Runner().Shutdown();
    host.Run(0.5);
    On<Component>(bob, "Hidden")->Owner().SetActive(true);
    host.Run(0.5);
    // Checked at a new peer, which was present for none of the changes. L62 was never touched and
    // guards against a state landing on a neighbour.
    host.Enter().Use();
    EXPECT_TRUE(FindByName("Hidden") && FindByName("L62") && !FindByName("L63"));
}

// Provides a dispenser that spawns the template "part". The host member is built before the
// constructor body runs, and the file is added before a test lets a peer enter.
struct Spawning : testing::Test {
    Spawning() {
        host.AddFile("part.jsonc",
                     R"({"OrvaneNetworkSpawnable": {"spawnableIdString": "0b8e6c1e-1d0a-4f57-9a52-3c7de1f0a001"},
            "RigidBody": {"kinematic": true}, "OrvaneNetworkTransform": {}, "OrvaneNetworkActiveState": {}})");
    }

    // FindAll searches the peer in use, so Use has to come first. That peer stays in use
    // afterwards, and callers build on this.
    template <class T>
    static std::size_t Count(TestPeer& peer) {
        peer.Use();
        return FindAll<T>().size();
    }

    TestHost host{
        R"({"name": "Dispenser", "position": [1.2345, 0, 0], "OrvaneNetworkRuntimeSpawner": {"prefab": "part"},
        "OrvaneNetworkRuntimeSpawnController": {"prefabTable": {"orvaneNetworkSpawnables": ["part"]}}})"};
};

TEST_F(Spawning, ObjectsExistForEveryoneAndTakeTheirSyncersWithThem) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<OrvaneNetworkRuntimeSpawner>(bob, "Dispenser")->Spawn(3);
    host.Run(1);
    // FindAll leaves inactive objects out: of the three parts spawned, Carl counts two, which also
    // shows that the inactive state reached him.
    bob.Find<OrvaneNetworkActiveState>()->Owner().SetActive(false);
    TestPeer& carl = host.Enter();
    EXPECT_EQ(Count<OrvaneNetworkSpawnable>(carl), 2u);
    // FindFirst looks at Carl here, because Count has just put him in use.
    EXPECT_THAT(FindFirst<OrvaneNetworkSpawnable>()->Owner().Position(), IsNear(Vec3{1.2345f, 0, 0}, 0.001));
    // Carl spawned nothing and came late, yet his Despawn holds for all three peers. One active
    // and one inactive part remain: one spawnable is counted, but two component syncs, since the
    // inactive part keeps its own.
    FindFirst<OrvaneNetworkSpawnable>()->Despawn();
    host.Run(1);
    for (TestPeer* peer : {&ann, &bob, &carl}) {
        EXPECT_EQ(Count<OrvaneNetworkSpawnable>(*peer), 1u);
        EXPECT_EQ(Count<Sync::OrvaneNetworkComponentSync>(*peer), 2u);
    }
}

TEST_F(Spawning, ObjectsStayWhenTheirSpawnerLeaves) {
    TestPeer &ann = host.Enter(), &bob = host.Enter();
    On<OrvaneNetworkRuntimeSpawner>(bob, "Dispenser")->Spawn(1);
    host.Run(1);
    // Replacing the scene with an empty one takes the dispenser away without shutting down the
    // runner. The part and its syncer must not go with it.
    Scenes::LoadNow(*Template::Parse(R"({"objects": []})"), SceneMode::Replace);
    host.Run(1);
    EXPECT_EQ(Count<OrvaneNetworkSpawnable>(ann), 1u);
    EXPECT_EQ(Count<Sync::OrvaneNetworkComponentSync>(ann), 1u);
}

TEST(SharedAssets, KeepTheirDefaultsAndReachALateJoinerWhoWritesNothing) {
    // The null entry must be skipped without shifting the others, so that "count" still pairs up
    // with the right variable.
    TestHost host(R"({"NetworkVarSyncer": {"intSyncVars": ["five", null, "count"], "floatSyncVars": ["level"]}})");
    host.AddFile("five.jsonc", R"({"type": "IntVar", "defaultValue": 5})");
    host.AddFile("count.jsonc", R"({"type": "IntVar", "defaultValue": 1})");
    host.AddFile("level.jsonc", R"({"type": "FloatVar"})");
    TestPeer& ann = host.Enter();
    // The second peer does the writing. Use makes the LoadAsset calls below return its assets.
    host.Enter().Use();
    LoadAsset<IntVar>("count")->Decrement();
    LoadAsset<FloatVar>("level")->ChangeValue(0.12345f);
    host.Run(1);
    TestPeer& carl = host.Enter();
    for (TestPeer* peer : {&ann, &carl}) {
        peer->Use();
        // "five" was never written and keeps its default of 5. "count" goes from 1 to 0, which
        // cannot be confused with its default.
        EXPECT_EQ(std::pair(LoadAsset<IntVar>("five")->Value(), LoadAsset<IntVar>("count")->Value()), std::pair(5, 0));
        EXPECT_FLOAT_EQ(LoadAsset<FloatVar>("level")->Value(), 0.123f);
    }
    // Carl must take over the values he finds, not write his own defaults over them when he joins.
    EXPECT_EQ(carl.Logged("Sync Local To Network"), 0);
}

TEST(Authority, TheLowestPlayerAdoptsAnOwnerlessObject) {
    TestHost host(R"({"name": "Box", "NetworkObject": {}})");
    TestPeer &ann = host.Enter(), &bob = host.Enter(), &carl = host.Enter();
    ann.Runner().Shutdown();
    host.Run(0.5);
    // Carl asks before Bob on purpose: the lower player gets the object, not the one who called
    // first.
    for (TestPeer* peer : {&carl, &bob})
        Sync::SharedAuthorityExtensions::EnsureAuthorityIsAttributed(On<NetworkObject>(*peer, "Box"));
    host.Run(0.5);
    EXPECT_EQ(On<NetworkObject>(carl, "Box")->StateAuthority(), bob.Id());
    EXPECT_TRUE(On<NetworkObject>(bob, "Box")->HasInputAuthority());
}

}  // namespace
}  // namespace Orvane
