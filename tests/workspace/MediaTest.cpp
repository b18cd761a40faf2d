/*
 * Tests the way of a media file from disk to the server and from there into the room. A test
 * writes a file into a temporary folder, gives it to the selected peer's MediaController and runs
 * the session until the popup shows the outcome. It then checks the server's own list, the
 * recorded HTTP requests, the logged errors or the objects that peers see. Uploading builds on the
 * same fixture and adds the file panel, through which a user's choice reaches the same upload.
 */
#include <fstream>

#include "engine/render/image/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/media/FileOpenPanel.h"
#include "workspace/media/MediaController.h"
#include "workspace/media/ThumbnailCreator.h"

namespace Orvane {
namespace {

using Quendral::Orvane::MediaController;
using testing::ElementsAre;
using testing::SizeIs;

class Media : public testing::Test, public WorkspaceRoom {
protected:
    // Returns the full path of a file that is already closed, since the unnamed stream ends with
    // its statement. The name may contain a folder, but that folder must exist: opening a stream
    // does not create it.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = files.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    /// Uploads and runs until the popup has gone.
    void Upload(TestPeer& peer, const std::filesystem::path& path) {
        peer.Use();
        MediaController::Instance()->UploadFile(path);
        // The popup needs these steps to appear. Without them the wait below could find it still
        // inactive and end before the upload had begun.
        session.Step(2);
        session.RunUntil([&] { return !On<SceneObject>("Popup")->ActiveSelf(); }, 30);
    }

    std::string Message(TestPeer& peer) { return On<ui::Text>(peer, "Message")->GetText(); }

    // Selects the peer and finds inactive objects too, so a hidden popup's parts can be read as
    // well.
    template <class T>
    Ref<T> On(TestPeer& peer, std::string_view name) {
        peer.Use();
        return FindByName(name, Inactive::Include)->GetComponent<T>();
    }
    // Gives the object itself instead of a component and leaves the peer selection alone, so the
    // caller must have selected the peer. The constraint rejects a component type at compile time.
    template <class T>
    Ref<T> On(std::string_view name)
        requires std::same_as<T, SceneObject>
    {
        return FindByName(name, Inactive::Include);
    }

    // Asks the server directly instead of through a peer, so it shows what really arrived there,
    // whatever the peers display.
    Json Library() { return server.Call(token, "GET", "media_objects/").json["media_objects"]; }

    // The test chooses the type itself instead of deriving it from the record, which lets it also
    // pass an unset one.
    WorkspaceObjectProperties Medium(const Json& medium, MediaType type) {
        return {.name = medium["name"].AsString(), .identifier = medium["identifier"].AsString(), .mediumType = type};
    }

