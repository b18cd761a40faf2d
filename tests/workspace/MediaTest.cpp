#include <fstream>

#include "engine/render/image/Image.h"
#include "engine/ui/graphics/Text.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/media/MediaController.h"
#include "workspace/media/ThumbnailCreator.h"

namespace Orvane {
namespace {

using Quendral::Orvane::MediaController;
using testing::SizeIs;

class Media : public testing::Test, public WorkspaceRoom {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = files.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    /// Uploads and runs until the popup has gone.
    void Upload(TestPeer& peer, const std::filesystem::path& path) {
        peer.Use();
        MediaController::Instance()->UploadFile(path);
        session.Step(2);
        session.RunUntil([&] { return !On<SceneObject>("Popup")->ActiveSelf(); }, 30);
    }

    std::string Message(TestPeer& peer) { return On<ui::Text>(peer, "Message")->GetText(); }

    template <class T>
    Ref<T> On(TestPeer& peer, std::string_view name) {
        peer.Use();
        return FindByName(name, Inactive::Include)->GetComponent<T>();
    }
    template <class T>
    Ref<T> On(std::string_view name)
        requires std::same_as<T, SceneObject>
    {
        return FindByName(name, Inactive::Include);
    }

    Json Library() { return server.Call(token, "GET", "media_objects/").json["media_objects"]; }

    WorkspaceObjectProperties Medium(const Json& medium, MediaType type) {
        return {.name = medium["name"].AsString(), .identifier = medium["identifier"].AsString(), .mediumType = type};
    }

