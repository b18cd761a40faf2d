/*
 * Steps a test engine frame by frame and checks when components are created, enabled, started,
 * updated and destroyed, and how scenes, searches, parents and tree revisions behave around that.
 * Most of the tests on order compare the journal that Probe keeps, often emptied first so that
 * only the steps of interest remain. Work can be placed inside a callback through a probe's
 * "during" hooks, which shows what may be changed in the middle of a frame.
 */
#include "Probe.h"
#include "engine/core/storage/Preferences.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Lifecycle : testing::Test {
    // The object is active, so its probe is created and enabled before this returns, with its
    // start still to come.
    Ref<Probe> AddProbe(const std::string& name) { return SceneObject::Create(name)->AddComponent<Probe>(); }

    TestEngine engine{RegisterProbes};
};

TEST_F(Lifecycle, ASceneCreatesEverythingBeforeItStartsAnythingInExecutionOrder) {
    engine.Load(R"({"name": "a", "Probe": {}}, {"name": "off", "Probe": {"enabled": false}},
                   {"name": "asleep", "active": false, "Probe": {}}, {"name": "early", "EarlyProbe": {}})");
    // "early" stands last in the file but runs first because of its order. A disabled component is
    // still created, whereas one on an inactive object is not created at all.
    EXPECT_THAT(Probe::TakeJournal(),
                ElementsAre("create early", "enable early", "create a", "enable a", "create off"));
    engine.Step();
    // Each phase finishes for all enabled components before the next begins: both starts, then
    // both frames, then both late frames.
    EXPECT_THAT(Probe::TakeJournal(),
                ElementsAre("start early", "start a", "frame early", "frame a", "late early", "late a"));
    FindByName("asleep", Inactive::Include)->SetActive(true);
    // Activation creates and enables at once, without waiting for a step.
    EXPECT_THAT(Probe::TakeJournal(), ElementsAre("create asleep", "enable asleep"));
}

TEST_F(Lifecycle, DestroyingDisablesAtOnceAndEmptiesReferencesAtTheFramesEnd) {
    const auto parent =
        engine.Add(R"({"name": "p", "Probe": {"friend": "c"}, "children": [{"name": "c", "Probe": {}}]})");
    const auto probe = parent->GetComponent<Probe>(), child = probe->other, sameChild = child;
    probe->during["frame"] = [&] { parent->Destroy(); };
    // The whole tree already counts as inactive when the parent's own disable callback runs,
    // before the child's has.
    probe->during["disable"] = [&] { EXPECT_FALSE(child->Owner().ActiveInHierarchy()); };
    // The parent has had its destroy callback by now, but references to it still work until the
    // entire tree is done.
    child->during["destroy"] = [&] { EXPECT_EQ(probe->Name(), "p"); };
    Probe::TakeJournal();
    engine.Step();
    // There is no "frame c", since the child was disabled before its turn came.
    EXPECT_THAT(Probe::TakeJournal(),
                ElementsAre("start p", "start c", "frame p", "disable p", "disable c", "destroy p", "destroy c"));
    EXPECT_FALSE(child);
    // Emptied references equal nullptr yet still remember what they pointed to, so the child's two
    // match each other and differ from the parent's.
    EXPECT_TRUE(child == sameChild && child != probe && child == nullptr);
    EXPECT_THROW(child->Name(), Error);
    EXPECT_FALSE(FindFirst<Probe>(Inactive::Include));
}

TEST_F(Lifecycle, AChildMovedOutOfADoomedParentSurvives) {
    const auto parent = engine.Add(R"({"children": [{"name": "c", "Probe": {}}]})");
    // Destroy only marks the tree until the end of the frame. A child that leaves before then is
    // active again and lives on.
    const Ref child = &parent->Child(0);
    parent->Destroy();
    child->SetParent(nullptr);
    engine.Step();
    EXPECT_TRUE(!parent && child->GetComponent<Probe>()->IsActiveAndEnabled());
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsOwnCallback) {
    const auto failing = AddProbe("a");
    AddProbe("b");
    // The friend was never set, so using it throws. The same component still gets its late frame,
    // and the error names the object and the component.
    failing->during["frame"] = [&] { failing->other->Add(1); };
    engine.Step();
    EXPECT_THAT(Probe::journal(), testing::IsSupersetOf({"frame b", "late a"}));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("a:Probe")));
}

