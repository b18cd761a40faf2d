/*
 * Plays one or two simulated users through the meeting room and checks what reaches the other's
 * screen: avatars, names, movement, emotes, voice groups, bubbles and chat. Lookups such as
 * FindByName, FindAll, Camera::Main and the Instance calls answer for the user who was last made
 * current with Use, so tests switch users before they look. Many helpers of the user class switch
 * as well, even inside a wait condition. A typical journey picks an avatar in the start room,
 * enters, waits for the models, acts as one user, lets time pass and reads the result as the
 * other.
 */
#include "engine/anim/Animator.h"
#include "engine/core/storage/Preferences.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/voice/Recorder.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/network/gaze/Gaze.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/players/OrvanePlayer.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/menu/PlayerMenu.h"
#include "shell/modes/GamemodeManager.h"
#include "social/chat/ChatController.h"
#include "social/emotes/Emotes.h"
#include "social/players/SessionPlayerList.h"
#include "social/voice/ZoneUser.h"
#include "support/app/TestUser.h"

namespace Orvane {
namespace {

using namespace support;
using testing::IsEmpty;

// Avatar identifiers as LocalPlayer takes them. A loaded model's name ends with its id, which is
// how a test tells which of these has arrived.
constexpr std::string_view amara = "5f3a9c01d7e24b6a8c10a001", jonas = "5f3a9c01d7e24b6a8c10a002",
                           mei = "5f3a9c01d7e24b6a8c10a003";

/// A user of the whole application who meets others in the meeting room.
class Attendee : public TestUser {
public:
    explicit Attendee(std::string name, Options options = {}) : TestUser(std::move(options)) {
        // The name can be set only once the application is up, so the constructor holds until the
        // start room is both the current state and present as a scene.
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Use();
        LocalPlayer::Instance()->SetLocalPlayerName(std::move(name));
    }

    void Enter() {
        Use();
        RoomController::instance()->EnterRoom("meeting-room", "meeting-room", LoadMode::OnlinePlatform, true);
        // Leaving the start room and finishing the load are both required before returning. The
        // other user's avatar may still be missing then, which is why tests wait for OthersModel
        // separately.
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    }

    // Tests the condition before the first wait, so one that already holds costs no time, then
    // retries every 0.1 seconds. Running out of time throws instead of recording a failure,
    // because the lines after a wait rely on its result. A condition may switch the current user,
    // so call Use again afterwards.
    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        for (double waited = 0; !condition(); waited += 0.1) {
            if (waited > seconds) throw Error("Waited in vain; the log ends with: {}", log.back().text);
            Wait(0.1);
        }
    }

    /// What a desktop user sees without a headset is no failure.
    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        // Matches the start of the message only, so any other error still reaches the caller.
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }

    /// The live one of the two rigs.
    SceneObject& Rig() {
        // Makes this user current as a side effect, and expects one of the two rigs to exist.
        Use();
        const Ref<SceneObject> desktop = FindByName("Player/Desktop");
        return desktop ? *desktop : *FindByName("Player/VR");
    }

    /// Stands `metres` in front of the other user, facing them.
    void StepInFrontOf(Attendee& other, float metres) {
        // The other's pose is copied first, because the later call to Rig makes this user current
        // again. With the other at the origin and unrotated, 3.2 metres gives the spot (0, 0,
        // 3.2), turned half round to look back. A negative distance ends behind the other, with
        // the back towards them.
        const Pose there = other.Rig().WorldPose();
        const Vec3 spot = there.position + there.rotation * Vec3{0, 0, metres};
        Rig().SetWorldPose({spot, there.rotation * Quat::AngleAxis(180, Vec3{0, 1, 0})});
    }

    /// The other user's player object as this user has it.
    Ref<OrvaneAvatarSync> Other() {
        // Gives null until the other player has spawned here. The first match is enough because at
        // most two users meet in these tests.
        Use();
        for (const Ref<OrvaneAvatarSync>& player : FindAll<OrvaneAvatarSync>())
            if (player->IsSpawned() && !player->isLocalPlayer()) return player;
        return nullptr;
    }

