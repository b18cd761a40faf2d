/*
 * Runs authored JSON through the content system and checks what reaches the scene: templates,
 * clones, event wiring, shared assets, texts, bundles and the bundle cache. The fixture adds one
 * asset and one template to its engine, and the tests build on these two, on files they add or on
 * bundles packed in memory. Results are read from Probe and Painted components, while faulty input
 * is recognised by a fragment of the error's text.
 */
#include "Probe.h"
#include "engine/core/storage/Files.h"
#include "engine/scene/Localization.h"
#include "engine/scene/content/Bundle.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct Paint : Asset {
    static void Describe(Type<Paint>& type) {
        type.Field("color", &Paint::color);
        type.Field("gloss", &Paint::gloss);
        type.Field("under", &Paint::under);
    }

    Color color;
    float gloss = 0;
    // An asset may name another of its own type, which is what lets a test write one that needs
    // itself.
    Shared<Paint> under;
};

struct Painted : Component {
    static void Describe(Type<Painted>& type) {
        // Leaving the paint out is an error, whereas a missing Probe is simply added to the
        // object.
        type.Field("paint", &Painted::paint).Required();
        type.Requires<Probe>();
    }

    Shared<Paint> paint;
};

struct Content : testing::Test {
    Content() {
        engine.AddFile("test/red.jsonc", R"({"type": "Paint", "color": "#f00", "gloss": 0.5})");
        // "$number" takes the parameter, 1 unless the user of the template gives another. "slot"
        // names the child that receives children added from outside. The badge's "~" leads back to
        // the card's root, and "red" is found beside the card as test/red.
        engine.AddFile("test/card.jsonc", R"({
            "parameters": {"number": 1}, "slot": "Body",
            "Probe": {"number": "$number", "friend": "Badge", "OnCount": [{"target": "Badge", "call": "Add"}]},
            "children": [{"name": "Badge", "Probe": {"friend": "~"}, "Painted": {"paint": "red"}}, {"name": "Body"}]})");
    }

    TestEngine engine{[](Registry& types) { types.Add<Probe, Paint, Painted>(); }};
};

TEST_F(Content, TemplatesTakeParametersOverridesAndChildren) {
    // Only B's badge is overridden: null takes its Painted away, and its three paths name a
    // sibling, an object reached from the scene's roots, and the parent.
    engine.Load(R"({"template": "test/card", "name": "A"},
        {"template": "test/card", "name": "B", "with": {"number": 7}, "children": [{"name": "Extra"}],
         "overrides": {"Badge": {"Painted": null, "Probe": {"objects": ["Body", "/A/Body", ".."]}}}})");
    const auto a = FindByName("A")->GetComponent<Probe>(), b = FindByName("B")->GetComponent<Probe>();
    EXPECT_EQ(std::pair(a->number, b->number), std::pair(1, 7));
    EXPECT_TRUE(a->other->other == a && b->other->other == b);
    EXPECT_TRUE(a->other->GetComponent<Painted>() && !b->other->GetComponent<Painted>());
    EXPECT_THAT(b->other->objects, ElementsAre(FindByName("B/Body"), FindByName("A/Body"), FindByName("B")));
    // Extra was written as a child of B but lands under Body, the template's slot.
    EXPECT_TRUE(FindByName("B/Body/Extra"));
    EXPECT_NE(a->Owner().ContentId(), b->Owner().ContentId());
}

TEST_F(Content, AClonesReferencesAndWiringLeadIntoTheClone) {
    const auto outside = engine.Add("{}");
    const auto original = Instantiate(LoadAsset<Template>("test/card"))->GetComponent<Probe>();
    // One reference leads out of the tree to be cloned and one into it. The clone must keep the
    // first and point the second at its own child.
    original->objects = {outside, &original->Owner().Child(1)};
    original->OnCount.Subscribe([](int) { ADD_FAILURE() << "code listeners are not cloned"; });
    const auto clone = Instantiate(original->Owner())->GetComponent<Probe>();
    clone->OnCount.Raise(5);
    EXPECT_EQ(clone->Name(), "card(Clone)(Clone)");
    // Raising the clone's event adds 5 to the clone's badge; the original's badge stays at 0, so
    // the wiring was redirected as well.
    EXPECT_EQ(std::pair(original->other->number, clone->other->number), std::pair(0, 5));
    EXPECT_THAT(clone->objects, ElementsAre(outside, &clone->Owner().Child(1)));
    // Assets are shared rather than cloned along with the object.
    EXPECT_EQ(clone->other->GetComponent<Painted>()->paint, LoadAsset<Paint>("test/red"));
}

