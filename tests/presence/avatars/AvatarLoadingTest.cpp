/*
 * Checks the way from a typed id or address to a model or a portrait, and what happens when a step
 * on that way fails. AvatarDataManagement recognises the id and builds addresses, AvatarLoader
 * turns them into scene objects or sprites, and LoadServiceAvatar does the same for an object as
 * it starts. Where a test runs the engine while waiting for the service, it also calls
 * server.Update(), so that requests get their answers. The last tests cover lookup by name in an
 * AvatarList and the states of a picker tile.
 */
#include "engine/render/image/Image.h"
#include "engine/scene/content/Library.h"
#include "presence/avatars/AvatarDataManagement.h"
#include "presence/avatars/AvatarList.h"
#include "presence/avatars/AvatarLoader.h"
#include "presence/avatars/LoadServiceAvatar.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

using CODEMATCH = AvatarDataManagement::CODEMATCH;

// A short code must be the entire text: six capitals or digits, so a leading space or a seventh
// character rules it out. A long code is 24 lowercase letters or digits found anywhere in the
// text, and a longer run yields its first 24. The same 24 characters in capitals match neither
// form.
TEST_F(AvatarTest, IdsAreRecognisedAndIsolatedInEitherForm) {
    const std::string base = AvatarDataManagement::defaultServiceDomain();
    struct Case {
        std::string text;
        CODEMATCH match;
        std::string id;
    } cases[] = {
        {"AB12CD", CODEMATCH::SHORTCODE, "AB12CD"},
        {"ab12cd", CODEMATCH::NO_MATCH, ""},
        {" AB12CD", CODEMATCH::NO_MATCH, ""},
        {"AB12CDE", CODEMATCH::NO_MATCH, ""},
        {"", CODEMATCH::NO_MATCH, ""},
        {base + std::string(amara) + ".glb", CODEMATCH::LONGCODE, std::string(amara)},
        {"abcdefghijklmnopqrstuvwxyz0123", CODEMATCH::LONGCODE, "abcdefghijklmnopqrstuvwx"},
        {"5F3A9C01D7E24B6A8C10A001", CODEMATCH::NO_MATCH, ""},
        {"see 5f3a9c01d7e24b6a8c10a001!", CODEMATCH::LONGCODE, std::string(amara)},
    };
    // Both functions must agree: where the pattern gives NO_MATCH, the isolated id is empty.
    for (const Case& each : cases) {
        EXPECT_EQ(AvatarDataManagement::DoesIDMatchAvatarPattern(each.text), each.match) << each.text;
        EXPECT_EQ(AvatarDataManagement::IsolateAvatarID(each.text), each.id) << each.text;
    }
    const std::string address = base + std::string(amara) + ".glb";
    // Text that is already a full address comes back unchanged, so assembling twice does no harm.
    EXPECT_EQ(AvatarDataManagement::AssembleAvatarURL(address), address);
    EXPECT_EQ(AvatarDataManagement::AssemblePortraitURL("AB12CD"),
              base + "AB12CD.png?scene=halfbody-portrait-v1-transparent");
    // Ids are appended directly to the base, so it has to end with the slash.
    EXPECT_TRUE(base.ends_with("/avatars/"));
}

TEST_F(AvatarTest, AModelArrivesAsANewObjectWithWhatTheServiceKnowsOfIt) {
    AvatarLoader loader;
    const auto amaraModel =
        Await(loader.GetAvatar(std::string(amara), AvatarLevelOfDetail::Medium, AvatarTextureAtlas::Medium));
    ASSERT_TRUE(amaraModel);
    EXPECT_TRUE(amaraModel->avatar->Name().starts_with("CustomAvatar_"));
    EXPECT_EQ(amaraModel->metadata.bodyType, AvatarMetadata::BodyType::FullBody);
    EXPECT_EQ(amaraModel->metadata.outfitGender, AvatarMetadata::OutfitGender::Feminine);
    EXPECT_TRUE(amaraModel->avatar->FindDescendant("HeadTop_End"));

    // The same avatar again is another object, from the model already read.
    const auto again = Await(loader.GetAvatar("AMARA0", AvatarLevelOfDetail::Low, AvatarTextureAtlas::Low));
    // AMARA0 has the six-character form, so this request went by short code where the first one
    // went by long id.
    ASSERT_TRUE(again);
    EXPECT_NE(again->avatar.Get(), amaraModel->avatar.Get());

    const auto half =
        Await(loader.GetAvatar(std::string(robin), AvatarLevelOfDetail::Medium, AvatarTextureAtlas::Medium));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->metadata.bodyType, AvatarMetadata::BodyType::HalfBody);
}

