/*
 * Tests networked properties: how values are rounded, bounded, sent and reported as changes. Ann
 * spawns a probe and writes to it, the session runs, and the tests compare the values and the
 * logged events on her copy and on Bob's. Changes are gathered and reported in a step, not inside
 * the write, so what is written between two steps decides which events appear. Writes apply to the
 * current peer, which is why the tests switch back and forth before writing.
 */
#include "support/net/Probe.h"

namespace engine {
namespace {

using testing::ElementsAre;

class NetworkedPropertiesTest : public testing::Test {
protected:
    void SetUp() override {
        mine = ann.Spawn<Probe>("probe");
        session.Run(0.1);
        theirs = bob.Find<Probe>();
        mine->events.clear();
        theirs->events.clear();
        // Finding Bob's copy may leave another peer current, so the tests start with Ann in place.
        ann.Use();
    }

    ProbeSession session;
    TestPeer &ann = session.Join(), &bob = session.Join();
    Ref<Probe> mine, theirs;
};

TEST_F(NetworkedPropertiesTest, EveryKindReachesPresentAndLatePeers) {
    // Floats of this property are kept to three decimals, so 1.2345 arrives as 1.235.
    mine->level = 1.2345f;
    mine->text = "ä😀xyz";
    // The limits apply inside a record too: the name is cut to "Anna", and the place is rounded to
    // (0.001, 0, -2.5), while the double stays exact.
    mine->record = {true, 0.1, "Annabel", Vec3{0.0005f, -0.0004f, -2.5f}};
    // 999 is the last valid index, as 1000 throws below. These points are not rounded.
    mine->points.Set(999, {0.12345f, 1, 2});
    for (const uint32_t id : {7, 8, 9}) mine->list.Add({id});
    // The list is full with three entries, and a further one throws instead of being dropped.
    EXPECT_THROW(mine->list.Add({10}), Error);
    EXPECT_TRUE(mine->list.Remove({8}));
    mine->table.Set("door", false);
    mine->table.Set("lamp", false);
    // Setting a known key replaces its value and needs no new slot, so the table still holds two
    // entries; a third key throws.
    mine->table.Set("door", true);
    EXPECT_THROW(mine->table.Set("third", true), Error);
    EXPECT_THROW(mine->points.Set(1000, {}), std::out_of_range);
    mine->other = ann.Spawn<Probe>("five");
    session.Run(0.1);

    // The third peer joins after all writes and gets the values as a whole, and it must end up
    // with the same as those who were there.
    session.Join();
    for (TestPeer& peer : session.peers) {
        const Probe& probe = *peer.Find<Probe>();
        EXPECT_EQ(probe.level, 1.235f);
        EXPECT_EQ(probe.text.Get(), "ä😀x");
        EXPECT_TRUE(probe.record->flag && probe.record->exact == 0.1);
        EXPECT_EQ(probe.record->name.Text(), "Anna");
        EXPECT_EQ(Vec3(probe.record->place), (Vec3{0.001f, 0, -2.5f}));
        EXPECT_EQ(probe.points[999].x, 0.12345f);
        EXPECT_THAT(probe.list.Get(), ElementsAre(PlayerId{7}, PlayerId{9}));
        EXPECT_EQ(probe.table.Find("door"), true);
        EXPECT_EQ(probe.table.Find("third"), std::nullopt);
        EXPECT_EQ(probe.other->count, 5);
    }
}

TEST_F(NetworkedPropertiesTest, OnlyRealChangesAreReportedAndSent) {
    mine->count = 1;
    // Both writes fall between two steps, so they merge into one change from 0 to 2.
    mine->count = 2;
    EXPECT_THAT(mine->events, testing::IsEmpty()) << "inside the write";
    session.Step();
    EXPECT_THAT(mine->TakeEvents(), ElementsAre("0 -> 2"));
    session.Run(0.1);
    EXPECT_THAT(theirs->TakeEvents(), ElementsAre("0 -> 2"));

    ann.Use();
    const size_t sentBefore = ann.link.BytesToService();
    mine->count = 3;
    // The count is back at 2, the value last sent, so this is no change.
    mine->count = 2;
    // 0.0004 rounds to 0, which the record already holds, so the edit changes nothing either.
    mine->record.Edit([](Probe::Record& record) { record.place = Vec3{0.0004f, 0, 0}; });
    mine->points.Set(500, Vec3::up);
    session.Run(0.1);
    EXPECT_THAT(mine->events, testing::IsEmpty());
    EXPECT_THAT(theirs->events, testing::IsEmpty());
    // One point out of a thousand did change. Fewer than 30 bytes show that the element is sent by
    // itself and not the whole array.
    EXPECT_LT(ann.link.BytesToService() - sentBefore, 30u);
}

TEST_F(NetworkedPropertiesTest, ChangesThatArriveTogetherAreReportedOneByOne) {
    bob.frozen = true;
    // The values are stepped separately while Bob is frozen. He must see both changes on waking,
    // although the count ends where it began.
    for (const int value : {1, 0}) {
        ann.Use();
        mine->count = value;
        session.Step(2);
    }
    bob.frozen = false;
    session.Step();
    EXPECT_THAT(theirs->events, ElementsAre("0 -> 1", "1 -> 0"));
}

TEST_F(NetworkedPropertiesTest, FirstSightReportsWhatDiffersFromZeroOrTheTemplate) {
    // A nonzero count is reported as a change from zero. A count of zero is reported only if the
    // template had another value, hence "5 -> 0" for "five" and nothing for "probe".
    const std::tuple<const char*, int, std::vector<std::string>> cases[] = {
        {"probe", 0, {"spawned with 0"}},
        {"probe", 7, {"spawned with 7", "0 -> 7"}},
        {"five", 5, {"spawned with 5", "0 -> 5"}},
        {"five", 0, {"spawned with 0", "5 -> 0"}},
    };
    for (const auto& [name, count, events] : cases) {
        const auto early = ann.Spawn<Probe>(
            name, {.beforeSpawned = [&](NetworkObject& object) { object.GetComponent<Probe>()->count = count; }});
        const auto late = ann.Spawn<Probe>(name);
        // Adding 0 leaves the count alone but puts a call between spawn and write. Bob must still
        // log the same events as for the object that was set up before its spawn.
        late->CallRemote(&Probe::Add, 0);
        late->count = count;
        session.Run(0.1);
        EXPECT_EQ(early->events, events);
        EXPECT_EQ(bob.Runner().Find(early->NetId()).As<Probe>()->events, events);
        EXPECT_EQ(bob.Runner().Find(late->NetId()).As<Probe>()->events, events);
    }
}

TEST_F(NetworkedPropertiesTest, WriteWithoutAuthorityStaysLocalAndIsUndone) {
    bob.Use();
    theirs->count = 9;
    // Bob isn't the holder, so his release has no effect, and Ann stays in charge.
    theirs->NetObject()->ReleaseStateAuthority();
    session.Run(0.5);
    ann.Use();
    mine->level = 1;
    session.Run(0.4);
    // After 0.9 seconds the local 9 still stands, and Ann's write to another property hasn't
    // disturbed it; by 1.2 seconds it is undone.
    EXPECT_EQ(theirs->count, 9);
    session.Run(0.3);
    EXPECT_THAT(theirs->TakeEvents(), ElementsAre("0 -> 9", "9 -> 0"));
    EXPECT_THAT(mine->events, testing::IsEmpty());

    bob.Use();
    theirs->count = 9;
    ann.Use();
    mine->count = 4;
    session.Run(0.1);
    // A write by the holder to the same property replaces the local value sooner, within 0.1
    // seconds.
    EXPECT_THAT(theirs->TakeEvents(), ElementsAre("0 -> 9", "9 -> 4"));

    bob.Use();
    theirs->count = 9;
    theirs->NetObject()->RequestStateAuthority();
    session.Run(0.3);
    // The unauthorised 9 is undone before the authority arrives, so Bob gains with 4 and his early
    // write doesn't slip through.
    EXPECT_THAT(theirs->events, ElementsAre("4 -> 9", "9 -> 4", "gained with 4"));
    EXPECT_EQ(mine->count, 4);
}

TEST_F(NetworkedPropertiesTest, AreOutOfReachBeforeSpawnAndAfterDespawn) {
    const auto loose = Instantiate(LoadAsset<Template>("five"))->GetComponent<Probe>();
    EXPECT_THROW(loose->count.Get(), Error);
    EXPECT_THROW(loose->count = 1, Error);
    EXPECT_THROW(loose->CallRemote(&Probe::Add, 1), Error);

    std::string lastSeen;
    // Bob's probe is gone after the despawn, so its last event is copied out here.
    theirs->OnEvent.Subscribe([&](const std::string& event) { lastSeen = event; });
    mine->count = 3;
    ann.Runner().Despawn(mine->NetObject());
    // The write and the despawn share a step: the change to 3 gets no event of its own, but both
    // peers despawn with 3.
    EXPECT_THAT(mine->events, ElementsAre("despawned with 3"));
    EXPECT_THROW(mine->count.Get(), Error);
    session.Run(0.1);
    EXPECT_EQ(lastSeen, "despawned with 3");
    EXPECT_FALSE(mine || theirs);
}

TEST(NetworkedPropertiesOfManyComponents, ReachLateJoinersAndLaterWrites) {
    // Nine probes in one network object: more properties than a single word of change marks covers.
    ProbeSession session;
    std::string children;
    // The comma goes before all but the first child, since JSON allows none at the end.
    for (int i = 0; i < 9; ++i) children += std::string(i ? "," : "") + R"({ "Probe": {} })";
    session.AddFile("crowd.jsonc", R"({ "NetworkObject": {}, "children": [)" + children + "] }");
    TestPeer& ann = session.Join();
    const auto probes = ann.Spawn("crowd")->GetComponentsInChildren<Probe>();
    ASSERT_EQ(probes.size(), 9u);
    for (int i = 0; i < 9; ++i) probes[i]->count = i + 1;
    session.Run(0.1);

    TestPeer& bob = session.Join();
    const auto theirs = [&](int i) { return bob.Runner().Find(probes[i]->NetId()).As<Probe>(); };
    for (int i = 0; i < 9; ++i)
        EXPECT_THAT(theirs(i)->TakeEvents(),
                    ElementsAre(fmt::format("spawned with {}", i + 1), fmt::format("0 -> {}", i + 1)));

    ann.Use();
    probes[8]->count = 50;
    // The first and the last probe are written, in reverse order, and the one in the middle must
    // stay silent: marks must not spill over to a neighbour.
    probes[0]->count = 40;
    session.Run(0.1);
    EXPECT_THAT(theirs(0)->TakeEvents(), ElementsAre("1 -> 40"));
    EXPECT_THAT(theirs(8)->TakeEvents(), ElementsAre("9 -> 50"));
    EXPECT_THAT(theirs(4)->events, testing::IsEmpty());
}

}  // namespace
}  // namespace engine