TEST_F(Lifecycle, ComponentsMayToggleEachOtherInTheMiddleOfAFrame) {
    const auto a = AddProbe("a"), b = AddProbe("b");
    // Both probes start here, which keeps their starts out of the frame under test.
    engine.Step();
    a->during["frame"] = [&] {
        // The toggles leave b enabled. Were it entered anew without its old entry being dropped,
        // the last step would list it more than once.
        for (const bool on : {false, true, false, true}) b->SetEnabled(on);
        a->Remove();
    };
    engine.Step();
    Probe::TakeJournal();
    engine.Step();
    EXPECT_THAT(Probe::TakeJournal(), ElementsAre("frame b", "late b"));
}

TEST_F(Lifecycle, ReplacingScenesDestroysTheOldBeforeTheNewWakesAndSparesKeptObjects) {
    AddProbe("old");
    // This probe is disabled so that it stays out of the journal, and its delayed call has to come
    // through both that and the change of scene.
    const auto kept = AddProbe("kept");
    kept->Owner().KeepAcrossScenes();
    kept->SetEnabled(false);
    kept->CallLater(1, [&] { kept->Add(1); });
    engine.Step();
    const auto file = Template::Parse(R"({"objects": [{"name": "new", "Probe": {}}]})", "Room");
    const auto load = Scenes::Load(file, SceneMode::Replace);
    Probe::TakeJournal();
    engine.Step();
    // The old scene still gets its full frame. The exchange follows within the same step, and the
    // new object's start is left to the next one.
    EXPECT_THAT(Probe::TakeJournal(),
                ElementsAre("frame old", "late old", "disable old", "destroy old", "create new", "enable new"));
    EXPECT_TRUE(load->isDone && load->scene == Scenes::Active());
    EXPECT_EQ(load->scene->File(), file) << "It knows the file that loads it again, whatever its name";
    EXPECT_FALSE(Scenes::CreateEmpty("Empty")->File());
    engine.Run(1);
    EXPECT_EQ(kept->number, 1);
}

TEST_F(Lifecycle, AFailedLoadLeavesTheOldSceneAlone) {
    const auto old = AddProbe("old");
    // The first object is valid and the second names a friend that does not exist, so neither may
    // appear in the scene.
    const auto load = Scenes::Load(Template::Parse(R"({"objects": [{"Probe": {}}, {"Probe": {"friend": "Nobody"}}]})"),
                                   SceneMode::Replace);
    engine.Step();
    // A load that runs during a step reports failure by being done without a scene, and its error
    // goes to the engine's list instead of being thrown here.
    EXPECT_TRUE(load->isDone && !load->scene);
    EXPECT_THAT(FindAll<Probe>(Inactive::Include), ElementsAre(old));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("Nobody")));
}

TEST_F(Lifecycle, MergingMovesObjectsAndTheActiveScene) {
    // Both loaded scenes are called "test", and a search by name returns the earlier one for as
    // long as it exists.
    const auto room = engine.Load(R"({"name": "wall"})"), twin = engine.Load(""),
               empty = Scenes::CreateEmpty("Empty Scene");
    Scenes::SetActive(*empty);
    const auto made = SceneObject::Create("made");
    Scenes::Merge(*empty, *room);
    // The merged scene is gone at once, and its object and its role as the active scene pass to
    // the room.
    EXPECT_TRUE(!empty && made->GetScene() == room && Scenes::Active() == room && Scenes::Find("test") == room);
    Scenes::Unload(*room);
    engine.Step();
    EXPECT_TRUE(!made && Scenes::Find("test") == twin);
}