TEST_F(AvatarTest, AnUnknownIdABrokenModelOrNoIdGiveNothing) {
    AvatarLoader loader;
    // A model that is missing is the caller's to report; one that cannot be read, or no id, is reported here.
    for (const auto& [id, reported] : {std::pair{std::string("5f3a9c01d7e24b6a8c10a099"), false},
                                       {std::string(broken), true},
                                       {std::string("not an id"), true}}) {
        // The three ids fail at different stages: no such model, a model that cannot be read, and
        // text that is no id at all. All give an empty result, and only the last two leave an
        // error.
        EXPECT_FALSE(Await(loader.GetAvatar(id, AvatarLevelOfDetail::Medium, AvatarTextureAtlas::Medium))) << id;
        EXPECT_EQ(!engine.TakeErrors().empty(), reported) << id;
    }
    EXPECT_EQ(engine.Logged("Avatar ID does not match known id pattern. ID: not an id"), 1);
}

TEST_F(AvatarTest, ABuiltInPortraitComesAtOnceAndOthersAreRenderedByTheService) {
    const auto list = AvatarDataManagement::BuiltInAvatars();
    ASSERT_TRUE(list);
    EXPECT_GT(list->BuiltInAvatars().size(), 12u);
    // Entry names are long ids. Other checks here rely on amara being entry 0.
    EXPECT_EQ(list->BuiltInAvatars()[0].Name(), amara);

    AvatarLoader loader;
    std::optional<ui::Sprite> got;
    int failures = 0;
    loader.GetPortrait(std::string(amara), [&](ui::Sprite sprite) { got = sprite; }, [&] { ++failures; });
    // No engine step lies between the call and this check, so the callback has to run before
    // GetPortrait returns.
    ASSERT_TRUE(got);
    // Comparing pointers shows that the list's own texture is handed out, not a second copy.
    EXPECT_EQ(got->texture.get(), list->BuiltInAvatars()[0].thumbnail.texture.get());

    // A whole address is not a built-in name, so the service renders that portrait.
    got.reset();
    loader.GetPortrait(AvatarDataManagement::AssembleAvatarURL(amara), [&](ui::Sprite sprite) { got = sprite; }, {});
    // Nothing may have arrived yet; the service's answer needs the engine and server to run.
    EXPECT_FALSE(got);
    // The condition also drives the server. Without the Update call the request would stay
    // unanswered and the wait would fail.
    EXPECT_TRUE(engine.RunUntil([&] {
        server.Update();
        return got.has_value();
    }));
    EXPECT_EQ(got->texture->Width(), 256);

    // Two different failures share one counter: text that is no id, and a well-formed id changed
    // in its first character. Each must call its failure callback exactly once to reach 2.
    loader.GetPortrait("nothing", {}, [&] { ++failures; });
    loader.GetPortrait(std::string(broken).replace(0, 1, "1"), {}, [&] { ++failures; });
    EXPECT_TRUE(engine.RunUntil([&] {
        server.Update();
        return failures == 2;
    }));
    engine.TakeErrors();
}

TEST_F(AvatarTest, AStartTimeLoaderFitsOnlyAModelThatArrived) {
    // Three objects start together: one with a good id, one whose model fails and one with no id
    // set. Just the first may end up with a named model.
    const auto fine =
        engine.Add(fmt::format(R"({{ "LoadServiceAvatar": {{ "avatarUrl": "{}", "avatarName": "Guide" }} }})", jonas));
    const auto failing = engine.Add(R"({ "LoadServiceAvatar": { "avatarUrl": "000000000000000000broken" } })");
    const auto unset = engine.Add(R"({ "LoadServiceAvatar": {} })");
    EXPECT_TRUE(engine.RunUntil([&] {
        server.Update();
        return bool(FindByName("Guide"));
    }));
    // The wait above ends as soon as Guide exists. Running on gives the failing loader time to
    // finish, so that the count of 1 covers it too.
    engine.Run(1);
    EXPECT_EQ(engine.Logged("Avatar Loaded! "), 1);
    EXPECT_EQ(engine.Logged("URL Not set"), 1);
    EXPECT_FALSE(engine.TakeErrors().empty());
}