    TempFolder files;
};

TEST_F(Media, AFileOfExactlyTheLimitIsSentAndOneByteMoreIsRefused) {
    TestPeer& ann = Enter();
    std::string picture = EncodePng(Image(64, 64, {200, 10, 10, 255}));
    // The limit is 5 * 1024 * 1024 = 5,242,880 bytes. Zeros after the end of the PNG data bring
    // the file to that size without touching the picture.
    picture.resize(5 * 1024 * 1024, '\0');
    Upload(ann, Write("exact.png", picture));
    EXPECT_THAT(Library().AsArray(), SizeIs(2));  // with the sample medium

    picture.push_back('\0');
    ann.Use();
    // Upload is not used here, because it returns only after the popup has gone and the message
    // must be read while it is up.
    MediaController::Instance()->UploadFile(Write("large.png", picture));
    session.Step(2);
    EXPECT_EQ(Message(ann), "Max upload size exceeded!\n(5 MB)");
    // Still the one request from the accepted file: the larger one is refused before anything is
    // sent.
    EXPECT_EQ(access.http->CountRequests("media_objects"), 1);
    session.Run(5.5);
    EXPECT_FALSE(On<SceneObject>("Popup")->ActiveSelf());
    EXPECT_THAT(ann.TakeErrors(), testing::Contains(testing::HasSubstr("Selected File is too big, abort!")));
}

TEST_F(Media, AnUploadedModelGetsARenderedPreviewAndAnImageDoesNot) {
    TestPeer& ann = Enter();
    // The upper-case extensions here and below must be recognised just like lower-case ones.
    Upload(ann, Write("Chair.GLB", TriangleGlb()));
    Upload(ann, Write("Photo.JPEG", EncodeJpg(Image(32, 16, {10, 200, 10, 255}))));
    EXPECT_EQ(access.http->CountRequests("thumbnail"), 0);
    const auto puts = std::ranges::count_if(access.http->requests, [](const auto& r) { return r.method == "PUT"; });
    // One PUT for two uploads: the model's preview is sent that way, while the image causes none.
    EXPECT_EQ(puts, 1);
    ann.Use();
    EXPECT_TRUE(FindFirst<ThumbnailCreator>(Inactive::Include)->TextureResult());
    // The sample medium, the model and the photo; the preview adds no record of its own.
    EXPECT_THAT(Library().AsArray(), SizeIs(3));
}

TEST_F(Media, AFailedUploadSaysSoAndTheLoadingPopupGoes) {
    TestPeer& ann = Enter();
    // Set after Enter, so that entering still works and only the upload meets the refusal.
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
    // New media come last in the server's list, so this is the model just uploaded.
    const Json medium = Library().AsArray().back();
    ann.Use();
    // The type is left unset, yet the placed object must report glb below, so the controller has
    // to find it out by itself.
    const auto fresh = MediaController::Instance()->CreateWorkspaceObject(Medium(medium, MediaType{}), false);
    auto restoredRecord = Medium(medium, MediaType::glb);
    // A restored object keeps the id from its record, while the fresh one is given a nonzero id of
    // its own.
    restoredRecord.id = 99;
    const auto restored = MediaController::Instance()->CreateWorkspaceObject(restoredRecord, true);
    session.Run(2);

    ann.Use();
    const auto object = fresh->GetComponent<WorkspaceObject>();
    EXPECT_EQ(object->mediaObjectType.Get(), MediaType::glb);
    EXPECT_NE(object->workspaceObjectId.Get(), 0u);
    EXPECT_FALSE(object->loadingIndicator);
    // The length of the size vector is the diagonal of the bounds. A fresh model is scaled until
    // that is 2.5; the restored one keeps the scale of one from its record, however large the
    // model.
    EXPECT_NEAR(MediaController::CalculateLocalBounds(*fresh).Size().Length(), 2.5f, 0.01f);
    EXPECT_EQ(restored->LocalScale(), Vec3::one);
    EXPECT_EQ(restored->GetComponent<WorkspaceObject>()->workspaceObjectId.Get(), 99u);

    // Bob created nothing himself. Both objects must reach him and finish loading there too.
    bob.Use();
    const auto seen = FindAll<WorkspaceObject>();
    ASSERT_THAT(seen, SizeIs(2));
    for (const auto& each : seen) EXPECT_FALSE(each->loadingIndicator) << each->Owner().Name();
}

TEST_F(Media, APictureTakesItsShapeAndBrokenMediaOnlyLogAndStayLoading) {
    TestPeer& ann = Enter();
    Upload(ann, Write("wide.png", EncodePng(Image(1024, 512, {1, 2, 3, 255}))));
    // The file starts with a PNG signature, but no image can be decoded from it. The upload goes
    // through, and the failure comes only when the medium is placed.
    Upload(ann, Write("broken.png", "\x89PNG\r\n\x1a\n and no pixels"));
    // Index 0 is the sample medium, so the two uploads are at 1 and 2 in the order they were sent.
    const auto media = Library().AsArray();
    ann.Use();
    const auto wide = MediaController::Instance()->CreateWorkspaceObject(Medium(media[1], MediaType::png), false);
    const auto broken = MediaController::Instance()->CreateWorkspaceObject(Medium(media[2], MediaType::png), false);
    session.Run(2);
    ann.Use();
    // The height stays 1 and the width follows the ratio: 1024 / 512 = 2.
    EXPECT_EQ(wide->FindChild("Picture")->LocalScale(), (Vec3{2, 1, 1}));
    EXPECT_TRUE(broken->GetComponent<WorkspaceObject>()->loadingIndicator);
    EXPECT_THAT(ann.TakeErrors(), testing::Contains(testing::HasSubstr("Loading of image failed, abort!")));
}

TEST_F(Media, ABrokenModelOnlyLogsAndOnlyWebAddressesAreFetched) {
    TestPeer& ann = Enter();
    Upload(ann, Write("broken.glb", "glTF and nothing else"));
    ann.Use();
    const auto broken =
        MediaController::Instance()->CreateWorkspaceObject(Medium(Library().AsArray().back(), MediaType::glb), false);
    session.Run(2);
    ann.Use();
    EXPECT_TRUE(broken->GetComponent<WorkspaceObject>()->loadingIndicator);
    EXPECT_THAT(ann.TakeErrors(), testing::Contains(testing::HasSubstr("Loading of object failed, abort!")));

    // None of these has a web scheme. Each must end with an empty result and one logged error, and
    // without a request.
    for (const char* address : {"file:///etc/passwd", "ftp://example.org/a.png", "/tmp/a.png"}) {
        const Task<Shared<Texture>> fetched = MediaController::GetRemoteTexture(address);
        session.RunUntil([&] { return fetched.IsDone(); });
        EXPECT_FALSE(fetched.Result()) << address;
    }
    // The check before the loop already took the earlier errors, so these three come from the
    // three addresses alone.
    EXPECT_THAT(ann.TakeErrors(), SizeIs(3));
    EXPECT_EQ(access.http->CountRequests("passwd"), 0);
}

TEST_F(Media, OnlyRegisteredTemplatesAreMadeIntoObjects) {
    TestPeer& ann = Enter();
    ann.Use();
    for (const char* name : {"Sphere", "Plant", "StickyNote"}) {
        WorkspaceObjectProperties props{.name = name, .type = WorkspaceObjectType::BuiltIn};
        EXPECT_TRUE(MediaController::Instance()->CreateWorkspaceObject(props, false)) << name;
    }
    // A relative path, the full path of an existing template and an unknown name. All three fail,
    // so a name is matched against the registered ones and not used as a path.
    for (const char* name : {"../media/model", "workspace/MediaCenter/Primitives/Cube", "Nothing"}) {
        WorkspaceObjectProperties props{.name = name, .type = WorkspaceObjectType::BuiltIn};
        EXPECT_FALSE(MediaController::Instance()->CreateWorkspaceObject(props, false)) << name;
    }
    EXPECT_THAT(ann.TakeErrors(), SizeIs(3));
    // The names come without their folder and in alphabetical order. Plant is missing although it
    // can be placed, so one folder does not cover all that is registered.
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
    // A failed attempt must leave no texture behind that could be taken for a preview.
    EXPECT_FALSE(creator->TextureResult());
    ann.TakeErrors();
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

constexpr std::string_view filePanel = R"({"template": "ui/world-canvas", "children": [
    {"template": "workspace/library/media-library", "name": "Library"},
    {"template": "workspace/file-panel", "name": "Files"}]})";

