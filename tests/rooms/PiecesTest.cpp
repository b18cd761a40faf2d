/*
 * Tests the smaller parts of a room one by one, each in an engine of its own: loading bundles, the
 * message popup, the fader, where arrivals stand, the announcement of leaving players, canvas
 * culling and the room list. Scenes are given as JSON, then the engine is stepped by frames or run
 * for seconds, and the outcome is read from the scene objects or the log. RoomTypes() registers
 * the component types that these scenes name, so it is handed to every engine. Many expectations
 * depend on exact times or frame counts, which makes the order of announcing, running and checking
 * part of each test.
 */
#include "backend/Register.h"
#include "common/RoomEvents.h"
#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/net/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/scene/Localization.h"
#include "engine/scene/content/Bundle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Register.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/Register.h"
#include "rooms/InfoPopup.h"
#include "rooms/Register.h"
#include "rooms/lifecycle/AssetBundleLoader.h"
#include "rooms/list/RoomList.h"
#include "rooms/players/OrvanePlayer.h"
#include "rooms/rigs/Fader.h"
#include "rooms/rigs/PlayerSpawner.h"
#include "rooms/spawners/Cullers.h"
#include "sdk/Register.h"
#include "support/scene/TestEngine.h"
#include "sync/Register.h"

namespace Orvane {
namespace {

using testing::Optional;

void RoomTypes(Registry& types) {
    RegisterRender(types);
    RegisterAudio(types);
    RegisterPhysics(types);
    RegisterAnim(types);
    RegisterNet(types);
    RegisterUi(types);
    Tavorin::RegisterInteraction(types);
    RegisterSdk(types);
    RegisterBackend(types);
    RegisterSync(types);
    RegisterRooms(types);
}

// The hash is what stands between the first and the second colon of the sixth line that is not
// empty. Both kinds of line break are accepted, and a manifest that does not fit gives an empty
// optional rather than an error.
TEST(AssetBundleLoader, TheSixthLineOfAManifestGivesTheVersion) {
    const std::string zip = Bundle::Pack({{"room.jsonc", R"({"objects": []})"}});
    const Hash128 hash = Hash128::Of(zip);
    // A manifest written by Bundle itself must give back the hash of the packed bytes, which ties
    // the reader to the writer.
    EXPECT_THAT(AssetBundleLoader::GetHashFromManifest(Bundle::Manifest("room", zip)), Optional(hash));

    const std::string line = "    Hash: " + hash.ToString();
    const struct {
        std::string manifest;
        bool valid;
    } cases[] = {
        {"1\n2\n3\n4\n5\n" + line, true},
        {"1\r\n\r\n2\r\n3\n\n4\n5\r\n" + line + "\r\n", true},  // empty lines do not count
        {"1\n2\n3\n4\n5\n" + line + ": and more", true},        // only up to the second colon
        {"1\n2\n3\n4\n" + line, false},                         // five lines
        {"1\n2\n3\n4\n5\n    Hash " + hash.ToString(), false},  // no colon
        {"1\n2\n3\n4\n5\n    Hash: not hex", false},
    };
    for (const auto& each : cases) {
        const auto found = AssetBundleLoader::GetHashFromManifest(each.manifest);
        EXPECT_EQ(found.has_value(), each.valid) << each.manifest;
        if (each.valid) EXPECT_EQ(found, hash) << each.manifest;
    }
}

// A megabyte is 1024 * 1024 bytes here, so 1,572,864 bytes read as 1.50. Zero has a form of its
// own without decimals, while 5000 bytes, about 0.005 MB, are rounded down to 0.00.
TEST(AssetBundleLoader, SizesReadInMegabytes) {
    EXPECT_EQ(AssetBundleLoader::FormatByteToMB(0), "0 MB");
    EXPECT_EQ(AssetBundleLoader::FormatByteToMB(1024 * 1024), "1.00 MB");
    EXPECT_EQ(AssetBundleLoader::FormatByteToMB(3 * 1024 * 1024 / 2), "1.50 MB");
    EXPECT_EQ(AssetBundleLoader::FormatByteToMB(5000), "0.00 MB");
}

TEST(AssetBundleLoader, ANameThatIsNoPlainWordOrAnUndefinedModeLoadsNothing) {
    TestEngine engine(RoomTypes);
    const auto loader = engine.Add(R"({"AssetBundleLoader": {}})")->GetComponent<AssetBundleLoader>();
    for (const auto& [name, mode] :
         {std::pair{"../etc", LoadMode::StreamingAssets}, std::pair{"a/b", LoadMode::OnlineClassic},
          std::pair{"playground", LoadMode::BuiltIn}, std::pair{"playground", LoadMode(2)}}) {
        // An older bundle is put in place first, so that a refused request is seen to clear it and
        // not merely to leave the field empty. A refusal still sets isDone, or whoever waits for
        // the loader would wait forever.
        loader->loadedAssetBundle = Bundle::Open("old", Bundle::Pack({{"old.jsonc", R"({"objects": []})"}}));
        loader->LoadAssetBundle(name, {}, mode);
        engine.Step();
        EXPECT_TRUE(loader->isDone) << name;
        EXPECT_EQ(loader->loadedAssetBundle, nullptr) << name;
    }
    // One message for each of the four requests: two names with path characters and two modes that
    // cannot load by this way.
    EXPECT_EQ(engine.Logged("Failed to load AssetBundle"), 4);
}

TEST(AssetBundleLoader, ABundleShippedWithTheApplicationOpens) {
    TestEngine engine(RoomTypes);
    const auto loader = engine.Add(R"({"AssetBundleLoader": {}})")->GetComponent<AssetBundleLoader>();
    std::vector<std::string> progress;
    loader->LoadAssetBundle(
        "meeting-room", [&](const std::string& text) { progress.push_back(text); }, LoadMode::StreamingAssets);
    // isDone is also set when loading fails, as the test before shows, so the bundle has to be
    // checked separately before it is used.
    ASSERT_TRUE(engine.RunUntil([&] { return loader->isDone; }));
    ASSERT_NE(loader->loadedAssetBundle, nullptr);
    EXPECT_EQ(loader->loadedAssetBundle->SceneFiles().size(), 1u);
    EXPECT_EQ(progress.back(), "Package loading 100%");
}

// Holds a popup whose plate is the part that is shown and hidden, while the object with the
// component stays active. The key "lable" is spelled as the component expects it. One step is run
// so that the popup has started before a test announces anything.
struct Popup : testing::Test {
    Popup() {
        engine.Load(R"({"name": "Popup", "InfoPopup": {"root": "Plate", "lable": "Plate/Text"},
                        "children": [{"name": "Plate", "children": [{"name": "Text", "Text": {}}]}]})");
        engine.Step();
    }

