/*
 * Drives the media library as a user would, through its list, filters, add buttons and editing
 * popup, and checks the outcome in the list, on a second peer or on the server. Tests that need
 * media upload them first, then enter with the panels open. Loading takes frames, so Shown waits
 * for the list before its buttons are read or clicked. Several peers share one process: Use
 * selects whose objects the searches find, and it is called again after the session has stepped.
 */
#include "engine/render/image/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/library/MediumEditingPopup.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// The popup and the access dialog are loaded along with the list because the editing test goes
// through all three.
constexpr std::string_view panels = R"(
    {"template": "ui/world-canvas", "children": [{"template": "workspace/library/media-library", "name": "Library"}]},
    {"template": "ui/world-canvas", "children": [{"template": "workspace/library/medium-popup", "name": "Popup window"}]},
    {"template": "ui/world-canvas", "children": [{"template": "workspace/library/access-dialog", "name": "Access"}]})";

class Library : public testing::Test, public WorkspaceRoom {
protected:
    // Only "image/png" yields a picture; other types yield a model of one triangle. The type picks
    // the bytes and is not sent as a form field. A failed ASSERT here leaves this helper but not
    // the calling test.
    void Upload(const std::string& name, const std::string& mime) {
        const std::string bytes = mime == "image/png" ? EncodePng(Image(8, 8)) : TriangleGlb();
        const auto reply =
            server.Call(token, "POST", "media_objects/", Form().Add("name", name).AddFile("media_file", bytes, name));
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    /// The names of the entries that are shown, in order.
    std::vector<std::string> Shown(TestPeer& peer) {
        peer.Use();
        const auto list = FindFirst<MediaListManager>(Inactive::Include);
        // The comma expression selects the peer anew at each check, since the session steps all
        // peers in between.
        session.RunUntil([&] { return peer.Use(), list->isMediaLoadingDone; });
        session.Step(2);
        peer.Use();
        std::vector<std::string> names;
        // Filtered entries may stay in the list as inactive buttons, so visibility is what counts
        // here.
        for (const auto& button : list->allButtons)
            if (button && button->Owner().ActiveInHierarchy()) names.push_back(button->mediumName);
        return names;
    }

    Ref<MediaListManager> List(TestPeer& peer) { return peer.Find<MediaListManager>(); }

    /// With the library open, once the user's token is in place.
    TestPeer& EnterWithLibrary() {
        TestPeer& peer = Enter(panels);
        List(peer)->UpdateButtonList();
        return peer;
    }
};

TEST_F(Library, ListsTheUsersMediaSortedAndFilteredByType) {
    Upload("Bench.glb", "model/gltf-binary");
    Upload("Atlas.png", "image/png");
    Upload("bank.png", "image/png");
    TestPeer& ann = EnterWithLibrary();
    EXPECT_THAT(Shown(ann), SizeIs(4));  // with the sample medium

    // Choosing this property leaves the order descending, so it is set to ascending before the
    // names are compared.
    List(ann)->OnPropertyFilterChanged(1);
    EXPECT_TRUE(List(ann)->sortDescending);
    List(ann)->OnSortOrderChanged(false);
    const auto sorted = Shown(ann);
    ASSERT_THAT(sorted, SizeIs(4));
    EXPECT_EQ(sorted[0], "Atlas.png");
    // By character code "Bench.glb" would come before "bank.png", as capitals precede small
    // letters; ignoring case, "ba" comes before "be".
    EXPECT_EQ(sorted[1], "bank.png") << "a small letter sorts with the capitals, not after them";
    EXPECT_EQ(sorted[2], "Bench.glb");

    ann.Use();
    const auto filter = FindFirst<MediaListFilter>(Inactive::Include);
    ASSERT_THAT(filter->toggleDict, SizeIs(4));
    filter->toggleDict[1].second->SetIsOn(false);  // glb
    EXPECT_THAT(Shown(ann), testing::Not(testing::Contains("Bench.glb")));
    // With each toggle off the filter value is 0, which hides even the sample medium.
    for (const auto& [type, toggle] : filter->toggleDict) toggle->SetIsOn(false);
    EXPECT_EQ(MediaListFilter::FilterValue(), 0);
    EXPECT_THAT(Shown(ann), SizeIs(0));
}

TEST_F(Library, ShowsTheBuiltInObjectsWhenAskedAndTheOtherFilterHidesThem) {
    TestPeer& ann = EnterWithLibrary();
    List(ann)->OnOwnersipFilterChanged(0);
    const auto shown = Shown(ann);
    EXPECT_THAT(std::vector(shown.begin(), shown.begin() + 9),
                ElementsAre("Cube", "Cylinder", "Sphere", "Chair", "Crate", "Lamp", "Mug", "Plant", "Stool"));

    ann.Use();
    FindFirst<MediaListFilter>(Inactive::Include)->toggleDict[0].second->SetIsOn(false);
    EXPECT_THAT(Shown(ann), testing::Not(testing::Contains("Cube")));
}

TEST_F(Library, TheAddButtonPlacesTheMediumForEveryone) {
    Upload("Atlas.png", "image/png");
    TestPeer& ann = EnterWithLibrary();
    // Bob enters without the panels, so the objects found on his side are the placed ones.
    TestPeer& bob = Enter();
    List(ann)->OnOwnersipFilterChanged(0);
    // Called for its wait alone; the buttons must be there before the loop clicks them.
    Shown(ann);
    ann.Use();
    for (const auto& button : List(ann)->allButtons) {
        if (button->mediumName == "Cube" || button->mediumName == "Atlas.png") button->addButton->Click();
    }
    session.Step(5);
    bob.Use();
    const auto placed = FindAll<WorkspaceObject>();
    ASSERT_THAT(placed, SizeIs(2));
    // A set sorts by enum value, so the expected order does not depend on which button was clicked
    // first.
    std::set<WorkspaceObjectType> kinds;
    for (const auto& object : placed) kinds.insert(object->workspaceObjectType);
    EXPECT_THAT(kinds, ElementsAre(WorkspaceObjectType::MediaObject, WorkspaceObjectType::BuiltIn));
}

TEST_F(Library, FromAPanelOverTheWindowTheMediumAppearsAheadOfTheViewer) {
    // The camera stands at (3, 1.7, -2) and is turned 90 degrees about the vertical axis, so it
    // looks along positive x.
    TestPeer& ann = Enter(R"(
        {"template": "ui/screen-canvas", "children": [{"template": "workspace/library/media-library", "name": "Library"}]},
        {"name": "Eye", "tag": "MainCamera", "position": [3, 1.7, -2], "rotation": [0, 90, 0], "Camera": {}})");
    List(ann)->OnOwnersipFilterChanged(0);
    Shown(ann);
    ann.Use();
    const auto cube = std::ranges::find(List(ann)->allButtons, "Cube", &MediumButton::mediumName);
    ASSERT_NE(cube, List(ann)->allButtons.end());
    (*cube)->addButton->Click();
    session.Step(5);
    ann.Use();
    const Ref<WorkspaceObject> placed = FindFirst<WorkspaceObject>();
    ASSERT_TRUE(placed);
    const Vec3 offset = placed->Owner().Position() - Vec3{3, 1.7f, -2};
    // The cube should land near (4.5, 1.7, -2). The length alone would accept a cube behind the
    // viewer; the check on x settles the direction.
    EXPECT_NEAR(offset.Length(), 1.5f, 0.1f);
    EXPECT_GT(offset.x, 1) << "in the direction of the view";
    EXPECT_THAT(placed->Owner().Forward(), IsNear(Vec3::right, 1e-3f));
}

TEST_F(Library, TheNoteButtonPlacesAStickyNoteForEveryone) {
    TestPeer& ann = EnterWithLibrary();
    TestPeer& bob = Enter();
    ann.Use();
    FindFirst<NewStickyNoteButton>(Inactive::Include)->CreateNote();
    session.Step(5);
    bob.Use();
    const Ref<WorkspaceObject> note = FindFirst<WorkspaceObject>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->workspaceObjectType, WorkspaceObjectType::StickyNote);
    // Stops the test if the component is absent, as the next line dereferences it.
    ASSERT_TRUE(note->GetComponent<StickyNote>());
    EXPECT_EQ(note->GetComponent<StickyNote>()->noteColor.Get(), StickyNote::yellow) << "a new note is yellow";
}