TEST_F(AvatarTest, EveryAvatarHasAPortraitOfItsFaceOnAClearGround) {
    const auto records = Json::Parse(Service<Library>().Bytes("avatars/index.json"));
    for (const Json& record : records.AsArray()) {
        const std::string id = record.At("id").AsString();
        // Portraits are looked up by the ids in the index, so a record added without its picture
        // fails here.
        const Image portrait = DecodeImage(Service<Library>().Bytes(fmt::format("avatars/{}.png", id)));
        ASSERT_EQ(portrait.width, 256) << id;
        ASSERT_EQ(portrait.height, 256) << id;
        EXPECT_EQ(portrait.At(2, 2).a, 0) << id;        // Above a shoulder.
        EXPECT_EQ(portrait.At(128, 110).a, 255) << id;  // The face.
        EXPECT_EQ(portrait.At(128, 250).a, 255) << id;  // The chest.
    }
}

TEST_F(AvatarTest, AFailedFileDownloadGivesNoModel) {
    AvatarLoader loader;
    // The id is well formed, so the failure comes from the download and not from the pattern
    // check.
    const std::string missing = AvatarDataManagement::AssembleAvatarURL("5f3a9c01d7e24b6a8c10a099");
    EXPECT_FALSE(Await(loader.LoadAvatar_Gltf(missing)));
    EXPECT_EQ(engine.Logged("Avatar download successful."), 0);
    EXPECT_EQ(engine.TakeErrors().size(), 1u);
    // The same loader is used again to show that a failed download does not spoil the next one.
    const auto loaded = Await(loader.LoadAvatar_Gltf(AvatarDataManagement::AssembleAvatarURL(amara)));
    ASSERT_TRUE(loaded);
    // At this level the object has the plain name Avatar and no parent, unlike the CustomAvatar_
    // name that GetAvatar's result carries.
    EXPECT_EQ(loaded->Name(), "Avatar");
    EXPECT_FALSE(loaded->Parent());
}

// The result is an index into avatars, or -1 for an empty list or an unknown name. With Bob, Ann,
// Ann, the name Ann gives 1, the earlier of the two.
TEST_F(AvatarTest, AvatarListsFindTheFirstEntityOfAName) {
    AvatarList list;
    EXPECT_EQ(list.GetAvatarEntityIdByName("Ann"), -1);
    list.avatars = {{"Bob", {}}, {"Ann", {}}, {"Ann", {}}};
    EXPECT_EQ(list.GetAvatarEntityIdByName("Ann"), 1);
    EXPECT_EQ(list.GetAvatarEntityIdByName("Eve"), -1);
}

}  // namespace
}  // namespace Orvane

#include "engine/ui/graphics/Image.h"
#include "presence/avatars/AvatarThumbnailBehaviour.h"

namespace Orvane {
namespace {

TEST_F(AvatarTest, APickerTileShowsLoadingThenItsPortraitAndItsChoice) {
    const auto tile = engine
                          .Add(R"({ "name": "Tile", "children": [{ "name": "Portrait", "ui.Image": {} },
        { "name": "Spinner" }, { "name": "Border" }], "AvatarThumbnailBehaviour": {} })")
                          ->GetComponent<AvatarThumbnailBehaviour>();
    tile->thumbnail = tile->Owner().FindChild("Portrait")->GetComponent<ui::Image>();
    tile->loadingGO = tile->Owner().FindChild("Spinner");
    tile->selectionBorder = tile->Owner().FindChild("Border");
    using State = AvatarThumbnailBehaviour::ThumbnailState;
    // Checks the state together with the two objects that display it, since a tile could change
    // one and forget the other.
    const auto shows = [&](State state, bool spinner, bool border) {
        EXPECT_EQ(tile->state, state);
        EXPECT_EQ(tile->loadingGO->ActiveSelf(), spinner);
        EXPECT_EQ(tile->selectionBorder->ActiveSelf(), border);
    };
    // With no portrait assigned yet, deselecting leads back to LOADING and its spinner.
    tile->Select(false);
    shows(State::LOADING, true, false);
    tile->Select(true);
    shows(State::SELECTED, false, true);
    // Assigning a portrait to a selected tile moves it to PREVIEW, which also takes the border
    // away.
    tile->AssignThumbnail(AvatarDataManagement::BuiltInAvatars()->BuiltInAvatars()[0].thumbnail);
    shows(State::PREVIEW, false, false);
    tile->Select(true);
    // The same call that gave LOADING before now gives PREVIEW, because the tile has its portrait.
    tile->Select(false);
    shows(State::PREVIEW, false, false);
    EXPECT_TRUE(tile->thumbnail->sprite);
}

}  // namespace
}  // namespace Orvane