    // The plate is inactive while no message is shown, so the search must include inactive objects
    // or it would not find it.
    bool Shown() const { return FindByName("Popup/Plate", Inactive::Include)->ActiveSelf(); }
    std::string Text() const {
        return FindByName("Popup/Plate/Text", Inactive::Include)->GetComponent<ui::Text>()->GetText();
    }

    TestEngine engine{RoomTypes};
};

// The first message would end at 1 s. The second comes at 0.5 s and lasts until 3.5 s, so it is
// still there at 2.5 s and gone at 3.7 s.
TEST_F(Popup, ANewerMessageReplacesTheOlderForItsOwnTime) {
    EXPECT_FALSE(Shown());
    InfoPopup::Announce("Connecting...", 1);
    engine.Run(0.5);
    InfoPopup::Announce("Connected", 3);
    engine.Run(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Connected");
    engine.Run(1.2);
    EXPECT_FALSE(Shown());
}

TEST_F(Popup, AMessageKeepsItsTimeWhileThePopupIsSwitchedOff) {
    // Uses up one second of a message of three, then keeps the popup off for the given time. The
    // closing step lets the popup act on being switched on again before the test looks at it.
    const auto switchedOffFor = [&](double seconds) {
        InfoPopup::Announce("Connected", 3);
        engine.Run(1);
        FindByName("Popup")->SetActive(false);
        engine.Run(seconds);
        FindByName("Popup", Inactive::Include)->SetActive(true);
        engine.Step();
    };
    // 1 + 5 seconds exceed the 3 of the message, so nothing may come back. With 1 + 1 below, about
    // one second is left, which the further 1.2 seconds use up.
    switchedOffFor(5);
    EXPECT_FALSE(Shown()) << "its time ran out meanwhile";
    switchedOffFor(1);
    EXPECT_TRUE(Shown());
    engine.Run(1.2);
    EXPECT_FALSE(Shown()) << "and goes when the rest of its time is over";
}

TEST_F(Popup, AnEmptyTextOrNoTimeHidesTheMessage) {
    for (const auto& [text, seconds] : {std::pair{"", 5.f}, std::pair{"Hello", 0.f}}) {
        // A valid message is shown first in each round, so that the second call really has
        // something to hide.
        InfoPopup::Announce("Connected", 3);
        engine.Step();
        InfoPopup::Announce(text, seconds);
        engine.Step();
        EXPECT_FALSE(Shown()) << text;
    }
}

TEST_F(Popup, AMessageOutlivesTheReloadOfItsScene) {
    // The scene goes after 4 of the 10 seconds, and with it the component that showed the message.
    // Text and end time must therefore be kept elsewhere for the new popup to find them. After 6.5
    // more seconds the total is 10.5 and the message is over.
    InfoPopup::Announce("Connection lost!", 10);
    engine.Run(4);
    Scenes::Unload(*FindByName("Popup")->GetScene());
    engine.Step();
    engine.Load(R"({"name": "Popup", "InfoPopup": {"root": "Plate", "lable": "Plate/Text"},
                    "children": [{"name": "Plate", "children": [{"name": "Text", "Text": {}}]}]})");
    engine.Step(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Connection lost!");
    engine.Run(6.5);
    EXPECT_FALSE(Shown());
}

// Switching the language changes the label of a message already on show, without a new
// announcement. Counted() translates the words and appends the count as it is. The message must
// last long enough to be still there when the language changes back.
TEST_F(Popup, KnownMessagesSpeakTheUsersLanguageAndOthersStandAsTheyAre) {
    Localization::Select(Language::German);
    InfoPopup::Announce("Connection lost!", 10);
    engine.Step();
    EXPECT_EQ(Text(), "Verbindung verloren!");
    EXPECT_EQ(AssetBundleLoader::Counted("Package loading", "45%"), "Paket wird geöffnet 45%");
    Localization::Select(Language::English);
    engine.Step();
    EXPECT_EQ(Text(), "Connection lost!");
    InfoPopup::Announce("Max upload size exceeded!", 5);
    engine.Step();
    EXPECT_EQ(Text(), "Max upload size exceeded!");
}

// Holds a camera with a fader and its quad. The fade-in time of 0.25 is the one that FadeIn() uses
// when it is called without a duration, which the step counts of the first test rely on.
struct FaderTest : testing::Test {
    FaderTest() {
        fader = engine
                    .Add(R"({"Camera": {}, "XR.Fader": {"target": "Quad", "blinkDurationIn": 0.25},
                               "children": [{"name": "Quad", "MeshRenderer": {"mesh": {"type": "QuadMesh"}}}]})")
                    ->GetComponent<XR::Fader>();
        engine.Step();
    }

    bool QuadShown() const { return fader->target->Owner().ActiveSelf(); }

    TestEngine engine{RoomTypes};
    Ref<XR::Fader> fader;
};

TEST_F(FaderTest, AFadeStepsInHundredthsOfASecondAndLevelZeroHidesTheQuad) {
    EXPECT_FALSE(QuadShown());
    // Even the smallest level above zero has to switch the quad on; only level zero hides it.
    fader->SetFade(0.01f);
    EXPECT_TRUE(QuadShown());
    fader->StartRoutine(fader->FadeIn());
    // 0.25 s in hundredths makes 25 steps, one per frame. After 12 frames the colour is still
    // partly transparent, and after 27 it is exactly opaque.
    engine.Step(12);
    EXPECT_TRUE(QuadShown());
    EXPECT_LT(fader->target->SharedMaterial()->GetColor("_Color").a, 1);
    engine.Step(15);
    EXPECT_EQ(fader->target->SharedMaterial()->GetColor("_Color").a, 1);

    // No frame is run between the call and the check: the starting level 0 is applied as soon as
    // the routine starts.
    fader->StartRoutine(fader->Fade(0, 1, 0));
    EXPECT_FALSE(QuadShown());
}

// The count goes by hundredths, not by elapsed time. A tenth of a second would be 6 frames at
// sixty a second, but its 10 steps take a frame each, so the quad is still shown after 9 and
// hidden with the tenth.
TEST_F(FaderTest, ATenthOfASecondAtSixtyFramesASecondIsTenSteps) {
    fader->SetFade(1);
    fader->StartRoutine(fader->FadeOut(0.1f));
    engine.Step(9);
    EXPECT_TRUE(QuadShown());
    engine.Step();
    EXPECT_FALSE(QuadShown());
}

TEST_F(FaderTest, ANewerFadeTakesOver) {
    fader->StartRoutine(fader->FadeIn(1));
    engine.Step(5);
    // The first fade would need about 100 frames and the second needs 10. If both kept running,
    // the older would raise the level again and the quad would still be shown after 15.
    fader->StartRoutine(fader->FadeOut(0.1f));
    engine.Step(15);
    EXPECT_FALSE(QuadShown());
}

TEST(PlayerSpawnLocation, StartPosesLieWithinTheRadiusAtTheMarkersHeight) {
    TestEngine engine(RoomTypes);
    const auto marker =
        engine.Add(R"({"position": [2, 1, 3], "rotation": [0, 90, 0], "PlayerSpawnLocation": {"spawnRadius": 0.5}})")
            ->GetComponent<PlayerSpawnLocation>();
    // The poses are random, so many are drawn. The upper bound holds for each of them, and the
    // lower one makes sure that the radius is used at all: poses that all sat on the marker would
    // satisfy the rest.
    float farthest = 0;
    for (int i = 0; i < 200; ++i) {
        const Pose pose = marker->GetStartPose();
        EXPECT_EQ(pose.position.y, 1);
        farthest = std::max(farthest, Distance(pose.position, Vec3{2, 1, 3}));
        EXPECT_THAT(pose.rotation, IsNear(marker->Owner().Rotation(), 0.01));
    }
    EXPECT_LE(farthest, 0.5f);
    EXPECT_GT(farthest, 0.35f);
}

// Arrivals keep clear of what stands on the arrival point, and step aside from what is placed there after them.
TEST(PlayerSpawner, ArrivalsKeepClearOfPlacedObjects) {
    TestEngine engine(RoomTypes);
    engine.Add(R"({"PlayerSpawnLocation": {"spawnRadius": 1}},
                  {"name": "Rig", "children": [{"BoxCollider": {"size": [0.4, 1.8, 0.4], "center": [0, 0.9, 0]}}]},
                  {"name": "Spawner", "PlayerSpawner": {"localPlayer": "/Rig"}},
                  {"name": "Crate", "position": [-0.9, 0, 0], "BoxCollider": {"size": [1.6, 1, 3], "center": [0, 0.5, 0]}})");
    PlayerSpawner& spawner = *FindByName("Spawner")->GetComponent<PlayerSpawner>();
    SceneObject& rig = *FindByName("Rig");
    for (int i = 0; i < 40; ++i) {
        spawner.SetPlayerToStartPosition();
        // The crate is 1.6 wide around x = -0.9, so its side lies at -0.1. The rig's box reaches
        // 0.2 to each side, and 0.25 adds a small gap, which leaves x above 0.15 as the only room
        // within the disc.
        EXPECT_GT(rig.Position().x, -0.1f + 0.25f) << "beside the crate, not in it";
    }

    // The crate is moved onto the rig, which has not walked since its arrival, so it must give
    // way. 0.8 is half the crate's shorter side and 0.25 the clearance from before.
    FindByName("Crate")->SetPosition(rig.Position().WithY(0));
    spawner.KeepClearOfObjects();
    EXPECT_GT(Distance(rig.Position(), FindByName("Crate")->Position()), 0.8f + 0.25f) << "stepped aside";

    rig.SetPosition(rig.Position() + Vec3{0, 0, 0.5f});  // Walked on: what is placed later stays where it is put.
    FindByName("Crate")->SetPosition(rig.Position().WithY(0));
    const Vec3 walked = rig.Position();
    spawner.KeepClearOfObjects();
    EXPECT_EQ(rig.Position(), walked);
}

// A second arrival stands a personal space away from the first, beside them rather than ahead or behind in their line
// of sight, and not through a wall, however small the marker's disc.
TEST(PlayerSpawner, ArrivalsStandBesideOthersClearOfTheirLineOfSight) {
    // The marker stands at the origin and looks along z. Its disc is smaller than the distance to
    // be kept, so the spawner has to look beyond the radius for a place.
    struct Case {
        const char* what;
        float radius;
        Vec3 other;
        bool wallOnTheRight;
    } cases[] = {
        {"on the marker", 0.1f, {0, 0, 0}, false},
        {"just ahead of it", 0.3f, {0, 0, 1.1f}, false},
        {"ahead and to the right", 0.6f, {0.5f, 0, 1.3f}, false},
        {"on it, a wall to the right", 0.1f, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        TestEngine engine(RoomTypes);
        // Doubled braces are how fmt writes a single one. The other player gets a head at eye
        // height, as its line of sight counts when a place is chosen.
        engine.Add(fmt::format(R"({{"PlayerSpawnLocation": {{"spawnRadius": {}}}}},
            {{"name": "Rig", "children": [{{"BoxCollider": {{"size": [0.4, 1.8, 0.4], "center": [0, 0.9, 0]}}}}]}},
            {{"name": "Spawner", "PlayerSpawner": {{"localPlayer": "/Rig"}}}},
            {{"name": "Other", "position": [{}, 0, {}], "OrvanePlayer": {{"headTransform": "Head"}},
              "children": [{{"name": "Head", "position": [0, 1.6, 0]}}]}})",
                               c.radius, c.other.x, c.other.z));
        if (c.wallOnTheRight)
            engine.Add(
                R"({"name": "Wall", "position": [0.8, 0, 0], "BoxCollider": {"size": [0.1, 3, 8], "center": [0, 1.5, 0]}})");
        engine.Step();
        PlayerSpawner& spawner = *FindByName("Spawner")->GetComponent<PlayerSpawner>();
        SceneObject& rig = *FindByName("Rig");
        // Arrival places are random, so each case is repeated; a single lucky draw would prove
        // nothing.
        for (int i = 0; i < 30; ++i) {
            spawner.SetPlayerToStartPosition();
            const Vec3 apart = (c.other - rig.Position()).WithY(0);
            EXPECT_GE(apart.Length(), 1) << c.what;
            // Counts as in view when the sideways offset is small against the distance ahead. An
            // offset of x = 1, z = 0 gives 1 < 0.3, which is false, so one metre is enough. With x
            // = 0.5 and z = 1.3 it is 0.5 < 1.21, so three metres are asked for.
            const bool inView = std::abs(apart.x) < std::abs(apart.z) * 0.7f + 0.3f;  // Ahead or behind.
            EXPECT_TRUE(!inView || apart.Length() >= 3) << c.what << ": in the line of sight";
            // The wall is centred at x = 0.8 and 8 long, so the rig has to find its place on the
            // near side of it.
            if (c.wallOnTheRight) EXPECT_LT(rig.Position().x, 0.8f) << c.what << ": through the wall";
            EXPECT_THAT(rig.Rotation(), IsNear(Quat::identity, 0.01)) << c.what << ": facing as the marker does";
        }
    }
}

// With a GlobalEvents object in the scene the two announcements follow each other a tenth apart.
// Without one the second delay is skipped and logged: both come after one tenth, and the general
// announcement is then heard first.
TEST(GlobalEvents, ALeavingPlayerIsAnnouncedAfterATenthAndEveryoneLeftAfterTwo) {
    for (const bool withInstance : {true, false}) {
        TestEngine engine(RoomTypes);
        if (withInstance) engine.Add(R"({"GlobalEvents": {}}, {"name": "Second", "GlobalEvents": {}})");
        std::vector<std::string> heard;
        GlobalEvents::OnPlayerLeft().Subscribe(
            [&](Ref<OrvanePlayer>) { heard.push_back(fmt::format("left {:.1f}", Time::Now())); });
        GlobalEvents::OnAnyPlayerLeft().Subscribe([&] { heard.push_back(fmt::format("any {:.1f}", Time::Now())); });
        engine.Step();
        // Of two such components only the first remains; the object of the second is removed.
        if (withInstance) EXPECT_FALSE(FindByName("Second"));
        const double start = Time::Now();
        GlobalEvents::SendPlayerLeftEvent(nullptr);
        engine.Run(0.5);
        ASSERT_EQ(heard.size(), 2u);
        // Times are compared as text with one decimal, so that the announcement may come a frame
        // late without failing the test.
        const auto at = [&](double seconds) { return fmt::format("{:.1f}", start + seconds); };
        EXPECT_EQ(heard[0], withInstance ? "left " + at(0.1) : "any " + at(0.1));
        EXPECT_EQ(heard[1], withInstance ? "any " + at(0.2) : "left " + at(0.1));
        EXPECT_EQ(engine.Logged("Could not delay event propagation, missing instance!"), withInstance ? 0 : 1);
    }
}

// The camera stands at the origin. A canvas at exactly 50 stays on and one at 50.5 goes off, so
// the limit itself still counts as near. The overlay is drawn in screen space, where its position
// means nothing, and is left alone although it lies at 90.
TEST(CanvasCuller, FarCanvasesAreOffUntilCullingIsSwitchedOff) {
    TestEngine engine(RoomTypes);
    engine.Load(R"({"name": "Eye", "tag": "MainCamera", "Camera": {}},
                   {"name": "Near", "position": [0, 0, 50], "Canvas": {}},
                   {"name": "Far", "position": [0, 0, 50.5], "Canvas": {}},
                   {"name": "Overlay", "position": [0, 0, 90], "Canvas": {"space": "Screen"}},
                   {"name": "Culler", "CanvasCuller": {}})");
    const auto enabled = [](std::string_view name) { return FindByName(name)->GetComponent<ui::Canvas>()->Enabled(); };
    RoomEvents::OnRoomLoaded().Raise("room");
    engine.Run(2);
    EXPECT_TRUE(enabled("Near"));
    EXPECT_FALSE(enabled("Far"));
    EXPECT_TRUE(enabled("Overlay"));

    const auto culler = FindByName("Culler")->GetComponent<CanvasCuller>();
    // Nothing is raised or called after the flag changes, so the culler has to notice it by
    // itself; 0.6 s must cover the interval at which it looks.
    culler->distanceCullingEnabled = false;
    engine.Run(0.6);
    EXPECT_TRUE(enabled("Far"));
    culler->distanceCullingEnabled = true;
    engine.Run(0.6);
    EXPECT_FALSE(enabled("Far"));
}

// Stands in for the source of the room list. Tests edit `rooms` directly and have to raise
// OnContentListUpdate themselves, since a change to the vector tells nobody. Describe() is empty
// because no field is read from the scene.
struct FakeContentList : Component, IContentList {
    static void Describe(Type<FakeContentList>&) {}
    std::vector<Quendral::Orvane::Platform::Content> GetContentList() const override { return rooms; }
    std::vector<Quendral::Orvane::Platform::Content> rooms;
};

TEST(RoomList, TheListFollowsTheContentAndMarksRoomsForSeveral) {
    TestEngine engine([](Registry& types) {
        RoomTypes(types);
        types.Add<FakeContentList>();
    });
    engine.AddFile("room-button.jsonc", R"({"RoomButton": {"labelText": "Label", "multiModeIcon": "Several"},
                                           "children": [{"name": "Label", "Text": {}}, {"name": "Several"}]})");
    const auto content = engine.Add(R"({"FakeContentList": {}})")->GetComponent<FakeContentList>();
    content->rooms = {{.locationName = "Spielplatz", .assetBundleName = "playground", .singleUserOnly = true},
                      {.locationName = "Campus", .assetBundleName = "campus"}};
    const auto list = engine.Add(R"({"RoomListManager": {"RoomButtonPrefab": "room-button"}})");
    engine.Step();
    // Reads the buttons in the order of the hierarchy and marks those whose icon for several users
    // is on. Inactive ones are included, and those already destroyed are left out, as they may
    // still be found below the list.
    const auto shown = [&] {
        std::vector<std::string> rooms;
        for (const auto& button : list->GetComponentsInChildren<RoomButton>(Inactive::Include))
            if (!button->Owner().IsDestroyed())
                rooms.push_back(button->title + (button->multiModeIcon->ActiveSelf() ? " (shared)" : ""));
        return rooms;
    };
    EXPECT_THAT(shown(), testing::ElementsAre("Spielplatz", "Campus (shared)"));

    // After the event the list must shrink to match, so the button of the removed room goes and
    // the other is not listed twice.
    content->rooms.pop_back();
    content->OnContentListUpdate.Raise();
    engine.Step();
    EXPECT_THAT(shown(), testing::ElementsAre("Spielplatz"));

    // Changing the flag alone is not relied upon: UpdateButtonList() is called to apply it.
    list->GetComponent<RoomListManager>()->showContent = false;
    list->GetComponent<RoomListManager>()->UpdateButtonList();
    engine.Step();
    EXPECT_THAT(shown(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