TEST_F(Library, ThePopupRenamesAndSharesAMediumOnTheServer) {
    Upload("Atlas.png", "image/png");
    TestPeer& ann = EnterWithLibrary();
    Shown(ann);
    ann.Use();
    const auto popup = MediumEditingPopup::Instance();
    const auto medium = std::ranges::find(List(ann)->serverMediaObjects, "Atlas.png", &MediaObject::name);
    ASSERT_NE(medium, List(ann)->serverMediaObjects.end());
    popup->Show(*medium, {});
    EXPECT_TRUE(popup->completePopup->ActiveSelf());
    EXPECT_EQ(popup->objectDescription->GetText(), " ");
    EXPECT_FALSE(popup->createThumbnailButton->Owner().ActiveSelf());  // not the owner's view

    popup->ConfirmNameChange("Map.png");
    popup->OnAccessChangeButton();
    const auto dialog = FindFirst<AccessDialog>(Inactive::Include);
    EXPECT_TRUE(dialog->dialog->ActiveSelf());
    EXPECT_EQ(dialog->options->Value(), 0);
    // The dialog starts at option 0; option 1, once confirmed, is what makes the medium public in
    // the last check.
    dialog->options->SetValue(1);
    dialog->Confirm();
    session.Step(5);
    // Asks the server directly, so the new name is shown to be stored there and not merely
    // displayed in the popup.
    const Json stored = server.Call(token, "GET", "media_objects/").json["media_objects"];
    const auto names = stored.AsArray() | std::views::transform([](const Json& m) { return m["name"].AsString(); });
    EXPECT_THAT(std::vector(names.begin(), names.end()), testing::Contains("Map.png"));
    ann.Use();
    EXPECT_EQ(popup->objectNameInput->GetText(), "Map.png");
    EXPECT_TRUE(std::ranges::any_of(List(ann)->serverMediaObjects, &MediaObject::is_public));
}

}  // namespace
}  // namespace Orvane
