/*
 * Runs media walls in sessions of one or two peers and checks paging, placement, visibility by
 * distance, picture errors and video. A room holds a placeholder with its list of pages; once the
 * room-loaded event has been raised, a MediaWallController stands in its place, and the tests act
 * on that. Page turns travel between peers, while showing the pages depends on the local player's
 * distance. The last test needs no wall and checks how a share link is rewritten.
 */
#include "common/RoomEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/image/Image.h"
#include "engine/video/Register.h"
#include "presence/Register.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "sdk/Register.h"
#include "shell/widgets/Followers.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"
#include "workspace/wall/MediaWall.h"
#include "workspace/wall/RegisterWall.h"

namespace Quendral::Orvane {
namespace {

using testing::ElementsAre;

/// Users in a room with one wall placeholder, 3 x 2 m, and a camera for their eyes.
class MediaWalls : public testing::Test {
protected:
    // Provides the files that the tests name: a valid picture 8 pixels wide, a text under a
    // picture's name that cannot be decoded, and the player template. The session is a member and
    // so already built when this body runs.
    MediaWalls() {
        session.AddFile("pictures/sky.png", EncodePng(Image(8, 4, Pixel{40, 120, 220, 255})));
        session.AddFile("pictures/broken.png", "not a picture");
        session.AddFile("player.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {}, "OrvaneAvatarSync": {} })");
    }

    static std::string Room(std::string_view pages) {
        return fmt::format(R"(
            {{ "name": "Eyes", "tag": "MainCamera", "position": [0, 1.6, -3], "Camera": {{}} }},
            {{ "name": "Spawner", "MediaWallSpawner": {{ "mediaWallPrefab": "workspace/wall/media-wall" }} }},
            {{ "name": "Wall spot", "position": [0, 1.5, 3], "rotation": [0, 30, 0], "scale": [3, 2, 1],
              "OrvaneNetworkIdentity": {{ "netId": 77 }}, "MediaWall": {{ "mediaContent": [{}] }} }})",
                           pages);
    }

    // Joins a peer and raises the room-loaded event by hand. A peer who joins later does so
    // without raising it and still finds a wall.
    TestPeer& First(std::string_view pages) {
        TestPeer& peer = session.Join(Room(pages));
        ::Orvane::RoomEvents::OnNewRoomLoaded().Raise();
        session.Run(0.5);
        return peer;
    }

    static Ref<MediaWallController> WallOf(TestPeer& peer) { return peer.Find<MediaWallController>(); }

    /// The peer's own player, `distance` metres in front of the wall.
    static Ref<SceneObject> StandBeforeTheWall(TestPeer& peer, float distance) {
        const auto player = peer.Spawn<::Orvane::OrvaneAvatarSync>("player.jsonc", {.inputAuthority = peer.Id()});
        peer.Use();
        player->Owner().SetPosition(WallOf(peer)->Owner().Position() - Vec3::forward * distance);
        return &player->Owner();
    }

    // Gives one flag per page, in list order. ActiveSelf reads a page's own switch, so the result
    // is the same when the holder above it is hidden.
    static std::vector<bool> Shown(TestPeer& peer) {
        std::vector<bool> shown;
        for (const Ref<SceneObject>& page : WallOf(peer)->contentPages) shown.push_back(page->ActiveSelf());
        return shown;
    }

    TestSession session{[](Registry& registry) {
        support::RegisterUpToInteraction(registry);
        RegisterSdk(registry);
        RegisterVideo(registry);
        ::Orvane::RegisterPresence(registry);
        RegisterWall(registry);
        registry.Add<Orvane::TurnImage>();
    }};
};

// The same picture three times: the pages are told apart by their place in the list and not by
// what they show.
constexpr const char* threeImages = R"({ "fileURL": "pictures/sky.png", "type": "IMAGE" },
    { "fileURL": "pictures/sky.png", "type": "IMAGE" }, { "fileURL": "pictures/sky.png", "type": "IMAGE" })";

TEST_F(MediaWalls, EverybodySeesThePageThatAnyoneTurnedToGoingRoundAtBothEnds) {
    TestPeer& ann = First(threeImages);
    TestPeer& bob = session.Join(Room(threeImages));
    session.Run(1);
    WallOf(bob)->NextPage();
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_THAT(Shown(*peer), ElementsAre(false, true, false));

    // Ann goes back from page 1 to 0 and then round to 2; bob's step forward from 2 ends at 0.
    WallOf(ann)->PreviousPage();
    session.Run(1);
    WallOf(ann)->PreviousPage();
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_THAT(Shown(*peer), ElementsAre(false, false, true));
    WallOf(bob)->NextPage();
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) EXPECT_THAT(Shown(*peer), ElementsAre(true, false, false));
}

TEST_F(MediaWalls, AWallTakesThePlaceOfItsPlaceholder) {
    TestPeer& ann = First(R"({ "fileURL": "pictures/sky.png", "type": "IMAGE" })");
    const Ref<MediaWallController> wall = WallOf(ann);
    EXPECT_THAT(wall->Owner().Position(), IsNear(Vec3{0, 1.5f, 3}, 1e-4f));
    // The placeholder's scale of 3 x 2 m becomes a frame of 300 x 200, which is 100 units to the
    // metre.
    EXPECT_EQ(wall->frame->width, 300);
    EXPECT_EQ(wall->frame->height, 200);
    EXPECT_FALSE(FindByName("Wall spot")) << "the placeholder is put away";
    EXPECT_FALSE(wall->pointListHolder->ActiveSelf()) << "one page needs no dots";
    EXPECT_FALSE(wall->nextButton->Owner().ActiveSelf());
}