TEST_F(Lifecycle, SearchesFollowTheirOrders) {
    const auto root = engine.Add(R"({"name": "r", "Probe": {"number": 1}, "children": [
        {"name": "a", "tag": "T", "EarlyProbe": {"number": 2}, "children": [{"name": "x", "Probe": {"number": 3}}]},
        {"name": "off", "tag": "T", "active": false, "Probe": {"number": 4}}, {"name": "b", "Probe": {"number": 5}}]})");
    const auto numbers = [](const std::vector<Ref<Probe>>& probes) {
        std::string text;
        for (const auto& probe : probes) text += std::to_string(probe->number);
        return text;
    };
    // Parents come before children and siblings in their written order. EarlyProbe counts as a
    // Probe, and its execution order does not move it forward.
    EXPECT_EQ(numbers(root->GetComponentsInChildren<Probe>()), "1235");
    EXPECT_EQ(numbers(FindAll<Probe>()), "1235");
    EXPECT_EQ(numbers(FindAll<Probe>(Inactive::Include)), "12345");
    // The search upwards begins with the object itself, so x is followed by a and then r.
    EXPECT_EQ(numbers(FindByName("a/x")->GetComponentsInParent<Probe>()), "321");
    EXPECT_THAT(FindAllByTag("T"), ElementsAre(root->FindChild("a")));
    EXPECT_EQ(FindByTypeName("EarlyProbe"), FindFirst<EarlyProbe>());
    EXPECT_FALSE(FindByName("off"));
}

TEST_F(Lifecycle, AnEmptyReferenceIsFilledFromWhereItIsLookedForAndASetOneIsKept) {
    engine.Add(R"({"name": "top", "EarlyProbe": {"number": 1}, "children": [{"name": "mid", "Probe": {"number": 2},
        "children": [{"name": "low", "active": false, "EarlyProbe": {"number": 3}}]}]})");
    const Probe& mid = *FindByName("top/mid")->GetComponent<Probe>();
    // The probe on mid is no EarlyProbe, so looking on the object itself finds nothing. Number 1
    // is above it and number 3 is below, on an inactive object that only Inactive::Include
    // reaches.
    const struct {
        LookIn where;
        Inactive inactive;
        int found;  ///< 0 for nothing.
    } cases[] = {{LookIn::Object, Inactive::Include, 0},
                 {LookIn::Parents, Inactive::Skip, 1},
                 {LookIn::Children, Inactive::Skip, 0},
                 {LookIn::Children, Inactive::Include, 3},
                 {LookIn::Scenes, Inactive::Skip, 1}};
    for (const auto& [where, inactive, found] : cases) {
        Ref<EarlyProbe> field;
        mid.FindIfUnset(field, where, inactive);
        EXPECT_EQ(field ? field->number : 0, found) << int(where) << " " << int(inactive);
    }
    Ref<EarlyProbe> set = FindByName("low", Inactive::Include)->GetComponent<EarlyProbe>();
    // A search through the scenes would have found number 1; the reference already set to number 3
    // wins.
    EXPECT_EQ(mid.FindIfUnset(set, LookIn::Scenes)->number, 3);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldOrTheLocalPose) {
    const auto parent = engine.Add(R"({"position": [1, 0, 0], "rotation": [0, 90, 0], "scale": 2})");
    // The copy is taken before either object gets a parent, so both start from the same pose.
    const auto kept = engine.Add(R"({"position": [0, 0, 3]})"), moved = Instantiate(*kept);
    kept->SetParent(parent);
    moved->SetParent(parent, Keep::LocalPose);
    EXPECT_THAT(kept->Position(), IsNear(Vec3{0, 0, 3}, 1e-5));
    EXPECT_THAT(kept->WorldScale(), IsNear(Vec3::one, 1e-5));
    EXPECT_THAT(kept->Rotation(), IsNear(Quat::identity, 1e-3));
    // The local (0, 0, 3) is doubled to (0, 0, 6), turned to (6, 0, 0) and shifted by 1 to (7, 0,
    // 0).
    EXPECT_THAT(moved->Position(), IsNear(Vec3{7, 0, 0}, 1e-5));
    parent->SetPosition({1, 5, 0});
    EXPECT_THAT(moved->Position(), IsNear(Vec3{7, 5, 0}, 1e-5));
    // An object cannot go below its own child, which would close a loop, and a position must be
    // made of real numbers.
    EXPECT_THROW(parent->SetParent(kept), Error);
    EXPECT_THROW(parent->SetPosition({NAN, 0, 0}), Error);
}

