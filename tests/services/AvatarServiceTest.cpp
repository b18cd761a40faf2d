/*
 * Checks which avatar files the server hands out and which names it answers with 404. The fixture
 * writes one avatar listed in the index and one stray file into the content folder, and the tests
 * fetch by name with an empty token.
 */
#include "ApiFixture.h"
#include "engine/core/storage/Files.h"

namespace {

constexpr std::string_view amara = "5f3a9c01d7e24b6a8c10a001";

class AvatarService : public ApiFixture {
protected:
    AvatarService() {
        engine::WriteFile(content.Path() / "avatars/index.json", R"([
            { "id": "5f3a9c01d7e24b6a8c10a001", "code": "AMARA0", "name": "Amara", "bodyType": "fullbody",
              "outfitGender": "feminine" }])");
        engine::WriteFile(content.Path() / "avatars" / fmt::format("{}.glb", amara), "glTF model");
        engine::WriteFile(content.Path() / "avatars" / fmt::format("{}.png", amara), engine::pngBytes);
        // Lies in the folder but not in the index, so a 404 for it shows that being there is not
        // enough to be served.
        engine::WriteFile(content.Path() / "avatars/secret.glb", "not an avatar");
    }

    engine::SimulatedServer::Reply Fetch(std::string_view file) {
        return server.Call("", "GET", fmt::format("https://127.0.0.1:7443/avatars/{}", file));
    }
};

TEST_F(AvatarService, ServesModelsRecordsAndPortraitsByLongIdOrShortCode) {
    EXPECT_EQ(Fetch(fmt::format("{}.glb", amara)).body, "glTF model");
    EXPECT_EQ(Fetch("AMARA0.glb").body, "glTF model");
    EXPECT_EQ(Fetch(fmt::format("{}.png?scene=halfbody-portrait-v1-transparent", amara)).body, engine::pngBytes);
    EXPECT_EQ(Fetch("AMARA0.json").json["name"].AsString(), "Amara");
    EXPECT_EQ(Fetch("index.json").json.AsArray().size(), 1u);
}

TEST_F(AvatarService, RefusesWhatIsNoKnownAvatar) {
    // In turn: an id not in the index, the stray file, a code in the wrong case, an extension that
    // is not served, and two names with percent-encoded characters, such as "..%2Fserver" for
    // "../server".
    for (const std::string_view file : {"5f3a9c01d7e24b6a8c10a099.glb", "secret.glb", "amara0.glb", "AMARA0.exe",
                                        "..%2Fserver%2Fseed.data.jsonc", "%2E%2E.glb"})
        EXPECT_EQ(Fetch(file).status, 404) << file;
}

}  // namespace
