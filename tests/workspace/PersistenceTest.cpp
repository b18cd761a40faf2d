/*
 * Tests that a workspace comes back as it was saved, and that peers know whether what they see
 * differs from the stored state. Most tests let one peer place objects and save, by leaving or
 * through the controller, and compare the server's records with the objects a later peer restores.
 * Others disturb that path with lost replies, refusals, latency or edits during a save. A save is
 * asynchronous, so tests that call Save run the session until IsSaving ends before they look at
 * its result.
 */
#include "backend/OrvanePlatformClient.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/wire/Messages.h"
#include "engine/ui/graphics/Text.h"
#include "support/core/StoredSnapshot.h"
#include "support/workspace/WorkspaceRoom.h"

namespace Orvane {
namespace {

using testing::SizeIs;

// Compares text with text: writing, reading and writing again must give identical bytes, so any
// lost digit or badly escaped character shows.
TEST(SnapshotText, EveryKindOfRecordReadsBackToTheSameBytes) {
    WorkspaceContainer container;
    // Relies on StickyNote being the last kind. One added after it would not be reached until this
    // bound is changed.
    for (int kind = 0; kind <= int(WorkspaceObjectType::StickyNote); ++kind) {
        // The name holds quotes and a non-ASCII letter to test escaping, and the id is above
        // 2,147,483,647, so it would not survive a signed 32-bit integer.
        WorkspaceObjectProperties record{.name = fmt::format("Ding {} \"ä\"", kind),
                                         .id = 4'000'000'000u + kind,
                                         .type = WorkspaceObjectType(kind),
                                         .identifier = "a1b2",
                                         .mediumType = MediaType::jpg};
        // Values that are hard to print: a very small one, one with many digits and, in the color,
        // a third, which has no finite decimal form.
        record.position = {0.1f, -1e-7f, 12345.678f};
        record.rotation = Quat::Euler({10, 20, 30});
        record.color = {0.2f, 0.4f, 0.6f, 1.f / 3};
        record.drawProperties = DrawProperties{{true}, "#FF8800FF", 2, {{true, {0.1f, 0.2f, 0.3f}, 0.7f}, {}}};
        record.noteProperties =
            StickyNoteProperties("Zeile 1\nZeile 2", Color::white, StickyNoteProperties::Size::large);
        container.data.push_back(record);
    }
    const std::string text = container.ToJson().Dump();
    EXPECT_EQ(WorkspaceContainer::FromJson(Json::Parse(text)).ToJson().Dump(), text);
}

class Persistence : public testing::Test, public WorkspaceRoom {};

TEST_F(Persistence, WhatWasSavedComesBackAfterTheServerRestarts) {
    TestPeer& ann = Enter();
    const auto cube = Place(ann, {1, 0, 2});
    Place(ann, {-1, 0.5f, 2});
    cube->Owner().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(IsDirty(ann));
    // Leaving is what saves here; the test never calls Save itself.
    Leave(ann);
    ASSERT_THAT(Stored(), SizeIs(2));
    // What is stored reads back and writes again to the same bytes.
    const std::string stored = server.Call(token, "GET", "workspaces/" + workspace + "/snapshot").body;
    EXPECT_EQ(WorkspaceContainer::FromJson(Json::Parse(stored)).ToJson().Dump(), stored);

    // The restart makes sure that the records outlive the running server.
    server.Stop();
    server.Start();
    TestPeer& bob = Enter();
    session.Step(5);
    bob.Use();
    const auto restored = FindAll<WorkspaceObject>();
    ASSERT_THAT(restored, SizeIs(2));
    // Keyed by id, because the order in which objects are found need not match the order in which
    // they were stored.
    std::map<std::uint32_t, WorkspaceObjectProperties> byId;
    for (const auto& record : Stored()) byId[record.id] = record;
    for (const auto& object : restored) {
        // Comparing the written records covers every stored field at once and names the differing
        // one in the failure text.
        EXPECT_EQ(JsonRecord::Write(object->GetProperties()).Dump(),
                  JsonRecord::Write(byId.at(object->workspaceObjectId)).Dump());
        EXPECT_TRUE(object->isPersisted.Get());
    }
    EXPECT_FALSE(IsDirty(bob));
}

TEST_F(Persistence, TheDirtyCheckNoticesWhatAUserWould) {
    TestPeer& ann = Enter();
    const auto first = Place(ann, {0, 0, 1});
    const auto second = Place(ann, {1, 0, 1});
    Leave(ann);
    // Bob restores what Ann saved, so his comparisons start from stored records and not from
    // objects he placed.
    TestPeer& bob = Enter();
    bob.Use();
    const auto objects = FindAll<WorkspaceObject>();
    ASSERT_THAT(objects, SizeIs(2));
    const Ref<WorkspaceObject> moved = objects[0];
    const Vec3 start = moved->Owner().Position();

    // A shift of 0.00005 is tolerated and one of 0.0002 is not, so the threshold lies between
    // them.
    moved->Owner().SetPosition(start + Vec3{0.00005f, 0, 0});
    EXPECT_FALSE(IsDirty(bob));
    moved->Owner().SetPosition(start + Vec3{0.0002f, 0, 0});
    EXPECT_TRUE(IsDirty(bob));
    // Back at the start the room is clean again: the check compares with the saved record and does
    // not remember that something was moved.
    moved->Owner().SetPosition(start);
    EXPECT_FALSE(IsDirty(bob));

    // One gone and one new: the same count, but the new one has no saved record.
    bob.Use();
    bob.Runner().Despawn(objects[1]->NetObject());
    session.Step(2);
    EXPECT_TRUE(IsDirty(bob));
    EXPECT_EQ(bob.Logged("Workspace Is Dirty! (Object Count)"), 1);
    Place(bob, {3, 0, 3});
    bob.Use();
    EXPECT_TRUE(IsDirty(bob));
    // One line comes from the 0.0002 shift above and one from the new cube, whose id has no saved
    // record. The count is back at two, so the count check alone would miss the exchange.
    EXPECT_EQ(bob.Logged("Workspace Is Dirty! (Cube)"), 2);
}

TEST_F(Persistence, AScaleTravelsInWholeThousandthsWithHalvesAwayFromZero) {
    TestPeer& ann = Enter();
    TestPeer& bob = Enter();
    const auto cube = Place(ann, {0, 0, 1});
    ann.Use();
    // 1.0625 is 1062.5 thousandths and goes to 1063; 0.0625 is 62.5 and goes to 63. Rounding
    // halves to even would give 1062 and 62. The 20000 shows that large scales still fit.
    cube->mediaObjectScale = Vec3{1.0625f, 0.0625f, 20000};
    session.Step(5);
    bob.Use();
    const auto seen = FindAll<WorkspaceObject>();
    ASSERT_THAT(seen, SizeIs(1));
    EXPECT_EQ(Vec3(seen[0]->mediaObjectScale), (Vec3{1.063f, 0.063f, 20000}));
}

TEST_F(Persistence, AFailedSaveStaysDirtyAndLeavesTheStoredRoomAlone) {
    TestPeer& ann = Enter();
    Place(ann, {0, 0, 1});
    Leave(ann);
    const auto stored = Stored();

    TestPeer& bob = Enter();
    Place(bob, {2, 0, 1});
    // Set after Bob has entered, because restoring the room needs the snapshot too.
    access.http->fault = SimulatedHttp::Fault::ReplyLost;
    access.http->faultOnlyFor = "snapshot";
    bob.Use();
    WorkspaceRoom::Controller(bob)->Save();
    session.RunUntil([&] { return !WorkspaceRoom::Controller(bob)->IsSaving(); });
    bob.TakeErrors();
    // Without a reply Bob cannot know that the save arrived, so both the comparison and the
    // controller's own state must still say dirty.
    EXPECT_TRUE(IsDirty(bob));
    EXPECT_TRUE(WorkspaceRoom::Controller(bob)->WorkspaceIsDirty());

    access.http->fault = SimulatedHttp::Fault::None;
    // With the fault gone, leaving saves again and stores both cubes.
    Leave(bob);
    EXPECT_THAT(Stored(), SizeIs(2));
    EXPECT_THAT(stored, SizeIs(1));
}

// A guest may enter a public workspace but not save it: the refusal reaches the guest, with the server's reason, and
// the stored room stays as it was.
TEST_F(Persistence, ARefusedSaveIsShownToTheUserWithItsReason) {
    server.Call(token, "PUT", "workspaces/" + workspace, Form().Add("workspace[is_public]", "true"));
    TestPeer& guest = Enter(R"({"name": "Info", "InfoPopup": {"root": "Plate", "lable": "Plate/Text"},
                                "children": [{"name": "Plate", "children": [{"name": "Text", "Text": {}}]}]})");
    // The token changes only after entry, so it is the saves that are judged by the guest's
    // rights.
    Quendral::Orvane::Platform::OrvanePlatformClient::instance()->authorization_token = server.GuestToken();
    Place(guest, {1, 0, 1});
    guest.Use();
    // Saves twice, so the popup must hold the message once in full after a repeated refusal, not
    // two messages joined together.
    for (int attempt = 0; attempt < 2; ++attempt) {
        WorkspaceRoom::Controller(guest)->Save();
        session.RunUntil([&] { return !WorkspaceRoom::Controller(guest)->IsSaving(); });
    }
    guest.TakeErrors();
    guest.Use();
    const auto shown = FindByName("Info/Plate", Inactive::Include);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(FindByName("Info/Plate/Text", Inactive::Include)->GetComponent<ui::Text>()->GetText(),
              "The workspace was not saved: Guests may only save a workspace that they were invited to.");
    EXPECT_TRUE(WorkspaceRoom::Controller(guest)->WorkspaceIsDirty());
    EXPECT_THAT(Stored(), SizeIs(0));
}

TEST_F(Persistence, AnUnloadedRoomIsNeverSavedOverTheStoredOne) {
    TestPeer& ann = Enter();
    Place(ann, {0, 0, 1});
    Leave(ann);

    // Set before Bob enters, so his very first attempt to load the room fails.
    access.http->fault = SimulatedHttp::Fault::Refused;
    TestPeer& bob = Enter();
    session.Step(10);
    bob.TakeErrors();
    bob.Use();
    EXPECT_FALSE(WorkspaceSyncer::Find()->isRestored.Get());
    EXPECT_EQ(FindByName("Asset", Inactive::Include)->GetComponent<ui::Text>()->GetText(),
              "Der Arbeitsbereich konnte nicht geladen werden.");
    // Nothing runs between this call and the check, so Save must turn the request down at once.
    // Otherwise an empty room would replace Ann's cube.
    WorkspaceRoom::Controller(bob)->Save();
    EXPECT_FALSE(WorkspaceRoom::Controller(bob)->IsSaving());

    access.http->fault = SimulatedHttp::Fault::None;
    // Nobody asks for another load; the room has to try again by itself within this time.
    session.Run(8);
    bob.Use();
    EXPECT_TRUE(WorkspaceSyncer::Find()->isRestored.Get());
    EXPECT_THAT(FindAll<WorkspaceObject>(), SizeIs(1));
    EXPECT_THAT(Stored(), SizeIs(1));
}

TEST_F(Persistence, TheHolderAutoSavesOnceTheLastSaveIsOldAndEveryPeerIsThenClean) {
    TestPeer& ann = Enter();
    TestPeer& bob = Enter();
    Place(bob, {0, 0, 1});
    // Restoring may already have made requests for the snapshot, so only the increase is checked.
    const int posts = access.http->CountRequests("snapshot");
    // Runs to an absolute clock time of 299, whatever time entering took. No save may have
    // happened by then, and exactly one within the next 40. With two peers present, that also
    // shows that they do not both save.
    session.Run(299 - session.clock->Now());
    EXPECT_EQ(access.http->CountRequests("snapshot"), posts);
    session.Run(40);
    EXPECT_EQ(access.http->CountRequests("snapshot"), posts + 1);
    EXPECT_THAT(Stored(), SizeIs(1));
    session.Step(10);
    EXPECT_FALSE(IsDirty(ann));
    EXPECT_FALSE(IsDirty(bob));
}

TEST_F(Persistence, EditsMadeWhileASaveIsUnderWayAreNotTakenAsSaved) {
    TestPeer& ann = Enter();
    const auto cube = Place(ann, {0, 0, 1});
    // Keeps the save under way long enough for the move below to fall in the middle of it.
    access.http->latency = 0.5;
    ann.Use();
    WorkspaceRoom::Controller(ann)->Save();
    session.Step(3);
    ann.Use();
    cube->Owner().SetPosition({0, 1, 1});
    session.RunUntil([&] { return !WorkspaceRoom::Controller(ann)->IsSaving(); });
    session.Step(10);
    EXPECT_TRUE(IsDirty(ann));
    // The stored height is that of the moment Save was called. The cube is now at 1, so the
    // finished save must not mark it as clean.
    EXPECT_NEAR(Stored().at(0).position.y, 0, 1e-6);
}

TEST_F(Persistence, APeerTakesAsSavedOnlyWhatTheSaverStored) {
    TestPeer& ann = Enter();
    const auto kept = Place(ann, {0, 0, 1});
    TestPeer& bob = Enter();
    session.Step(5);
    bob.Use();
    const Ref<WorkspaceObject> moved = FindAll<WorkspaceObject>().at(0);
    // Bob needs authority over the cube Ann placed before his move of it counts for the others.
    moved->NetObject()->RequestStateAuthority();
    session.Step(5);
    // Bob's edits are still on the way to Ann when she saves: a new object, and a move of one she has.
    bob.link.Conditions().delay = 0.5;
    bob.Use();
    moved->Owner().SetPosition({0, 2, 1});
    Place(bob, {2, 0, 1});
    ann.Use();
    WorkspaceRoom::Controller(ann)->Save();
    session.RunUntil([&] { return !WorkspaceRoom::Controller(ann)->IsSaving(); });
    // Longer than the delay, so news of the save and Bob's edits have both arrived. He must still
    // be dirty, since what was stored lacks his new cube and his move.
    session.Run(2);
    EXPECT_THAT(Stored(), SizeIs(1));
    EXPECT_TRUE(IsDirty(bob));

    // Once a save has stored what Bob sees, he is clean.
    bob.link.Conditions().delay = 0;
    session.Run(2);
    ann.Use();
    WorkspaceRoom::Controller(ann)->Save();
    session.RunUntil([&] { return !WorkspaceRoom::Controller(ann)->IsSaving(); });
    session.Step(10);
    EXPECT_FALSE(IsDirty(bob));
    const auto stored = Stored();
    ASSERT_THAT(stored, SizeIs(2));
    // Searched by id, since the order of the records is not fixed. The tolerance allows for a
    // position that has travelled over the network.
    EXPECT_NEAR(std::ranges::find(stored, kept->workspaceObjectId.Get(), &WorkspaceObjectProperties::id)->position.y, 2,
                1e-3);
}

TEST(SaveAnnouncement, ManyRecordsGoInPiecesThatEachFitACall) {
    WorkspaceController::Records records;
    // Ten-digit ids and long negative numbers make each of the 250 records lengthy, so that they
    // cannot all go into one piece.
    for (std::uint32_t id = 4'000'000'000u; id < 4'000'000'250u; ++id) {
        WorkspaceObjectProperties& record = records[id] = {.name = "Cube", .id = id};
        record.position = {-3e9f, -3e9f, -3e9f};
        record.scale = {-3e9f, -3e9f, -3e9f};
        record.rotation = {-0.5f, -0.5f, -0.5f, -0.5f};
    }
    const auto pieces = WorkspaceController::DescribeStored(records);
    EXPECT_THAT(pieces, SizeIs(3));
    // Each piece must stay under the limit with 16 bytes to spare.
    for (const std::string& piece : pieces) EXPECT_LT(piece.size() + 16, wire::MaxCallBytes);
}

TEST_F(Persistence, AWorkspaceThatEarlierReleasesStoredRestoresWhole) {
    // Posted straight to the server before anyone enters, so the first peer restores this text and
    // not something written by the current code.
    server.Call(token, "POST", "workspaces/" + workspace + "/snapshot", Form().Add("snapshot_data", storedSnapshot));
    TestPeer& ann = Enter();
    session.Step(5);
    ann.TakeErrors();
    ann.Use();
    std::map<std::uint32_t, WorkspaceObjectProperties> restored;
    for (const auto& object : FindAll<WorkspaceObject>()) restored[object->workspaceObjectId] = object->GetProperties();
    // Checked before the lookups, because operator[] on the map would add an entry for an id that
    // is absent.
    ASSERT_THAT(restored, SizeIs(4));
    EXPECT_EQ(restored[17].type, WorkspaceObjectType::MediaObject);
    EXPECT_EQ(restored[17].identifier, "a3f09c2e");
    EXPECT_NEAR(restored[17].scale.x, 0.8f, 1e-6f);
    EXPECT_FALSE(restored[4000000000u].isInteractable);
    EXPECT_EQ(restored[4000000000u].color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(restored[18].drawProperties->CurrentColor, "#1E88E5FF");
    EXPECT_EQ(restored[18].drawProperties->PointCount, 3);
    EXPECT_EQ(restored[19].noteProperties->text, "Buy milk \u00e4");
    EXPECT_EQ(restored[19].noteProperties->size, StickyNoteProperties::Size::medium);
}

TEST_F(Persistence, ASnapshotWithAnIdTwiceRestoresOneObjectAndKeepsUnknownRecords) {
    WorkspaceObjectProperties cube{.name = "Cube", .id = 7, .type = WorkspaceObjectType::BuiltIn};
    WorkspaceObjectProperties unknown{.name = "../../secret", .id = 8, .type = WorkspaceObjectType::BuiltIn};
    // The same cube twice under id 7, and a name under id 8 that is no registered template, so no
    // object can be made from it.
    const std::string text = WorkspaceContainer{{cube, cube, unknown}}.ToJson().Dump();
    server.Call(token, "POST", "workspaces/" + workspace + "/snapshot", Form().Add("snapshot_data", text));

    TestPeer& ann = Enter();
    session.Step(5);
    ann.TakeErrors();
    ann.Use();
    EXPECT_THAT(FindAll<WorkspaceObject>(), SizeIs(1));
    EXPECT_EQ(ann.Logged("Object with OrvaneNetworkIdentity 7 already exits"), 1);
    Place(ann, {1, 0, 0});
    Leave(ann);
    // The cube with id 7, the newly placed one and the record with id 8. The repeated cube is
    // gone, but the record without an object is written back.
    EXPECT_THAT(Stored(), SizeIs(3));

    // A peer that did not restore the room keeps the unknown record too.
    TestPeer& bob = Enter();
    // Cem enters while Bob is there, so he joins the running room instead of restoring it. Once
    // Bob has left, his own save must still contain id 8, and only once.
    TestPeer& cem = Enter();
    session.Step(5);
    bob.TakeErrors();
    Place(cem, {2, 0, 0});
    Leave(bob);
    cem.Use();
    WorkspaceRoom::Controller(cem)->Save();
    session.RunUntil([&] { return !WorkspaceRoom::Controller(cem)->IsSaving(); });
    const auto stored = Stored();
    // The three records from before and the cube that Cem placed.
    EXPECT_THAT(stored, SizeIs(4));
    EXPECT_EQ(std::ranges::count(stored, 8u, &WorkspaceObjectProperties::id), 1);
}

}  // namespace
}  // namespace Orvane