TEST_F(MediaWalls, PagesShowOnlyNearTheLocalPlayer) {
    TestPeer& ann = First(threeImages);
    const Vec3 wall = WallOf(ann)->Owner().Position();
    const bool shownBefore = WallOf(ann)->pageHolder->ActiveSelf();
    for (const float eyes : {0.f, 8.f}) {
        ann.Use();
        FindByName("Eyes")->SetPosition(wall - Vec3::forward * eyes);
        session.Step(2);
        EXPECT_EQ(WallOf(ann)->pageHolder->ActiveSelf(), shownBefore) << "without a local player nothing changes";
    }

    const Ref<SceneObject> player = StandBeforeTheWall(ann, 8);
    session.Run(1);
    // The order of the cases matters, since the limit for showing lies nearer than the one for
    // hiding. At 6.55 m the pages stay hidden when the player comes from 8 m but stay shown when
    // he comes from 6.4 m; 6.65 m hides them again.
    for (const auto [distance, shown] :
         {std::pair{8.f, false}, {6.55f, false}, {6.4f, true}, {6.55f, true}, {6.65f, false}}) {
        ann.Use();
        player->SetPosition(wall - Vec3::forward * distance);
        // The eyes are put at the wall in each case, so a check that measured from the camera
        // would show the pages at 8 m too.
        FindByName("Eyes")->SetPosition(wall);
        session.Step(2);
        EXPECT_EQ(WallOf(ann)->pageHolder->ActiveSelf(), shown) << distance;
    }
}

TEST_F(MediaWalls, ABrokenPictureSpoilsOnlyItsOwnPage) {
    TestPeer& ann = First(R"({ "fileURL": "pictures/broken.png", "type": "IMAGE" },
                             { "fileURL": "pictures/sky.png", "type": "IMAGE" })");
    StandBeforeTheWall(ann, 2);
    session.Run(0.5);
    WallOf(ann)->NextPage();
    session.Run(0.5);
    EXPECT_THAT(ann.TakeErrors(), ElementsAre(testing::StartsWith("Error downloading imave")));
    const auto pages = WallOf(ann)->contentPages;
    // After the turn this page is no longer the current one and is inactive, so the search has to
    // include inactive objects.
    const Ref<ImageController> broken = pages[0]->GetComponentInChildren<ImageController>(Inactive::Include);
    const Ref<ImageController> sky = pages[1]->GetComponentInChildren<ImageController>(Inactive::Include);
    EXPECT_FALSE(broken->ownImage->Enabled());
    EXPECT_EQ(broken->loadingCircle->sprite, broken->errorSprite);
    // Time passes before the rotation is read, so a circle that was still turning would have left
    // the upright position.
    session.Run(0.3);
    EXPECT_TRUE(broken->loadingCircle->Owner().LocalRotation() == Quat::identity) << "the error stands still, upright";
    ASSERT_TRUE(sky->ownImage->sprite.texture);
    // 8 is the width of sky.png, so the second page got its picture although the first one failed.
    EXPECT_EQ(sky->ownImage->sprite.texture->Width(), 8);
    EXPECT_FALSE(sky->loadingCircle->Owner().ActiveSelf());
}

TEST_F(MediaWalls, AVideoPagePlaysTheClipOnALoop) {
    TestPeer& ann = First(R"({ "fileURL": "workspace/wall/welcome.mp4", "type": "VIDEO" })");
    StandBeforeTheWall(ann, 2);
    session.Run(1);
    const Ref<VideoPlayer> player = ann.Find<VideoPlayer>();
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->texture->Width(), 640);
    EXPECT_EQ(ann.Find<VideoController>()->videoScreen->sprite.texture, player->texture);
    // Together with the first second about 5.5 s have run, so a four-second clip is some 1.5 s
    // into its second round.
    session.Run(4.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->Time(), 2) << "it started again after four seconds";

    // The wall's mute switch shows what a press would undo.
    const auto& muted = *FindByName("Muted")->GetComponent<ui::Icon>();
    const auto& sounding = *FindByName("Sounding")->GetComponent<ui::Icon>();
    EXPECT_TRUE(sounding.Enabled() && !muted.Enabled());
    WallOf(ann)->muteToggle->SetIsOn(true);
    EXPECT_TRUE(muted.Enabled() && !sounding.Enabled());
}

TEST(MediaWallUtility, AShareLinkBecomesItsDirectDownload) {
    TestEngine engine;
    // The id between /d/ and the next slash, 1AbC_d-9, moves into the id parameter. An address on
    // another host stays as it is, even with /file/ in its path.
    for (const auto [url, expected] : {std::pair{"https://drive.google.com/file/d/1AbC_d-9/view?usp=sharing",
                                                 "https://drive.google.com/uc?export=download&id=1AbC_d-9"},
                                       {"https://media.example/file/x.png", "https://media.example/file/x.png"},
                                       {"", ""}})
        EXPECT_EQ(MediaWallUtility::ConvertURLToDirectDownloadLink(url), expected) << url;
}

}  // namespace
}  // namespace Quendral::Orvane
