/*
 * Tests uploaded media and asset bundles through the server's API: how a type is found, the size
 * limit, who may see or change a medium, and what stays on disk. Helpers upload a file, read the
 * path from the reply and follow the links that the server gives out. Several tests count the
 * stored files before and after, or restart the server, to see what is cleaned up and what is
 * kept.
 */
#include "ApiFixture.h"
#include "engine/core/storage/Files.h"

namespace {

using engine::pngBytes;
using testing::ElementsAre;

class Files : public ApiFixture {
protected:
    // The name goes out both as a form field and as the file's own name, so an odd name tests both
    // places.
    auto Upload(const std::string& token, std::string_view bytes, const std::string& name = "picture.png") {
        return server.Call(token, "POST", "media_objects/",
                           Field("name", name).AddFile("media_file", std::string(bytes), name));
    }
    std::string PathOf(const Json& reply) { return "media_objects/" + reply["media_object"]["identifier"].AsString(); }
    auto MediaOf(const std::string& token) { return Column(Get(token, "media_objects/")["media_objects"], "name"); }
    std::string Download(const Json& url, const std::string& token = "") {
        return server.Call(token, "GET", url.AsString()).body;
    }
    // Counts directory entries, so tests compare it with an earlier count and need not know how
    // files are named.
    auto StoredFiles() {
        return std::ranges::distance(std::filesystem::directory_iterator(server.DataFolder() / "files"));
    }
};

TEST_F(Files, TheTypeComesFromTheBytesAndTheSizeIsLimited) {
    const std::pair<std::string_view, const char*> kinds[] = {{pngBytes, "image/png"},
                                                              {"\xff\xd8\xff\xe0", "image/jpeg"},
                                                              {"glTF....", "model/gltf-binary"},
                                                              {"<html>", "application/x-unknown"}};
    // Each upload has the same ".png" name, so the differing types can only come from the bytes.
    for (const auto& [bytes, type] : kinds)
        EXPECT_EQ(Upload(ann, bytes, "../../x.png").json["media_object"]["mime_type"], type);

    // Taken after the four uploads above, which were stored, so that it measures the refused ones
    // alone.
    const auto stored = StoredFiles();
    // The limit is 5 << 20 = 5,242,880 bytes: one byte more gets 413, while exactly that many are
    // accepted below.
    EXPECT_EQ(Upload(ann, std::string((5 << 20) + 1, 'x')).status, 413);
    EXPECT_EQ(Upload(ann, "").status, 400);
    EXPECT_EQ(Upload(guest, pngBytes).status, 403);
    // Must stay before the next upload, which is accepted and so would change the count.
    EXPECT_EQ(StoredFiles(), stored);
    EXPECT_LE(Upload(ann, std::string(5 << 20, 'x')).json["media_object"]["identifier"].AsString().size(), 32u);
}

TEST_F(Files, OnlyTheOwnerChangesAMediumButItsRoomCanLoadIt) {
    const std::string path = PathOf(Upload(ann, pngBytes).json);
    EXPECT_THAT(MediaOf(ann), ElementsAre("Poster", "picture.png"));
    EXPECT_THAT(MediaOf(bob), ElementsAre("Poster"));
    // The medium is still private and missing from Bob's list, yet a guest who knows its path gets
    // a working link.
    EXPECT_EQ(Download(Get(guest, path + "/url")["media_file_url"]), pngBytes);
    EXPECT_EQ(server.Call(bob, "PUT", path, Field("is_public", "True")).status, 403);
    EXPECT_EQ(server.Call(bob, "DELETE", path).status, 403);

    server.Call(ann, "PUT", path, Field("is_public", "True").Add("name", "Shared"));
    EXPECT_THAT(MediaOf(bob), ElementsAre("Poster", "Shared"));
    // From another organization Bob loses the shared medium and the poster from his list, and
    // knowing the path no longer helps him either.
    SwitchToAway(bob);
    EXPECT_THAT(MediaOf(bob), ElementsAre());
    EXPECT_EQ(server.Call(bob, "GET", path + "/url").status, 404);
    for (const char* trick : {"..%2Fserver.sqlite", "../deployment.json", "%2e%2e"})
        EXPECT_EQ(server.Call("", "GET", std::string("https://server/files/") + trick).status, 404);
}

TEST_F(Files, ReplacedAndDeletedFilesLeaveNothingBehind) {
    // Counted before the upload, so the model and both previews must be gone for the later counts
    // to match.
    const auto stored = StoredFiles();
    const std::string path = PathOf(Upload(ann, "glTF....").json);
    EXPECT_TRUE(Get(ann, path + "/thumbnail_url")["thumbnail_url"].IsNull());
    // The added digit makes the two previews differ while both still begin with the PNG bytes. The
    // second replaces the first, and a first one left on disk would raise the final count by one.
    for (const char* version : {"1", "2"})
        server.Call(ann, "PUT", path, Form().AddFile("preview_image", std::string(pngBytes) + version, "preview.png"));
    EXPECT_EQ(Download(Get(ann, path + "/thumbnail_url")["thumbnail_url"]), std::string(pngBytes) + "2");
    EXPECT_EQ(server.Call(ann, "DELETE", path).status, 204);
    EXPECT_EQ(StoredFiles(), stored);

    // A file that no medium refers to; the restart is expected to remove it.
    engine::WriteFile(server.DataFolder() / "files/left-by-a-crash", "x");
    Restart();
    EXPECT_EQ(StoredFiles(), stored);
}

TEST_F(Files, ARestartPicksUpChangedBundlesAndKeepsIdentifiers) {
    EXPECT_THAT(Column(Get(guest, "userinfos/content")["content"], "assetBundleName"), ElementsAre("hall"));
    // Kept to compare after the restart, where the deployment values and the media list must be
    // unchanged.
    const Json deployment = server.Deployment(), samples = Get(guest, "media_objects/");
    // Joins with the same arguments before and after the restart, so that the two seminar records
    // can be compared whole.
    const auto join = [&] {
        return server.Call(guest, "POST", "seminars/join", Field("seminarCode", server.SeminarCode()),
                           "guest-of-this-run");
    };
    const Json seminar = join().json["seminar"];
    EXPECT_EQ(seminar["assetBundleName"], "hall");

    content.PutBundle("hall", "the new hall");
    content.PutBundle("unbuilt", "built at last");
    // Written directly instead of with PutBundle, to stand for a bundle cut off halfway. After the
    // restart it must be neither listed nor given a link.
    engine::WriteFile(content.Path() / "bundles/Android/stage", "cut o");
    // Fetched once and used on both sides of the restart: the same link gives the old bytes before
    // it and the new bytes after it.
    const Json url = Get(guest, "asset_bundles/url?identifier=hall&platform=Android")["asset_bundle_url"];
    EXPECT_EQ(Download(url, guest), "the hall") << "a running server keeps to what it announced";

    Restart();
    EXPECT_EQ(Download(url, guest), "the new hall");
    EXPECT_EQ(Get(guest, "asset_bundles/hash?identifier=hall")["hash"], engine::Hash128::Of("the new hall").ToString());
    EXPECT_THAT(Column(Get(guest, "userinfos/content")["content"], "assetBundleName"), ElementsAre("hall", "unbuilt"));
    EXPECT_EQ(server.Call(guest, "GET", "asset_bundles/url?identifier=stage").status, 404);
    EXPECT_EQ(server.Deployment(), deployment);
    EXPECT_EQ(Get(guest, "media_objects/"), samples);
    EXPECT_EQ(join().json["seminar"], seminar);
}

TEST_F(Files, BundlesNeedATokenOrThePassword) {
    const Json deployment = server.Deployment();
    // Sends a plain HTTP request with a user name and password, so no token plays a part in the
    // answer.
    const auto fetchManifest = [&](std::string_view password) {
        engine::HttpRequest request{"GET", deployment["roomAssetBundleBaseURL"].AsString() + "/Android/hall.manifest"};
        request.headers.Set("Authorization",
                            engine::BasicAuthorization(deployment["bundleServerUser"].AsString(), password));
        return server.Send(request);
    };
    EXPECT_EQ(fetchManifest("").status, 401);
    EXPECT_THAT(fetchManifest(deployment["bundleServerPassword"].AsString()).body,
                testing::HasSubstr(engine::Hash128::Of("the hall").ToString()));
    // Download passes an empty token here, so the thumbnail link has to work without a sign-in.
    EXPECT_EQ(Download(Get(guest, "asset_bundles/thumbnail_url?identifier=hall")["thumbnail_url"]), pngBytes);
}

}  // namespace