TEST_F(Lifecycle, EveryChangeBelowAnObjectButAMoveRenewsItsTreeRevision) {
    const auto top = engine.Add(R"({"name": "top", "children": [{"name": "mid", "children": [
        {"name": "a", "Probe": {}}, {"name": "b"}]}]})");
    const auto a = FindByName("top/mid/a"), b = FindByName("top/mid/b");
    const Ref<Probe> probe = a->GetComponent<Probe>();
    // The order matters, because the changes build on one another: b receives the probe that is
    // removed later, and it is taken out before it is put back. The last two include a step, since
    // removal and destruction take effect at the frame's end.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"add a component", [&] { b->AddComponent<Probe>(); }},
        {"disable a component", [&] { probe->SetEnabled(false); }},
        {"enable it", [&] { probe->SetEnabled(true); }},
        {"deactivate a child", [&] { b->SetActive(false); }},
        {"activate it", [&] { b->SetActive(true); }},
        {"reorder children", [&] { b->SetSiblingIndex(0); }},
        {"take a child out", [&] { b->SetParent(nullptr); }},
        {"put it back", [&] { b->SetParent(FindByName("top/mid")); }},
        {"remove a component at the frame's end", [&] { b->GetComponent<Probe>()->Remove(), engine.Step(); }},
        {"destroy a child at the frame's end", [&] { a->Destroy(), engine.Step(); }},
    };
    for (const auto& [change, make] : changes) {
        const std::uint64_t before = top->TreeRevision();
        make();
        EXPECT_NE(top->TreeRevision(), before) << change;
    }
    const std::uint64_t still = top->TreeRevision();
    b->SetPosition({1, 2, 3});
    // The object is already active, so this changes nothing and must not count as a change.
    b->SetActive(true);
    engine.Step();
    EXPECT_EQ(top->TreeRevision(), still);
}

TEST(Engines, TwoKeepTheirOwnStateAndPassALongWaitWithoutSleeping) {
    // The second engine shares the first one's clock but has its own scenes, journal and
    // preferences.
    TestEngine first(RegisterProbes), second({.types = RegisterProbes, .clock = first.options.clock});
    for (const auto& [engine, name] : {std::pair{&first, "Ann"}, {&second, "Bob"}}) {
        engine->Add(fmt::format(R"({{"name": "{}", "Probe": {{"enabled": false}}}})", name));
        const auto probe = FindFirst<Probe>();
        // The probe is captured by value because the call runs long after this iteration has
        // ended. It also runs although the probe is disabled.
        probe->CallLater(30, [probe] { Preferences::SetString("user", probe->Name()); });
    }
    const auto runBoth = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            first.Step();
            // The second engine goes last, so the static calls after runBoth read its state.
            second.Use().Step();
        }
    };
    // The wait of 30 seconds is still open after 1799 steps and over after 1801, in line with 60
    // steps to a second.
    runBoth(1799);
    EXPECT_FALSE(Preferences::Has("user"));
    runBoth(2);
    EXPECT_THAT(Probe::journal(), ElementsAre("create Bob"));
    EXPECT_EQ(Preferences::GetString("user"), "Bob");
    // A restart empties the journal but keeps the stored preferences, and the first engine's state
    // is read from here on.
    first.Restart();
    EXPECT_THAT(Probe::journal(), IsEmpty());
    EXPECT_EQ(Preferences::GetString("user"), "Ann");
}

}  // namespace
}  // namespace engine