    /// The models below the other user's player object.
    int OthersModels() {
        // Walks the whole tree and counts by name instead of asking the avatar manager, so an old
        // model left beside the current one is counted too. Needs the other player to be present
        // already.
        const std::function<int(const SceneObject&)> count = [&](const SceneObject& object) {
            int models = object.Name().starts_with("CustomAvatar_") ? 1 : 0;
            for (const Ref<SceneObject>& child : object.Children()) models += count(*child);
            return models;
        };
        return count(Other()->Owner());
    }

    // A missing player, manager or avatar all come back as null, so this can be polled while the
    // other is still joining.
    Ref<SceneObject> OthersModel() {
        const Ref<OrvaneAvatarSync> other = Other();
        if (!other) return nullptr;
        const Ref<AvatarManager> manager = other->GetComponentInChildren<AvatarManager>(Inactive::Include);
        return manager ? manager->currentLoadedAvatar : nullptr;
    }
};

float Distance(const SceneObject& a, const SceneObject& b) {
    return (a.Position() - b.Position()).Length();
}

TEST(Meeting, TwoUsersSeeEachOthersAvatarAndName) {
    Attendee ann("Ann");
    // Bob takes Ann's stage so that the two of them meet. Ann must therefore be built first.
    Attendee bob("Bob", {.stage = ann.options.stage});
    ann.Use();
    // Both avatars are chosen before anyone enters, so the wait below covers the models picked
    // here and no later change.
    LocalPlayer::Instance()->SetLocalAvatarIdentifier(std::string(amara));
    bob.Use();
    LocalPlayer::Instance()->SetLocalAvatarIdentifier(std::string(jonas));
    ann.Enter();
    bob.Enter();
    // The condition ends by asking Bob, which leaves him current. That is why Ann is selected
    // again before her view is read.
    ann.WaitFor([&] { return bool(ann.OthersModel()) && bool(bob.OthersModel()); });
    ann.Use();
    // The player name carries the guest suffix, while the label over the head shows the bare name.
    EXPECT_EQ(ann.Other()->GetPlayerName(), "Bob (Gast)");
    EXPECT_EQ(ann.Other()->playerNameText->GetText(), "Bob");
    bob.Use();
    EXPECT_EQ(bob.Other()->playerNameText->GetText(), "Ann");
    // Ann moves but Bob does the waiting, since it is his copy of her that has to catch up before
    // the hands are measured.
    ann.StepInFrontOf(bob, 3.2f);
    bob.Wait(1.5);
    bob.Use();
    // Compares the hand bones of the model with the player object's children of the same name. A
    // gap of 0.1 or more means the arms do not reach their targets.
    const auto bones = bob.OthersModel()->GetComponent<AvatarRigReferences>();
    for (const auto& [part, bone] :
         {std::pair{"Left hand", bones->GetLeftHand()}, {"Right hand", bones->GetRightHand()}})
        EXPECT_LT(Distance(*bone, *bob.Other()->Owner().FindChild(part)), 0.1f) << "a desktop user's " << part;
    for (Attendee* user : {&ann, &bob})
        if (user->Sees("Let's go")) user->Click("Let's go");  // The welcome would hide the other.
    bob.Screenshot("meeting-bob-sees-ann");
    ann.Screenshot("meeting-ann-sees-bob");
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), IsEmpty());
}

/// Whether a panel stands at eye height, straight ahead of the camera.
void ExpectInFrontOfTheEyes(const SceneObject& panel) {
    // Splits the way to the panel into a part along the view and a rest across it. A panel 1.5
    // ahead, 0.2 to the side and 0.1 up passes with a level camera: 1.5 is over 0.8 and the rest
    // is about 0.22. At 0.3 to the side the rest is about 0.32 and it fails. The caller must have
    // made the right user current.
    const SceneObject& eye = Camera::Main()->Owner();
    const Vec3 toPanel = panel.Position() - eye.Position();
    EXPECT_NEAR(toPanel.y, 0, 0.3f) << panel.Name() << " at eye height";
    EXPECT_GT(Dot(toPanel, eye.Forward()), 0.8f) << panel.Name() << " ahead";
    EXPECT_LT(ProjectOnPlane(toPanel, eye.Forward()).Length(), 0.3f) << panel.Name() << " straight ahead";
}