TEST_F(Content, EventsCallOperationsAndSetFieldsWithConstantsOrTheirArgument) {
    // A "with" replaces the event's argument, so Add receives 100 and not 3, while the entry
    // without one writes the 3 into the lamp's number. The "." stands for the object that holds
    // the event, not for the target, and the friend is still set after the lamp has been switched
    // off.
    const auto probe = engine
                           .Add(R"({"children": [{"name": "Lamp", "Probe": {}}], "Probe": {"OnCount": [
        {"call": "Add", "with": 100}, {"target": "Lamp", "call": "Probe.number"}, {"target": "Lamp", "call": "SetActive", "with": false},
        {"target": "Lamp", "call": "friend", "with": "."}, {"asset": "test/red", "call": "gloss", "with": 1}]}})")
                           ->GetComponent<Probe>();
    const auto lamp = probe->Owner().Child(0).GetComponent<Probe>();
    probe->OnCount.Raise(3);
    EXPECT_EQ(std::pair(probe->number, lamp->number), std::pair(100, 3));
    EXPECT_TRUE(!lamp->Owner().ActiveSelf() && lamp->other == probe);
    // The event changed the loaded asset itself, so a later LoadAsset sees 1 in place of the
    // file's 0.5.
    EXPECT_EQ(LoadAsset<Paint>("test/red")->gloss, 1);
}

TEST_F(Content, EqualAssetsWrittenInPlaceAreShared) {
    // Both objects start from test/red and change the same field to the same value, so one asset
    // serves both. The colour they leave out comes from the file.
    engine.Load(
        R"({"Painted": {"paint": {"from": "test/red", "gloss": 1}}}, {"Painted": {"paint": {"from": "test/red", "gloss": 1}}})");
    const auto painted = FindAll<Painted>();
    EXPECT_EQ(painted[0]->paint, painted[1]->paint);
    EXPECT_TRUE(painted[0]->paint->color == Color::red && painted[0]->paint->gloss == 1);
    EXPECT_TRUE(painted[0]->GetComponent<Probe>()) << "a required component is added";
}

TEST_F(Content, MistakesAreRefusedWithTheirPlace) {
    engine.AddFile("test/loop.jsonc", R"({"children": [{"template": "loop"}]})");
    engine.AddFile("test/selfish.jsonc", R"({"type": "Paint", "under": "selfish"})");
    // Each file hands the next one three copies of its own parameter. Forty triplings would make
    // 3^40, about 1.2e19 values, so the expansion has to be stopped by its size long before the
    // end of the chain.
    for (int i = 0; i < 40; ++i) {
        engine.AddFile(
            fmt::format("test/bomb{}.jsonc", i),
            fmt::format(R"({{"parameters": {{"x": 1}}, "template": "bomb{}", "with": {{"x": ["$x", "$x", "$x"]}}}})",
                        i + 1));
    }
    const std::pair<const char*, const char*> cases[] = {
        {"{\n\"Porbe\": {}}", "test:2: there is no component type \"Porbe\""},
        {R"({"Paint": {}})", "no component type"},
        {R"({"Probe": {"nubmer": 1}})", "Probe has no field \"nubmer\""},
        {R"({"Probe": {"number": "one"}})", "expected a whole number"},
        {R"({"Probe": {"number": 5000000000}})", "out of range"},
        {R"({"position": [1, 2]})", "expected 3 numbers"},
        {R"({"layer": "Nope"})", "no layer"},
        {R"({"Probe": {"friend": "c"}, "children": [{"name": "c"}]})", "no Probe at \"c\""},
        {R"({"Painted": {}})", "Painted needs \"paint\""},
        {R"({"Painted": {"paint": "test/card"}})", "is no Paint"},
        {R"({"Painted": {"paint": "../authored/engine.data"}})", "no file"},
        {R"({"Painted": {"paint": "test/selfish"}})", "needs itself"},
        {R"({"Probe": {"OnCount": [{"call": "Subtract"}]}})", "no operation"},
        {R"({"Probe": {"OnCount": [{"call": "SetActive"}]}})", "needs \"with\""},
        {R"({"template": "test/loop"})", "test/loop.jsonc:1: the template contains itself"},
        {R"({"template": "test/bomb0"})", "too large"},
        {R"({"template": "test/card", "with": {"colour": 1}})", "no parameter"},
        {R"({"template": "test/card", "overrides": {"Tail": {}}})", "no object \"Tail\""},
        {R"({"name": "cut)", "test:1"},
    };
    for (const auto& [object, message] : cases) {
        // A valid object goes ahead of the faulty one, so that a load which creates objects while
        // it is still reading would be caught below.
        EXPECT_THAT([&] { engine.Load(std::string(R"({"Probe": {}}, )") + object); },
                    ThrowsMessage<Error>(HasSubstr(message)));
    }
    EXPECT_THAT(Probe::journal(), testing::IsEmpty());
    EXPECT_THAT(Scenes::AllRoots(), testing::IsEmpty());
}