    TempFolder files;
};

TEST_F(Media, AFileOfExactlyTheLimitIsSentAndOneByteMoreIsRefused) {
    TestPeer& ann = Enter();
    std::string picture = EncodePng(Image(64, 64, {200, 10, 10, 255}));
    picture.resize(5 * 1024 * 1024, '\0');
    Upload(ann, Write("exact.png", picture));
    EXPECT_THAT(Library().AsArray(), SizeIs(2));  // with the sample medium

    picture.push_back('\0');
    ann.Use();
    MediaController::Instance()->UploadFile(Write("large.png", picture));
    session.Step(2);
    EXPECT_EQ(Message(ann), "Max upload size exceeded!\n(5 MB)");
    EXPECT_EQ(access.http->CountRequests("media_objects"), 1);
    session.Run(5.5);
    EXPECT_FALSE(On<SceneObject>("Popup")->ActiveSelf());
    EXPECT_THAT(ann.TakeErrors(), testing::Contains(testing::HasSubstr("Selected File is too big, abort!")));
}

TEST_F(Media, AnUploadedModelGetsARenderedPreviewAndAnImageDoesNot) {
    TestPeer& ann = Enter();
    Upload(ann, Write("Chair.GLB", TriangleGlb()));
    Upload(ann, Write("Photo.JPEG", EncodeJpg(Image(32, 16, {10, 200, 10, 255}))));
    EXPECT_EQ(access.http->CountRequests("thumbnail"), 0);
    const auto puts = std::ranges::count_if(access.http->requests, [](const auto& r) { return r.method == "PUT"; });
    EXPECT_EQ(puts, 1);
    ann.Use();
    EXPECT_TRUE(FindFirst<ThumbnailCreator>(Inactive::Include)->TextureResult());
    EXPECT_THAT(Library().AsArray(), SizeIs(3));
}

TEST_F(Media, AFailedUploadSaysSoAndTheLoadingPopupGoes) {
    TestPeer& ann = Enter();
    access.http->fault = SimulatedHttp::Fault::Refused;
    ann.Use();
    MediaController::Instance()->UploadFile(Write("model.glb", TriangleGlb()));
    session.Step(5);
    EXPECT_EQ(Message(ann), "UPLOAD FAILURE!");
    session.Run(2.5);
    EXPECT_FALSE(On<SceneObject>("Popup")->ActiveSelf());
    ann.TakeErrors();
}

TEST_F(Media, APlacedModelLoadsEverywhereAndOnlyAFreshOneIsResized) {
    TestPeer& ann = Enter();
    TestPeer& bob = Enter();
    Upload(ann, Write("big.glb", TriangleGlb(10)));
    const Json medium = Library().AsArray().back();
    ann.Use();
    const auto fresh = MediaController::Instance()->CreateWorkspaceObject(Medium(medium, MediaType{}), false);
    auto restoredRecord = Medium(medium, MediaType::glb);
    restoredRecord.id = 99;
    const auto restored = MediaController::Instance()->CreateWorkspaceObject(restoredRecord, true);
    session.Run(2);

    ann.Use();
    const auto object = fresh->GetComponent<WorkspaceObject>();
    EXPECT_EQ(object->mediaObjectType.Get(), MediaType::glb);
    EXPECT_NE(object->workspaceObjectId.Get(), 0u);
    EXPECT_FALSE(object->loadingIndicator);
    EXPECT_NEAR(MediaController::CalculateLocalBounds(*fresh).Size().Length(), 2.5f, 0.01f);
    EXPECT_EQ(restored->LocalScale(), Vec3::one);
    EXPECT_EQ(restored->GetComponent<WorkspaceObject>()->workspaceObjectId.Get(), 99u);

    bob.Use();
    const auto seen = FindAll<WorkspaceObject>();
    ASSERT_THAT(seen, SizeIs(2));
    for (const auto& each : seen) EXPECT_FALSE(each->loadingIndicator) << each->Owner().Name();
}

TEST_F(Media, APictureTakesItsShapeAndBrokenMediaOnlyLogAndStayLoading) {
    TestPeer& ann = Enter();
    Upload(ann, Write("wide.png", EncodePng(Image(1024, 512, {1, 2, 3, 255}))));
    Upload(ann, Write("broken.png", "\x89PNG\r\n\x1a\n and no pixels"));
    const auto media = Library().AsArray();
    ann.Use();
    const auto wide = MediaController::Instance()->CreateWorkspaceObject(Medium(media[1], MediaType::png), false);
    const auto broken = MediaController::Instance()->CreateWorkspaceObject(Medium(media[2], MediaType::png), false);
    session.Run(2);
    ann.Use();
    EXPECT_EQ(wide->FindChild("Picture")->LocalScale(), (Vec3{2, 1, 1}));
    EXPECT_TRUE(broken->GetComponent<WorkspaceObject>()->loadingIndicator);
    EXPECT_THAT(ann.TakeErrors(), testing::Contains(testing::HasSubstr("Loading of image failed, abort!")));
}

TEST_F(Media, OnlyRegisteredTemplatesAreMadeIntoObjects) {
    TestPeer& ann = Enter();
    ann.Use();
    for (const char* name : {"Sphere", "Plant", "StickyNote"}) {
        WorkspaceObjectProperties props{.name = name, .type = WorkspaceObjectType::BuiltIn};
        EXPECT_TRUE(MediaController::Instance()->CreateWorkspaceObject(props, false)) << name;
    }
    for (const char* name : {"../media/model", "workspace/MediaCenter/Primitives/Cube", "Nothing"}) {
        WorkspaceObjectProperties props{.name = name, .type = WorkspaceObjectType::BuiltIn};
        EXPECT_FALSE(MediaController::Instance()->CreateWorkspaceObject(props, false)) << name;
    }
    EXPECT_THAT(ann.TakeErrors(), SizeIs(3));
    EXPECT_EQ(MediaController::BuiltInNames("workspace/MediaCenter/Primitives"),
              (std::vector<std::string>{"Cube", "Cylinder", "Sphere"}));
}

TEST_F(Media, AThumbnailOfSomethingThatIsNoModelFails) {
    TestPeer& ann = Enter();
    ann.Use();
    const auto creator = FindFirst<ThumbnailCreator>(Inactive::Include);
    const Task<bool> made = creator->CreateNewThumbnail("", "not a model", "");
    session.RunUntil([&] { return made.IsDone(); });
    EXPECT_FALSE(made.Result());
    EXPECT_FALSE(creator->TextureResult());
    ann.TakeErrors();
}

}  // namespace
}  // namespace Orvane