TEST(Meeting, TheWelcomeAndTheSettingsOpenInFrontOfTheUser) {
    Attendee ann("Ann");
    ann.Enter();
    ann.Wait(0.5);
    ann.Use();
    const Ref<SceneObject> help = FindByName("Help desktop");
    // Stops the test here if the help is missing, since the next line dereferences it.
    ASSERT_TRUE(help) << "the help opens for a newcomer";
    ExpectInFrontOfTheEyes(*help);
    ann.Screenshot("meeting-welcome");
    // The welcome is dismissed before the menu is opened, so the second check is about the
    // settings panel alone.
    ann.Click("Let's go");
    ann.Press(Key::Escape);
    ann.Click("Settings");
    ann.Wait(0.5);
    ann.Use();
    ExpectInFrontOfTheEyes(*FindByName("Settings"));
    ann.Screenshot("meeting-settings");
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Meeting, AHeadsetUsersHeadAndHandsFollowTheControllersOnTheOtherPeer) {
    Attendee ann("Ann");
    Attendee bob("Bob", {.vr = true, .stage = ann.options.stage});
    // Two complete visits with the same two users, one for each body height. The end of the loop
    // has to bring both back to the start room, because Enter waits for them to leave it.
    for (const float height : {1.5f, 2.0f}) {
        bob.Use();
        // The height and avatar are set before Bob enters, so his player in the room starts out
        // with them.
        Preferences::SetFloat(LocalPlayer::PPREF_USER_BODY_HEIGHT, height);
        LocalPlayer::Instance()->SetLocalAvatarIdentifier(std::string(jonas));
        ann.Enter();
        bob.Enter();
        ann.WaitFor([&] { return bool(ann.OthersModel()); });
        ann.Use();
        EXPECT_TRUE(ann.Other()->UsesVR());

        const Vec3 feet = bob.Rig().Position();
        // Targets are built from the rig's own axes, so they hold wherever Bob arrives and
        // whichever way he faces. At height 1.5 the head is 1.4 above the feet, the left hand 1.15
        // and the right hand 0.8. At 2.0 they are 1.9, 1.65 and 1.3.
        const Vec3 forward = bob.Rig().Rotation() * Vec3{0, 0, 1}, right = bob.Rig().Rotation() * Vec3{1, 0, 0};
        const Vec3 head = feet + Vec3{0, height - 0.1f, 0};
        bob.MoveHead(head);
        bob.MoveHand(HandSide::Left, head + forward * 0.35f - right * 0.25f + Vec3{0, -0.25f, 0});
        bob.MoveHand(HandSide::Right, head + forward * 0.2f + right * 0.3f + Vec3{0, -0.6f, 0});
        bob.Wait(1);
        for (const char* part : {"Head", "Left hand", "Right hand"}) {
            // Reads the part in Bob's rig first and then Ann's copy of it, switching users in
            // between. The position is kept by value, so it survives the switch.
            bob.Use();
            const Vec3 there = FindByName(std::string("Player/VR/") + part)->Position();
            ann.Use();
            EXPECT_LT((ann.Other()->Owner().FindChild(part)->Position() - there).Length(), 0.05f) << part;
        }
        ann.Use();
        const auto bones = ann.OthersModel()->GetComponent<AvatarRigReferences>();
        // The limits are wider here than above, because these lines measure how well the avatar's
        // bones follow the tracked parts, not how well the parts travel from Bob to Ann.
        EXPECT_LT(Distance(*bones->GetRightHand(), *ann.Other()->Owner().FindChild("Right hand")), 0.15f);
        EXPECT_LT(Distance(*bones->GetHead(), *ann.Other()->Owner().FindChild("Head")), 0.2f);
        EXPECT_NEAR(bones->GetLeftToe()->Position().y, feet.y, 0.1f) << "feet on the floor";

        if (ann.Sees("Let's go")) ann.Click("Let's go");  // The welcome would hide him.
        ann.StepInFrontOf(bob, 2.6f);
        ann.Wait(1);
        // Closing the hand on the controller closes the fingers of the avatar, which stands in for the hidden hand.
        ann.Use();
        const Ref<SceneObject> finger = ann.OthersModel()->FindDescendant("RightHandMiddle2");
        // The open pose has to be read before the grip is held, as the curl is measured against
        // it.
        const Quat open = finger->LocalRotation();
        bob.Hold(HandSide::Right, DeviceButton::Grip);
        bob.Wait(0.5);
        ann.Use();
        EXPECT_GT(Angle(open, finger->LocalRotation()), 30) << "the fingers curl";
        ann.Screenshot(fmt::format("meeting-headset-user-{}cm", int(height * 100)));
        // Lets go of the grip so that the next visit again finds an open hand to start from.
        bob.Release(HandSide::Right, DeviceButton::Grip);
        EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
        EXPECT_THAT(bob.UnexpectedErrors(), IsEmpty());
        bob.Use();
        RoomController::instance()->GotoStartroom(false);
        ann.Use();
        RoomController::instance()->GotoStartroom(false);
        // Both must have arrived before the next height is tried, otherwise Enter could find a
        // user who has not yet left the meeting room.
        ann.WaitFor([] { return RoomController::InStartroom(); });
        bob.WaitFor([] { return RoomController::InStartroom(); });
    }
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

/// Ann and Bob, both in the meeting room, Ann wearing Amara.
class InTheMeetingRoom : public testing::Test {
protected:
    InTheMeetingRoom() {
        ann.Use();
        LocalPlayer::Instance()->SetLocalAvatarIdentifier(std::string(amara));
        ann.Enter();
        bob.Enter();
        // Waits only until Bob has Ann's model. A test that needs Bob's model on Ann's side has to
        // wait for it itself.
        ann.WaitFor([&] { return bool(bob.OthersModel()); });
    }
    ~InTheMeetingRoom() override {
        // Runs after each test of this fixture while both users still exist. A test that provokes
        // errors on purpose must take them from both users before it ends.
        EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
        EXPECT_THAT(bob.UnexpectedErrors(), IsEmpty());
    }

    // Returns without waiting for the load and leaves the given user current. Callers wait on the
    // watching user's side.
    static void ChangeAvatar(Attendee& user, std::string_view id) {
        user.Use();
        LocalPlayer::Instance()->SetLocalAvatarIdentifier(std::string(id));
    }

    // The order matters: Bob's initialiser reads Ann's options, so she must be declared before
    // him.
    Attendee ann{"Ann"};
    Attendee bob{"Bob", {.stage = ann.options.stage}};
};

TEST_F(InTheMeetingRoom, AnnsEmoteRisesOverHerHeadOnBothScreens) {
    for (Attendee* user : {&ann, &bob})
        if (user->Sees("Let's go")) user->Click("Let's go");
    ann.StepInFrontOf(bob, 2.5f);
    ann.Press(Key::Escape);
    ann.Click("Emoji");
    ann.Click("Great");
    bob.Wait(0.6);
    // Counted on each screen separately, so a missing emote and a doubled one both fail.
    for (Attendee* user : {&ann, &bob}) {
        user->Use();
        EXPECT_THAT(FindAll<Emote::EmoteBehaviour>(), testing::SizeIs(1)) << "one emote on each screen";
    }
    bob.Use();
    // Measured in Bob's copy of the room, where the plate must rise over the head of the model he
    // sees.
    const Ref<SceneObject> head = bob.OthersModel()->FindDescendant("Head");
    const SceneObject& plate = *FindFirst<Emote::EmoteBehaviour>()->Owner().FindDescendant("Plate");
    EXPECT_GT(plate.Position().y, head->Position().y) << "above Ann's head";
    EXPECT_LT(plate.WorldScale().x * 112, 0.5f) << "a plate of a hand's breadth, not one that fills the room";
    bob.Screenshot("meeting-emote");
    ann.Press(Key::Escape);
}

TEST_F(InTheMeetingRoom, TwoQuickAvatarChangesLeaveExactlyOneModelWithItsLabel) {
    ChangeAvatar(ann, jonas);
    // So short a gap that the second change can overtake the load of the first.
    ann.Wait(0.05);
    ChangeAvatar(ann, mei);
    bob.WaitFor([&] { return bob.OthersModel() && bob.OthersModel()->Name().ends_with(mei); });
    // The extra two seconds give a late first model time to turn up, so that the count would
    // notice it beside the right one.
    bob.Wait(2);
    EXPECT_EQ(bob.OthersModels(), 1);
    bob.Use();
    const auto label = bob.Other()->playerNameText;
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->Owner().ActiveInHierarchy());
    EXPECT_EQ(label->GetText(), "Ann");
}