TEST_F(Content, TextsFollowTheLanguage) {
    engine.AddFile("texts/test-menu.jsonc",
                   R"({"type": "TextTable", "texts": {"Quit": {"de": "Beenden", "en": "Quit"}}})");
    Localization::Select(Language::German);
    EXPECT_EQ(Localization::Text("Test Menu", "Quit"), "Beenden");
    // A key without an entry is returned as the text itself.
    EXPECT_EQ(Localization::Text("Test Menu", "Missing"), "Missing");
}

TEST_F(Content, ABundleUsesItsOwnFilesFirstButCannotReplaceWhatBuiltInTemplatesUse) {
    // The bundle brings a blue test/red of its own. Its room gets the blue one, while the built-in
    // card keeps the engine's red.
    const FileMap files{
        {"room.jsonc", R"({"objects": [{"Painted": {"paint": "test/red"}}, {"template": "test/card"}]})"},
        {"test/red.jsonc", R"({"type": "Paint", "color": "blue"})"}};
    // Packing the same files twice must give the same bytes.
    ASSERT_EQ(Bundle::Pack(files), Bundle::Pack(files));
    const auto opening = Bundle::OpenInBackground("lab", Bundle::Pack(files));
    engine.Step();
    const auto bundle = opening.Result();
    const auto file = bundle->SceneFiles().at(0);
    EXPECT_EQ(Scenes::LoadNow(*file, SceneMode::Replace)->Name(), "room");
    // Objects already in the scene keep their assets after the unloading, but the scene file can
    // no longer be instantiated, even though it is still held here.
    bundle->Unload();
    EXPECT_EQ(FindAll<Painted>().at(0)->paint->color, Color::blue);
    EXPECT_EQ(FindAll<Painted>().at(1)->paint->color, Color::red);
    EXPECT_THROW(Instantiate(file), Error);
}

TEST_F(Content, BadBundlesAreRefused) {
    const std::string good = Bundle::Pack({{"room.jsonc", R"({"objects": []})"}, {"data.bin", std::string(1000, 'x')}});
    std::string flipped = good, enormous = good;
    // In a zip, a local header of 30 bytes and the 8 letters of "data.bin" come first, so byte 40
    // lies in that file's packed data.
    flipped[40] ^= 1;
    // A zip states the unpacked size twice, in the local header at byte 22 and in the central
    // directory at byte 24, lowest byte first. Setting the top byte of both to 0x7F claims about
    // 2.1 GB.
    enormous[enormous.find("PK\3\4") + 25] = enormous[enormous.find("PK\1\2") + 27] = 0x7F;  // The stated size.
    // Packing accepts a path that leads outside; it is opening that refuses it. Opening also reads
    // the scenes, so an unknown component is reported at once with its file and line.
    const std::pair<std::string, const char*> cases[] = {
        {"", "lab: not a bundle"},
        {good.substr(0, good.size() - 30), "lab: not a bundle"},
        {flipped, "\"data.bin\" is damaged"},
        {enormous, "unpacks to more than"},
        {Bundle::Pack({{"../x", "x"}}), "\"../x\" leads outside"},
        {Bundle::Pack({{"room.jsonc", "{\"objects\": [\n{\"Nope\": {}}]}"}}), "lab:room.jsonc:2"},
    };
    for (const auto& [zip, message] : cases)
        EXPECT_THAT([&] { Bundle::Open("lab", zip); }, ThrowsMessage<Error>(HasSubstr(message)));
}

TEST_F(Content, TheCacheKeepsOneWholeVersionOfEachBundle) {
    const Hash128 first = Hash128::Of("1"), second = Hash128::Of("2");
    BundleCache::Store("lab", first, "old");
    BundleCache::Store("lab", second, "new");
    engine.Restart();
    EXPECT_FALSE(BundleCache::Has("lab", first));
    EXPECT_EQ(BundleCache::Read("lab", second), "new");
    // A file whose length was changed behind the cache's back must count as absent instead of
    // being handed out in part.
    std::filesystem::resize_file(engine.profile.Path() / "cache/bundles/lab" / second.ToString(), 33);
    EXPECT_FALSE(BundleCache::Has("lab", second));
    // The name becomes a folder below cache/bundles, so one that would lead elsewhere or add a
    // level is refused.
    for (const auto name : {"..", "../x", "a/b", ""}) EXPECT_THROW(BundleCache::Store(name, first, "x"), Error);
    // The manifest's sixth line holds the hash of the content after a colon.
    EXPECT_EQ(Hash128::Parse(Trim(Split(Split(Bundle::Manifest("lab", "1"), '\n').at(5), ':').at(1))), first);
}

}  // namespace
}  // namespace engine