class Uploading : public Media {
protected:
    // Counts by method, so that requests which only read the library do not matter.
    long Posts() {
        return std::ranges::count_if(access.http->requests, [](const auto& r) { return r.method == "POST"; });
    }

    TestPeer& EnterWithPanel() {
        TestPeer& peer = Enter(filePanel);
        peer.Use();
        const auto media = MediaController::Instance();
        // The controller is given its panel and button by hand, since both come from the scene
        // passed to Enter. Without this the upload button calls would have no panel to open.
        media->filePanel = FindFirst<FileOpenPanel>(Inactive::Include);
        media->uploadButton = FindByName("Upload", Inactive::Include)->GetComponent<ui::Button>();
        return peer;
    }
};

TEST_F(Uploading, TheButtonOpensOnePanelThatListsModelsAndPicturesOnly) {
    for (const char* name : {"b.GLB", "a.png", "c.jpeg", "notes.txt", "d.jpg"}) Write(name, "x");
    // Extensions match without regard to case, so b.GLB passes the filter for glb. The result is
    // sorted by name, and notes.txt is left out.
    EXPECT_EQ(FileOpenPanel::ListFiles(files.Path(), {{"Media", {"glb", "png", "jpg", "jpeg"}}}),
              (std::vector<std::filesystem::path>{files.Path() / "a.png", files.Path() / "b.GLB",
                                                  files.Path() / "c.jpeg", files.Path() / "d.jpg"}));

    TestPeer& ann = EnterWithPanel();
    ann.Use();
    const auto media = MediaController::Instance();
    media->OnButtonUpload();
    // The second press comes while the first is still open. One Cancel below must be enough to
    // close everything.
    media->OnButtonUpload();
    session.Step(3);
    ann.Use();
    EXPECT_TRUE(media->filePanel->IsOpen());
    media->filePanel->Cancel();
    session.Step(3);
    ann.Use();
    EXPECT_FALSE(media->filePanel->IsOpen());
    // Taken after the cancelled attempt, so the difference at the end belongs to the chosen file
    // alone.
    const long before = Posts();

    media->OnSwitchToVR();
    EXPECT_FALSE(media->uploadButton->Interactable());
    media->OnSwitchToDesktop();
    EXPECT_TRUE(media->uploadButton->Interactable());
    media->OnButtonUpload();
    session.Step(3);
    ann.Use();
    media->filePanel->Choose(Write("photo.png", EncodePng(Image(4, 4))));
    session.Run(4);
    EXPECT_EQ(Posts(), before + 1);
}