TEST_F(InTheMeetingRoom, AnUnknownAvatarLeavesAPlayerWhoStillWalksAndIsNamed) {
    // Has the usual length and characters, so what fails is the load and not the form of the id.
    ChangeAvatar(ann, "5f3a9c01d7e24b6a8c10ffff");
    ann.Wait(2);
    bob.Use();
    EXPECT_EQ(bob.OthersModels(), 0);
    ASSERT_TRUE(bob.Other());
    // The label belongs to the player object, so the name has to survive without a model.
    EXPECT_EQ(bob.Other()->playerNameText->GetText(), "Ann");
    // Every peer logs the failed load.
    EXPECT_THAT(bob.UnexpectedErrors(), testing::ElementsAre(testing::StartsWith("Failed to load Avatar")));
    // Drops Ann's own report of the failed load, which would otherwise fail the fixture's closing
    // check.
    ann.TakeErrors();

    // Uses the head of the player object, since there is no model whose bones could be followed.
    const Vec3 before = bob.Other()->Owner().FindChild("Head")->Position();
    ann.Hold(Key::W);
    ann.Wait(1);
    ann.Release(Key::W);
    bob.Wait(0.5);
    EXPECT_GT((bob.Other()->Owner().FindChild("Head")->Position() - before).Length(), 1) << "Bob sees her walk";
    // A known avatar must still load after the failed one, so the failure leaves nothing stuck.
    ChangeAvatar(ann, amara);
    bob.WaitFor([&] { return bool(bob.OthersModel()); });
}

