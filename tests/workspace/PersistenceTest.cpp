#include "engine/net/NetworkRunner.h"
#include "support/workspace/WorkspaceRoom.h"

namespace Orvane {
namespace {

using testing::SizeIs;

class Persistence : public testing::Test, public WorkspaceRoom {};

TEST_F(Persistence, WhatWasSavedComesBackAfterTheServerRestarts) {
    TestPeer& ann = Enter();
    const auto cube = Place(ann, {1, 0, 2});
    Place(ann, {-1, 0.5f, 2});
    cube->Owner().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(IsDirty(ann));
    Leave(ann);
    ASSERT_THAT(Stored(), SizeIs(2));

    server.Stop();
    server.Start();
    TestPeer& bob = Enter();
    session.Step(5);
    bob.Use();
    const auto restored = FindAll<WorkspaceObject>();
    ASSERT_THAT(restored, SizeIs(2));
    std::map<std::uint32_t, WorkspaceObjectProperties> byId;
    for (const auto& record : Stored()) byId[record.id] = record;
    for (const auto& object : restored) {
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
    TestPeer& bob = Enter();
    bob.Use();
    const auto objects = FindAll<WorkspaceObject>();
    ASSERT_THAT(objects, SizeIs(2));
    const Ref<WorkspaceObject> moved = objects[0];
    const Vec3 start = moved->Owner().Position();

    moved->Owner().SetPosition(start + Vec3{0.00005f, 0, 0});
    EXPECT_FALSE(IsDirty(bob));
    moved->Owner().SetPosition(start + Vec3{0.0002f, 0, 0});
    EXPECT_TRUE(IsDirty(bob));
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
    EXPECT_EQ(bob.Logged("Workspace Is Dirty! (Cube)"), 2);
}

TEST_F(Persistence, AFailedSaveStaysDirtyAndLeavesTheStoredRoomAlone) {
    TestPeer& ann = Enter();
    Place(ann, {0, 0, 1});
    Leave(ann);
    const auto stored = Stored();

    TestPeer& bob = Enter();
    Place(bob, {2, 0, 1});
    access.http->fault = SimulatedHttp::Fault::ReplyLost;
    access.http->faultOnlyFor = "snapshot";
    bob.Use();
    WorkspaceRoom::Controller(bob)->Save();
    session.RunUntil([&] { return !WorkspaceRoom::Controller(bob)->IsSaving(); });
    bob.TakeErrors();
    EXPECT_TRUE(IsDirty(bob));
    EXPECT_TRUE(WorkspaceRoom::Controller(bob)->WorkspaceIsDirty());

    access.http->fault = SimulatedHttp::Fault::None;
    Leave(bob);
    EXPECT_THAT(Stored(), SizeIs(2));
    EXPECT_THAT(stored, SizeIs(1));
}

TEST_F(Persistence, AnUnloadedRoomIsNeverSavedOverTheStoredOne) {
    TestPeer& ann = Enter();
    Place(ann, {0, 0, 1});
    Leave(ann);

    access.http->fault = SimulatedHttp::Fault::Refused;
    TestPeer& bob = Enter();
    session.Step(10);
    bob.TakeErrors();
    bob.Use();
    EXPECT_FALSE(WorkspaceSyncer::Find()->isRestored.Get());
    WorkspaceRoom::Controller(bob)->Save();
    EXPECT_FALSE(WorkspaceRoom::Controller(bob)->IsSaving());

    access.http->fault = SimulatedHttp::Fault::None;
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
    const int posts = access.http->CountRequests("snapshot");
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
    access.http->latency = 0.5;
    ann.Use();
    WorkspaceRoom::Controller(ann)->Save();
    session.Step(3);
    ann.Use();
    cube->Owner().SetPosition({0, 1, 1});
    session.RunUntil([&] { return !WorkspaceRoom::Controller(ann)->IsSaving(); });
    session.Step(10);
    EXPECT_TRUE(IsDirty(ann));
    EXPECT_NEAR(Stored().at(0).position.y, 0, 1e-6);
}

TEST_F(Persistence, ASnapshotWithAnIdTwiceRestoresOneObjectAndKeepsUnknownRecords) {
    WorkspaceObjectProperties cube{.name = "Cube", .id = 7, .type = WorkspaceObjectType::BuiltIn};
    WorkspaceObjectProperties unknown{.name = "../../secret", .id = 8, .type = WorkspaceObjectType::BuiltIn};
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
    EXPECT_THAT(Stored(), SizeIs(3));
}

}  // namespace
}  // namespace Orvane