TEST_F(Uploading, ThePanelGoesIntoFoldersAndBackUp) {
    std::filesystem::create_directories(files.Path() / "Pictures");
    std::filesystem::create_directories(files.Path() / ".cache");
    Write("Pictures/photo.png", "x");
    TestPeer& ann = EnterWithPanel();
    ann.Use();
    const Ref<FileOpenPanel> panel = FindFirst<FileOpenPanel>(Inactive::Include);
    // Steps first, because the list needs time to be rebuilt after each Browse, and then collects
    // the labels in display order. Empty texts are skipped, so only visible entries are compared.
    const auto shown = [&] {
        session.Step(3);
        ann.Use();
        std::vector<std::string> labels;
        for (const Ref<ui::Text>& text : panel->list->GetComponentsInChildren<ui::Text>())
            if (!text->GetText().empty()) labels.push_back(text->GetText());
        return labels;
    };
    // The task stays open while the user moves between folders and completes only when a file is
    // chosen.
    const auto picked = panel->OpenFilePanel("Open File", files.Path(), {{"Media", {"png"}}}, false);
    EXPECT_THAT(shown(), ElementsAre("..", "Pictures")) << "hidden folders stay out";
    panel->Browse(files.Path() / "Pictures");
    EXPECT_THAT(shown(), ElementsAre("..", "photo.png"));
    panel->Browse(panel->ShownFolder().parent_path());
    EXPECT_THAT(shown(), ElementsAre("..", "Pictures"));
    EXPECT_EQ(panel->ShownFolder(), files.Path());
    panel->Browse(files.Path() / "Pictures");
    shown();
    panel->Choose(files.Path() / "Pictures" / "photo.png");
    session.Step(3);
    ASSERT_TRUE(picked.IsDone());
    EXPECT_THAT(picked.Result(), ElementsAre(files.Path() / "Pictures" / "photo.png"));
}

}  // namespace
}  // namespace Orvane