TEST_F(InTheMeetingRoom, TheMenuCoversAnAvatarAndItsNameThatStandBetween) {
    bob.Use();
    // The help is closed first so that it cannot cover the middle of the picture. Inactive objects
    // are included because either panel may be switched off at this moment.
    FindFirst<FirstTimeUserHelpUI>(Inactive::Include)->Close();
    FindFirst<PlayerMenu>(Inactive::Include)->Open();
    // Takes every fourth pixel of a field 400 wide and 240 high around the centre, which makes 100
    // by 60, or 6000 samples.
    const auto middle = [&](const std::string& name) {
        const Image picture = bob.Screenshot(name);
        std::vector<Pixel> pixels;
        for (int y = picture.height / 2 - 120; y < picture.height / 2 + 120; y += 4)
            for (int x = picture.width / 2 - 200; x < picture.width / 2 + 200; x += 4)
                pixels.push_back(picture.At(x, y));
        return pixels;
    };
    ann.StepInFrontOf(bob, 0.7f);
    bob.Wait(1);
    const auto covered = middle("meeting-menu-over-ann");
    // Puts Ann two metres behind Bob, out of his view, for the comparison picture. The samples
    // must match exactly, so a single differing one counts as Ann showing through.
    ann.StepInFrontOf(bob, -2);
    bob.Wait(1);
    EXPECT_TRUE(covered == middle("meeting-menu-alone")) << "nothing of Ann shows through the menu";
}

TEST_F(InTheMeetingRoom, AnnsWalkCrouchAndJumpReachBob) {
    bob.Use();
    // This is Bob's copy of Ann's controller, so the flags read below have crossed the network.
    // Inactive objects are searched too.
    const auto seen = bob.Other()->GetComponentInChildren<AvatarDesktopAnimationController>(Inactive::Include);
    ASSERT_TRUE(seen && seen->animator);
    const auto shows = [&](const char* parameter) {
        bob.Use();
        return seen->animator->GetBool(parameter);
    };
    ann.Hold(Key::W);
    ann.Wait(0.5);
    // Ann's wait lets her move, and Bob's shorter one lets the change arrive.
    bob.Wait(0.2);
    EXPECT_TRUE(shows("IsWalking"));
    ann.Release(Key::W);
    ann.Press(Key::X);
    ann.Wait(0.5);
    bob.Wait(0.2);
    EXPECT_TRUE(shows("IsCrouching"));
    // X is tapped, not held, so it takes a second tap to end the crouch before the jump.
    ann.Press(Key::X);
    ann.Wait(0.5);
    ann.Press(Key::Space);
    // The jump flag is short-lived, so it is polled for up to a second instead of being read after
    // a fixed wait.
    EXPECT_TRUE(bob.WaitUntil([&] { return shows("IsJumping"); }, 1));
    ann.Wait(1.5);
    bob.Wait(0.2);
    EXPECT_FALSE(shows("IsJumping")) << "landed";
}

