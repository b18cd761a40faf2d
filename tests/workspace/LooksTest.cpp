/*
 * Runs a simulated workspace session and captures pictures of what one peer sees. One test uploads
 * two files, shows the library under two dropdown settings, opens a medium and then furnishes the
 * room; the other places two built-in objects in a hall. Lookups such as Instance and FindByName
 * take no peer, so Use selects one first and again after the session has run. The assertions cover
 * only width or height, so a change in what is drawn shows up only to someone who looks at the
 * pictures.
 */
#include <fstream>

#include "engine/render/Graphics.h"
#include "engine/ui/graphics/Text.h"
#include "support/render/TestGraphics.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/library/MediumEditingPopup.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {
namespace {

using Quendral::Orvane::MediaController;

// A comma-separated run of scene objects without enclosing brackets, so it is not a complete JSON
// document by itself.
constexpr std::string_view room = R"(
    {"template": "rooms/workspace-studio/workspace-studio"},
    {"name": "Eye", "tag": "MainCamera", "position": [0.2, 1.6, -1.6], "rotation": [6, -14, 0], "Camera": {"fieldOfView": 62}},
    {"template": "ui/events"},
    {"template": "workspace/tools"})";

// Climbs until the parent is the list's own object: for list > row > frame > button it returns
// row. A button outside the list would give its topmost ancestor.
SceneObject& EntryOf(MediaListManager& list, MediumButton& button) {
    SceneObject* entry = &button.Owner();
    while (entry->Parent() && entry->Parent().Get() != &list.Owner()) entry = entry->Parent().Get();
    return *entry;
}

/// A workspace with media in it, as a user sees it. Set ORVANE_PICTURES to keep the pictures.
class Looks : public testing::Test, public WorkspaceRoom {
protected:
    /// As a user does, so that a model gets its rendered preview.
    void Upload(TestPeer& peer, const std::string& path, const std::string& name) {
        peer.Use();
        const auto file = files.Path() / name;
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before UploadFile gets its path.
        std::ofstream(file, std::ios::binary) << Service<Library>().Bytes(path);
        MediaController::Instance()->UploadFile(file);
        session.Run(5);
    }

    TempFolder files;

    // The false marks a fresh placement rather than a restored one. Inside this fixture the name
    // hides the Place that takes a peer and a position.
    Ref<SceneObject> Place(WorkspaceObjectProperties props) {
        return MediaController::Instance()->CreateWorkspaceObject(props, false);
    }

    Image Picture(TestPeer& peer, std::string_view name) {
        peer.Use();
        Graphics& graphics = UseTestGraphics();
        graphics.SetScreenSize(1280, 720);
        session.Step(2);
        peer.Use();
        Image picture = graphics.CaptureScreen();
        KeepPicture(picture, name);
        return picture;
    }
};

TEST_F(Looks, TheLibraryAndAWorkspaceWithPlacedMedia) {
    TestPeer& ann = EnterScene(room);
    ann.Use();
    UseTestGraphics().SetScreenSize(1280, 720);
    Upload(ann, "textures/print-hills.jpg", "Hills.jpg");
    Upload(ann, "models/plants/fig.glb", "Fig.glb");
    ann.Use();
    const auto list = FindFirst<MediaListManager>(Inactive::Include);
    list->ownershipDropdown->SetValue(0);
    // The comma operator selects the peer on each check and then yields the flag.
    session.RunUntil([&] { return ann.Use(), list->isMediaLoadingDone; });
    session.Run(1);
    const Image library = Picture(ann, "workspace-library");
    EXPECT_EQ(library.width, 1280);
    ann.Use();
    list->ownershipDropdown->SetValue(1);
    session.RunUntil([&] { return ann.Use(), list->isMediaLoadingDone; });
    session.Run(1);
    ann.Use();
    Picture(ann, "workspace-library-uploads");
    ann.Use();
    // The click goes to the list's direct child, because the ui::Button is looked up there and not
    // on the MediumButton's own object.
    for (const auto& button : list->allButtons)
        if (button->mediumName == "Fig.glb") EntryOf(*list, *button).GetComponent<ui::Button>()->Click();
    session.Run(1);
    Picture(ann, "workspace-medium");
    ann.Use();
    MediumEditingPopup::Instance()->Close();

    ann.Use();
    FindByName("Library", Inactive::Include)->SetActive(false);
    // Placing a medium needs the identifier the server gave it, so the records are read back and
    // matched by file name.
    const auto media = server.Call(token, "GET", "media_objects/").json["media_objects"].AsArray();
    for (const Json& medium : media) {
        WorkspaceObjectProperties props{.name = medium["name"].AsString(),
                                        .identifier = medium["identifier"].AsString()};
        const std::string mime = medium["mime_type"].AsString();
        props.mediumType = MediaController::ParseMimeToEnum(mime);
        // The comma keeps both assignments under the one condition; a semicolon there would turn
        // every medium.
        if (props.name == "Hills.jpg") props.position = {-1.5f, 1.45f, 1.5f}, props.rotation = Quat::Euler({0, -25, 0});
        if (props.name == "Fig.glb") props.position = {1.4f, 0, 1.2f};
        if (props.name == "Hills.jpg" || props.name == "Fig.glb") Place(props);
    }
    Place({.name = "Cube", .type = WorkspaceObjectType::BuiltIn, .position = {0.2f, 0.15f, 1.0f}});
    WorkspaceObjectProperties note{.name = "StickyNote",
                                   .type = WorkspaceObjectType::StickyNote,
                                   .position = {-0.55f, 1.35f, 1.1f},
                                   .scale = {1, 1, 1}};
    note.noteProperties = StickyNoteProperties("Ideen für Montag:\nWand streichen\nPflanze umtopfen",
                                               Color{1, 235 / 255.f, 4 / 255.f, 1}, StickyNoteProperties::Size::large);
    Place(note);
    session.Run(3);
    const Image placed = Picture(ann, "workspace-media");
    EXPECT_EQ(placed.height, 720);
    ann.TakeErrors();
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

TEST_F(Looks, TheHallHasRoomForExhibitions) {
    TestPeer& ann = EnterScene(R"({"template": "rooms/workspace-hall/workspace-hall"},
        {"name": "Eye", "tag": "MainCamera", "position": [0, 1.7, -3.6], "rotation": [8, 0, 0], "Camera": {"fieldOfView": 70}},
        {"template": "workspace/tools"})");
    ann.Use();
    FindByName("Library", Inactive::Include)->SetActive(false);
    Place({.name = "Chair", .type = WorkspaceObjectType::BuiltIn, .position = {0, 0.9f, 2.6f}});
    Place({.name = "Sphere", .type = WorkspaceObjectType::BuiltIn, .position = {-3.6f, 1.05f, 2.6f}});
    session.Run(1);
    EXPECT_EQ(Picture(ann, "workspace-hall").width, 1280);
}

}  // namespace
}  // namespace Orvane