TEST_F(InTheMeetingRoom, WhileAnnDrawsHerAvatarStandsIdleAndHerReachStaysPut) {
    bob.Use();
    const auto seen = bob.Other()->GetComponentInChildren<AvatarDesktopAnimationController>(Inactive::Include);
    ASSERT_TRUE(seen && seen->animator && seen->desktopIkTarget);
    // Taken in local space before the mode changes. A world position would shift with her steps
    // and could not be compared for equality.
    const Vec3 reach = seen->desktopIkTarget->LocalPosition();  // It walks along with her.
    ann.Use();
    GamemodeManager::Instance()->ChangeGamemode(GamemodeManager::Gamemode::Draw);
    ann.Hold(Key::W);
    ann.Wait(0.5);
    bob.Wait(0.2);
    ann.Release(Key::W);
    bob.Use();
    EXPECT_TRUE(seen->animator->GetBool("IsIdle"));
    EXPECT_FALSE(seen->animator->GetBool("IsWalking"));
    EXPECT_EQ(seen->desktopIkTarget->LocalPosition(), reach);
    ann.Use();
    GamemodeManager::Instance()->ChangeGamemode(GamemodeManager::Gamemode::Default);
}

TEST_F(InTheMeetingRoom, AnnsEyesTurnToBobWhenHeIsNear) {
    ann.StepInFrontOf(bob, 1.5f);
    ann.Use();
    // From 1.5 ahead, a step of 0.6 to her right puts Bob about 22 degrees off her front. Eyes
    // that stayed straight would score at most about 0.93, below the 0.95 asked for, so they
    // really have to turn.
    ann.Rig().SetPosition(ann.Rig().Position() + ann.Rig().Rotation() * Vec3{0.6f, 0, 0});  // Bob is to her left.
    bob.Wait(3);
    bob.Use();
    const auto gazer = bob.Other()->Owner().FindChild("Head")->GetComponent<XR::Gazer>();
    ASSERT_EQ(gazer->gazingTransforms.size(), 2u);
    const SceneObject& eye = *gazer->gazingTransforms[0];
    const Vec3 toBob = (Camera::Main()->Owner().Position() - eye.Position()).Normalized();
    EXPECT_GT(Dot(eye.Rotation() * Vec3{0, 0, 1}, toBob), 0.95f) << "looks at him";
}

TEST_F(InTheMeetingRoom, TheViewFromBehindStaysInsideTheRoom) {
    ann.Use();
    // Triggers are ignored so that an invisible volume is not taken for the wall.
    const auto wall = Physics::CastRay({{0, 1.6f, 0}, {1, 0, 0}}, 50, Physics::DefaultLayers(), Triggers::Ignore);
    ASSERT_TRUE(wall);
    // Her back a metre from the wall, looking into the room.
    ann.Rig().SetWorldPose({wall->point - Vec3{1, 1.6f, 0}, Quat::AngleAxis(-90, Vec3{0, 1, 0})});
    ann.Wait(0.5);
    ann.Scroll(-1);
    ann.Wait(0.5);
    ann.Scroll(-1);
    ann.Wait(1.5);
    ann.Use();
    EXPECT_LT(Camera::Main()->Owner().Position().x, wall->point.x - 0.1f) << "in front of the wall";
    EXPECT_GT(Camera::Main()->Owner().Position().x, wall->point.x - 1.2f) << "behind her";
}

TEST_F(InTheMeetingRoom, AnnSeesHerOwnAvatarFromBehindAndFliesAsAHead) {
    // Counts the enabled meshes of Ann's own model on her own screen. It makes her current, so
    // later global lookups are hers.
    const auto ownMeshesShown = [&] {
        ann.Use();
        const auto own = Common::OrvanePlayer::FindOnLocalPlayer<AvatarManager>();
        int shown = 0;
        for (const auto& mesh : own->currentLoadedAvatar->GetComponentsInChildren<SkinnedMeshRenderer>())
            shown += mesh->Enabled() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(ownMeshesShown(), 0) << "not in her own eyes";
    ann.Scroll(-1);
    ann.Wait(1);
    EXPECT_GT(ownMeshesShown(), 0) << "from behind";
    ann.Scroll(1);
    ann.Wait(1);
    EXPECT_EQ(ownMeshesShown(), 0);

    // Looks the controller up anew on each call and makes Bob current.
    const auto seen = [&] {
        bob.Use();
        return bob.Other()->GetComponentInChildren<AvatarDesktopAnimationController>(Inactive::Include);
    };
    ann.Press(Key::F);
    ann.Wait(1);
    bob.Wait(0.2);
    // Scaling the armature to zero hides the body, which leaves the separate head to be seen.
    EXPECT_EQ(seen()->armature->LocalScale(), Vec3::zero) << "a head";
    ann.Hold(Key::W);
    ann.Wait(1);
    ann.Release(Key::W);
    ann.Wait(0.5);
    ann.Use();
    // Kept by value before Bob waits, so that his copy and Ann's camera are both held against the
    // same spot.
    const Vec3 flown = Common::OrvanePlayer::FindOnLocalPlayer<AvatarDesktopAnimationController>()->head->Position();
    bob.Wait(0.3);
    EXPECT_LT((seen()->head->Position() - flown).Length(), 0.3f) << "Bob sees her head where she flew";
    ann.Use();
    const Vec3 eye = Camera::Main()->Owner().Position();
    EXPECT_LT((flown - eye).Length(), 0.1f) << "the head floats at her eyes";
    ann.Press(Key::F);
    // Leaves time to come down before the size and the height of the model are checked.
    ann.Wait(3);
    bob.Wait(0.2);
    EXPECT_EQ(seen()->armature->LocalScale(), Vec3::one) << "herself again after landing";
    ann.Use();
    const float floor = ann.Rig().Position().y;
    bob.Use();
    EXPECT_NEAR(bob.OthersModel()->Position().y, floor, 0.05f) << "on her feet again";
}

TEST_F(InTheMeetingRoom, BothWalkIntoTheTableBubbleAndItCountsThem) {
    for (Attendee* user : {&ann, &bob}) {
        // Sets the two one metre apart, at x = -0.9 and x = 0.1. Rig has already made the user
        // current.
        user->Rig().SetWorldPose({{user == &ann ? -0.9f : 0.1f, 1.05f, 0.2f}, Quat::identity});
        user->Wait(0.5);
    }
    ann.Wait(1.5);
    for (Attendee* user : {&ann, &bob}) {
        user->Use();
        const auto zoneUsers = FindAll<XR::Zone::ZoneUser>();
        ASSERT_THAT(zoneUsers, testing::SizeIs(2));
        for (const Ref<XR::Zone::ZoneUser>& zoneUser : zoneUsers) {
            ASSERT_TRUE(zoneUser->IsInZone());
            // Comparing pointers works here because both zone users come from the same user's
            // scene.
            EXPECT_EQ(zoneUser->currentZone.Get(), zoneUsers.front()->currentZone.Get()) << "one bubble";
        }
        EXPECT_TRUE(user->Sees("2 / 10"));
    }
}

TEST_F(InTheMeetingRoom, AnnsGlobalVoiceSwitchSendsHerVoiceToEveryone) {
    ann.Use();
    const Ref<engine::Recorder> recorder = FindFirst<engine::Recorder>();
    // Remembers the group in use before the switch, so the end of the test can check that it comes
    // back.
    const uint8_t zoneGroup = recorder->InterestGroup;
    // Searched afresh for each use, since the row has to exist in the opened menu first. Rows
    // without a player are skipped, and an empty reference means that none is hers.
    const auto ownRow = [] {
        for (const Ref<PlayerInfo>& row : FindAll<PlayerInfo>(Inactive::Include))
            if (row->orvaneAvatarSync && row->orvaneAvatarSync->isLocalPlayer()) return row;
        return Ref<PlayerInfo>();
    };
    ann.Press(Key::Escape);
    ann.Wait(0.3);
    ann.Use();
    ASSERT_TRUE(ownRow()) << "the player menu opens on the people in the room";
    ann.Click(ownRow()->globalVoiceChatToggle->Owner());
    ann.Wait(1.5);
    ann.Use();
    EXPECT_EQ(recorder->InterestGroup, 0) << "everybody's group";
    bob.Wait(0.5);
    EXPECT_TRUE(bob.Other()->GetPlayerIsInGlobalChat());

    ann.Use();
    // The same toggle switches back, which must restore the recorded group as well as the flag
    // that Bob sees.
    ann.Click(ownRow()->globalVoiceChatToggle->Owner());
    ann.Wait(0.5);
    ann.Use();
    EXPECT_EQ(recorder->InterestGroup, zoneGroup);
    bob.Wait(0.5);
    EXPECT_FALSE(bob.Other()->GetPlayerIsInGlobalChat());
}

TEST_F(InTheMeetingRoom, TwoWhoStayCloseOutsideTheBubblesGetOneOfTheirOwn) {
    for (Attendee* user : {&ann, &bob}) {
        // Again one metre apart, at x = 3.5 and x = 4.5, but here no bubble exists beforehand. The
        // three seconds below are the time they stay close.
        user->Rig().SetWorldPose({{user == &ann ? 3.5f : 4.5f, 1.05f, -2.8f}, Quat::identity});
        user->Wait(0.5);
    }
    ann.Wait(3);
    bob.Wait(0.5);
    std::vector<NetworkComponentId> zones;
    for (Attendee* user : {&ann, &bob}) {
        user->Use();
        for (const Ref<XR::Zone::ZoneUser>& zoneUser : FindAll<XR::Zone::ZoneUser>()) {
            ASSERT_TRUE(zoneUser->IsInZone());
            // Network ids are collected because the zones come from two users' scenes, where the
            // same bubble is a different object in each.
            zones.push_back(zoneUser->currentZone->NetId());
        }
    }
    EXPECT_THAT(zones, testing::Each(zones.front()));
}

TEST_F(InTheMeetingRoom, ReturnOpensTheChatInTheCornerAndTheOthersReadTheLine) {
    ann.Use();
    FindFirst<FirstTimeUserHelpUI>(Inactive::Include)->Close();
    ann.Wait(0.5);
    // Samples the lower left, from x = 40 up to 400 and from mid-height down to 100 rows above the
    // bottom edge. At a height of 1080 that is 90 columns by 110 rows.
    const auto corner = [&](const std::string& name) {
        const Image picture = ann.Screenshot(name);
        std::vector<Pixel> pixels;
        for (int y = picture.height / 2; y < picture.height - 100; y += 4)
            for (int x = 40; x < 400; x += 4) pixels.push_back(picture.At(x, y));
        return pixels;
    };
    // Taken with the help already closed, so its disappearance cannot pass for the chat window
    // opening.
    const auto closed = corner("meeting-chat-closed");
    ann.Press(Key::Return);
    ann.Wait(0.5);
    EXPECT_FALSE(closed == corner("meeting-chat-open")) << "the chat window shows in the lower left";
    ann.Type("Hallo");
    ann.Press(Key::Return);
    bob.Wait(1);
    bob.Use();
    const Ref<SceneObject> lines =
        FindFirst<ChatController>(Inactive::Include)->Owner().FindChild("Desktop chat/Window/History/Content/Lines");
    ASSERT_TRUE(lines);
    // The time is checked by its shape only, so the clock does not matter. Earlier text is allowed
    // in front, but Ann's line must be the last.
    EXPECT_THAT(lines->GetComponent<ui::Text>()->GetText(),
                testing::MatchesRegex(".*Ann \\(Gast\\), [0-9]{2}:[0-9]{2}: Hallo$"));
}

}  // namespace
}  // namespace Orvane
