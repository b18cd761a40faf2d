#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "presence/avatars/AvatarRig.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/OrvanePlayer.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {
namespace {

using namespace support;
using testing::IsEmpty;

/// Someone new who reads only what the screens say.
class Beginner : public Visitor {
public:
    explicit Beginner(Options options = {}) : Visitor(std::move(options)) {
        WaitForText("Continue as a guest", 20);
        Wait(2);  // The welcome fades in.
    }
};

// The menu's X closes it; Escape brings it back and closes it again. The settings panel in front of it goes first.
TEST(Newcomer, EscapeOpensAndClosesTheStartRoomsMenu) {
    Beginner ann;
    EnterAsGuest(ann, "Ann");
    ann.WaitForText("Invite code");
    ann.Click("Help");
    ann.WaitForText("Right mouse button");
    ann.Press(Key::Escape);
    ann.Wait(0.5);
    EXPECT_FALSE(ann.Sees("Right mouse button"));
    EXPECT_TRUE(ann.Sees("Invite code")) << "the menu behind it stays";
    ann.Click("close");
    ann.WaitUntilGone("Invite code");
    ann.Press(Key::Escape);
    ann.Wait(0.5);
    EXPECT_TRUE(ann.Sees("Invite code")) << "Escape opens the menu";
    ann.Press(Key::Escape);
    ann.Wait(0.5);
    EXPECT_FALSE(ann.Sees("Invite code")) << "and closes it";
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

// The start room's menu leads to help and to the whole settings panel, whose log page shows what came before.
TEST(Newcomer, FindsHelpAndTheSettingsFromTheStartRoom) {
    Beginner ann;
    EnterAsGuest(ann, "Ann");
    ann.WaitForText("Invite code");
    ann.Click("Help");
    ann.WaitForText("Right mouse button");
    ann.Screenshot("newcomer-help");
    ann.Click("arrow_back");
    ann.Click("Settings");
    ann.Click("More settings");
    ann.WaitForText("Sound");
    ann.Click("Debug");
    ann.Wait(0.3);
    EXPECT_TRUE(ann.Sees("Avatar ID changed")) << "the log page shows lines from before it was first opened";
    EXPECT_THAT(ann.CutOffTexts(), IsEmpty());
    ann.Screenshot("newcomer-debug");
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

// A guest of two long names reads them whole at the head of the menu.
TEST(Newcomer, AGuestOfTwoNamesSeesThemWhole) {
    Beginner bea;
    EnterAsGuest(bea, "Beatrix Bergmann");
    bea.WaitForText("Invite code");
    bea.Wait(1);
    EXPECT_THAT(bea.CutOffTexts(), IsEmpty());
    EXPECT_TRUE(bea.Sees("(Gast)"));
    bea.Screenshot("newcomer-guest-name");
    EXPECT_THAT(bea.UnexpectedErrors(), IsEmpty());
}

// With the German interface the playground's signs and labels are German, as the menus are.
TEST(Newcomer, AGermanGuestReadsThePlaygroundInGerman) {
    Beginner ann;
    ann.Use();
    Localization::Select(Language::German);
    ann.EnterSharedRoom("playground", "Ann");
    ann.GoTo("Stations/Grabbing");
    const auto shown = ann.VisibleTexts();
    for (const char* german : {"Greifen", "Kraft", "Jede Hand"}) EXPECT_THAT(shown, testing::Contains(german));
    EXPECT_THAT(ann.CutOffTexts(), IsEmpty());
    ann.Screenshot("newcomer-playground-german");
    for (const char* english : {"Grab", "Force", "Either hand"})
        EXPECT_THAT(shown, testing::Not(testing::Contains(english)));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

// From the click on, the panel names the room and its bar fills without going back, until the room is there.
TEST(Newcomer, SeesTheRoomLoadFromTheClickOn) {
    Beginner ann;
    EnterAsGuest(ann, "Ann");
    ann.Click("Rooms");
    ann.Click("Playground");
    ann.Click("Enter together");
    std::vector<float> filled;
    bool named = true;
    EXPECT_TRUE(ann.WaitUntil(
        [&] {
            const RoomController& rooms = *RoomController::instance();
            if (!rooms.loadingRoomUI->ActiveInHierarchy()) return Scenes::Find("playground") && !rooms.IsLoading();
            filled.push_back(rooms.loadingBar->fillAmount);
            named = named && ann.Sees("Playground");
            if (filled.size() == 1) ann.Screenshot("newcomer-loading");
            return false;
        },
        30));
    EXPECT_GT(filled.size(), 3u) << "the panel is shown while the room loads";
    EXPECT_TRUE(named) << "and names the room throughout";
    EXPECT_TRUE(std::ranges::is_sorted(filled));
    EXPECT_GE(filled.back(), 0.9f);
    ann.Use();
    EXPECT_TRUE(Scenes::Find("playground"));
    ann.Wait(3);
    if (ann.Sees("Let's go")) ann.Click("Let's go");
    ann.Press(Key::Escape);
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("Playground")) << "the menu names the room in the interface's language";
    EXPECT_FALSE(ann.Sees("Spielplatz"));
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

// In a furnished workspace of her own: edit mode says that nothing is placed yet, the menu names the workspace, a mug
// from the menu stands before her, edit mode lists it, and leaving goes without a fault.
TEST(Newcomer, PlacesAMugInHerWorkspaceAndFindsItInTheLists) {
    Beginner ann;
    SignUp(ann, "ann@example.org", "Ann Albers", "ann");
    ann.Click("Workspaces");
    ann.WaitForText("Nothing here yet");
    CreateWorkspace(ann, "Plan", "Studio");
    ann.WaitForText("Ann Albers (ann)");
    ann.Click("Plan");
    ann.Click("Enter together");
    ann.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    ann.Wait(3);
    if (ann.Sees("Let's go")) ann.Click("Let's go");
    ann.Press(Key::Y);
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("Nothing placed yet")) << "edit mode's lists say why they are empty";
    ann.Press(Key::Y);
    ann.Wait(0.5);

    ann.Press(Key::Escape);
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("Plan")) << "the menu names the workspace";
    EXPECT_FALSE(ann.Sees("Playground"));
    ann.Click("Objects");
    ann.Click("Mug");
    ann.Wait(1);
    ann.Use();
    const Ref<SceneObject> mug = FindByName("Mug");
    ASSERT_TRUE(mug) << "the mug is placed";
    const SceneObject& head = Camera::Main()->Owner();
    const float away = Distance(mug->Position().WithY(0), head.Position().WithY(0));
    EXPECT_GT(away, 0.5f);
    EXPECT_LT(away, 1.5f) << "a step ahead";
    EXPECT_GT(Dot(mug->Position() - head.Position(), head.Forward()), 0) << "in front of her";

    // Typing on a note goes to the note only.
    ann.Use();
    Quendral::Orvane::MediaController::Instance()->CreateWorkspaceObject(
        {.name = "StickyNote",
         .type = WorkspaceObjectType::StickyNote,
         .position = head.Position() + head.Forward().WithY(0).Normalized() * 0.6f,
         .rotation = Quat::Look(head.Forward().WithY(0).Normalized())},
        false);
    ann.Wait(1);
    ann.Use();
    const Ref<SceneObject> note = FindFirst<Quendral::Orvane::StickyNote>()->Owner();
    ann.PointAt(note->Position());
    ann.Wait(0.3);
    ann.Click("edit", "palette");
    ann.Wait(0.3);
    ann.Use();
    const Vec3 noteAt = note->Position(), standing = ann.rig().Position();
    ann.Type("wasd was");
    ann.Wait(0.5);
    ann.Use();
    EXPECT_THAT(ann.rig().Position(), IsNear(standing, 0.01)) << "the keys do not walk";
    EXPECT_THAT(note->Position(), IsNear(noteAt, 0.01)) << "nor move the note";
    EXPECT_EQ(note->GetComponentInChildren<ui::TextField>()->GetText(), "wasd was") << "they write on it";
    ann.Press(Key::Escape);
    ann.Wait(0.5);

    ann.Press(Key::Y);
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("In this room"));
    EXPECT_TRUE(ann.Sees("mug") || ann.Sees("Mug")) << "edit mode lists the mug";
    EXPECT_FALSE(ann.Sees("Nothing placed yet"));
    ann.Screenshot("newcomer-edit-mode");
    ann.Press(Key::Y);
    ann.Wait(0.5);

    ann.Use();
    RoomController::instance()->GotoStartroom(false);
    ann.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
    ann.Wait(1);
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
    EXPECT_EQ(ann.Logged("Exception"), 0);
}

// A name typed on the desktop's keys, with the headset on, closes the keyboard in the world with the question.
TEST(Newcomer, AHeadsetGuestsKeyboardGoesWithTheQuestion) {
    Beginner bea({.vr = true});
    bea.Click("Continue as a guest");
    bea.WaitForText("space_bar");
    bea.Wait(0.5);
    bea.Type("Bea");
    bea.Press(Key::Return);
    bea.Wait(0.5);
    EXPECT_FALSE(bea.Sees("space_bar")) << "the keyboard in the world has gone";
    bea.WaitForText("Invite code");
    EXPECT_THAT(bea.UnexpectedErrors(), IsEmpty());
}

// With the headset the tracked hand models step back for the avatar's own hands; their fingertips still press.
TEST(Newcomer, AHeadsetGuestSeesOnePairOfHands) {
    Beginner bea({.vr = true});
    EnterAsGuest(bea, "Bea");
    bea.WaitForText("Bea (Gast)");
    bea.Click("Rooms");
    bea.Click("Playground");
    bea.Click("Enter together");
    bea.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    bea.Wait(2);
    bea.Use();
    for (const char* side : {"Left hand", "Right hand"}) {
        const Ref<SceneObject> model = FindByName(fmt::format("Player/VR/{}/Anchor/Model", side), Inactive::Include);
        ASSERT_TRUE(model) << side;
        for (const auto& drawn : model->GetComponentsInChildren<Renderer>()) EXPECT_FALSE(drawn->Enabled()) << side;
        EXPECT_TRUE(model->FindDescendant("Fingertip")->ActiveInHierarchy()) << side;
    }
    bea.TakeErrors();
}

// With the headset a hand brought to the face shows no sleeve: the own body is cut away near the eyes, the hand
// further out is drawn.
TEST(Newcomer, AHeadsetGuestsSleeveStaysOutOfTheView) {
    Beginner bea({.vr = true});
    EnterAsGuest(bea, "Bea");
    bea.WaitForText("Bea (Gast)");
    bea.Click("Rooms");
    bea.Click("Meeting room");
    bea.Click("Enter alone");
    bea.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    bea.Wait(2);
    const SceneObject& eyes = Camera::Main()->Owner();
    bea.headset->right.pose = {eyes.LocalPosition() + Vec3{0.03f, -0.05f, 0.1f}, Quat::Euler({-60, 0, 0})};
    bea.Wait(1);
    bea.Use();
    const Ref<Common::OrvanePlayer> self = Common::OrvanePlayer::LocalPlayer();
    ASSERT_TRUE(self);
    const Ref<SceneObject> model = self->Owner().GetComponentInChildren<AvatarToPlayerRig>()->AvatarGO();
    ASSERT_TRUE(model);
    const auto bodies = model->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_FALSE(bodies.empty()) << "the avatar is there";
    for (const auto& body : bodies) EXPECT_GT(body->hiddenNear, 0.15f) << body->Owner().Name();
    bea.Screenshot("newcomer-hand-at-the-face");
    bea.TakeErrors();
}

// Four guests who enter the meeting room one after the other each arrive clear of the others.
TEST(Newcomer, ArrivalsKeepApart) {
    std::vector<std::unique_ptr<Beginner>> guests;
    for (const char* name : {"Ann", "Bea", "Cem", "Dio"}) {
        guests.push_back(std::make_unique<Beginner>(
            Visitor::Options{.stage = guests.empty() ? std::make_shared<Stage>() : guests[0]->options.stage}));
        Beginner& guest = *guests.back();
        EnterAsGuest(guest, name);
        guest.WaitForText("Invite code");
        guest.Click("Rooms");
        guest.Click("Meeting room");
        guest.Click("Enter together");
        guest.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        guest.Wait(1);
    }
    std::vector<Vec3> heads;
    for (auto& guest : guests) {
        guest->Use();
        heads.push_back(Camera::Main()->Owner().Position().WithY(0));
    }
    for (std::size_t a = 0; a < heads.size(); ++a)
        for (std::size_t b = a + 1; b < heads.size(); ++b)
            EXPECT_GT(Distance(heads[a], heads[b]), 0.6f) << a << " and " << b << " stand in each other";
    for (auto& guest : guests) guest->TakeErrors();
}

// Someone who steps right up to another does not get the other's name label across the whole view; a step back
// brings it back.
TEST(Newcomer, ANameLabelMakesWayForOneWhoStandsClose) {
    Beginner ann;
    Beginner bea({.stage = ann.options.stage});
    for (auto* guest : {&ann, &bea}) guest->EnterSharedRoom("meeting-room", guest == &ann ? "Ann" : "Bea");
    ann.Wait(2);
    bea.Use();
    const Vec3 annAt = [&] {
        ann.Use();
        return Camera::Main()->Owner().Position();
    }();
    bea.Use();
    const auto annsLabel = [&] {
        for (const Ref<Common::OrvanePlayer>& player : FindAll<Common::OrvanePlayer>()) {
            if (player == Common::OrvanePlayer::LocalPlayer()) continue;
            if (const Ref<SceneObject> label = player->Owner().FindDescendant("Player info"))
                return label->GetComponent<ui::Canvas>();
        }
        return Ref<ui::Canvas>{};
    };
    ASSERT_TRUE(annsLabel()) << "Bea sees Ann's label";
    for (const auto& [away, shown] : {std::pair{0.3f, false}, std::pair{2.f, true}}) {
        bea.Use();
        bea.rig().SetPosition((annAt + Vec3{away, 0, 0}).WithY(bea.rig().Position().y));
        bea.Wait(0.5);
        bea.Use();
        EXPECT_EQ(annsLabel()->Enabled(), shown) << away << " m beside her";
    }
    ann.TakeErrors();
    bea.TakeErrors();
}

// The camera that steps back behind someone by a room's open doorway stays inside, as the walls keep it: in every
// room of the studio.
TEST(Newcomer, TheDoorwayOfEachStudioRoomKeepsTheSteppedBackCameraIn) {
    Beginner ann;
    EnterAsGuest(ann, "Ann");
    ann.WaitForText("Invite code");
    for (const char* room : {"Meeting room", "Playground", "State machines", "Training room"}) {
        ann.Click("Rooms");
        ann.Click(room);
        ann.Click("Enter alone");
        ann.WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        ann.Use();
        const auto hit =
            Physics::CastSphere({{4, 1.6f, -3}, {0, 0, -1}}, 0.15f, 4, Physics::DefaultLayers(), Triggers::Ignore);
        ASSERT_TRUE(hit) << "nothing stands in the doorway of the " << room;
        EXPECT_LT(hit->distance, 1.0f) << room;
        RoomController::instance()->GotoStartroom(false);
        ann.WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        ann.Wait(1);
    }
    ann.TakeErrors();
}

class Arrival : public testing::TestWithParam<const char*> {};

// Every room of the list has a place to arrive at, so nobody is put down at its origin with a warning.
TEST_P(Arrival, EachRoomHasAPlaceToArriveAt) {
    Beginner ann;
    ann.EnterSharedRoom(GetParam(), "Ann");
    EXPECT_EQ(ann.Logged("Could not find any PlayerSpawnLocations"), 0);
    ann.TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(Newcomer, Arrival,
                         testing::Values("playground", "state-machines", "meeting-room", "training-room",
                                         "measuring-bench", "machine-station", "wiring-bench", "demo"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

bool Enabled(std::string_view button) {
    return FindByName(button)->GetComponent<ui::Button>()->Interactable();
}

// Without a mail server the screen says where the code lies; a refused code is told in words, and buttons stay off
// until they can work.
TEST(Newcomer, FindsTheCodeAndIsToldPlainlyWhatWentWrong) {
    Beginner ann;
    EXPECT_FALSE(Enabled("Send code"));
    EXPECT_FALSE(Enabled("Sign in"));
    ann.Fill("E-mail address...", "ann@example.org");
    ann.Click("Send code");
    ann.WaitForText("No mail server is set up here");
    ann.Use();
    EXPECT_THAT(FindByName("Email message")->GetComponent<ui::Text>()->GetText(), testing::HasSubstr("ann@example.org"))
        << "the address's own line says where the code went";
    ann.Click("Open folder");
    ASSERT_EQ(ann.browsed.size(), 1u);
    EXPECT_THAT(ann.browsed[0], testing::StartsWith("file:///"));
    EXPECT_THAT(ann.browsed[0], testing::EndsWith("/outbox"));

    ann.Click("ann@example.org");  // Tab leads from the address past "Send code" to the code.
    ann.Press(Key::Tab);
    ann.Press(Key::Tab);
    ann.Type("WRONG123");
    EXPECT_TRUE(Enabled("Sign in"));
    ann.Click("login");
    ann.WaitForText("This code is wrong or no longer valid.");
    ann.Use();
    EXPECT_THAT(FindByName("Code message")->GetComponent<ui::Text>()->GetText(),
                testing::HasSubstr("This code is wrong"))
        << "under the code";
    const Vec3 code = FindByName("Code message")->Position(), email = FindByName("Email message")->Position();
    EXPECT_LT(code.y, email.y) << "below the line of the address";
    for (const std::string& text : ann.VisibleTexts()) EXPECT_THAT(text, testing::Not(testing::HasSubstr("HTTP")));
    EXPECT_THAT(ann.CutOffTexts(), IsEmpty());
    ann.Screenshot("newcomer-code-folder");
    ann.TakeErrors();  // The refused code is logged as a warning, and the log keeps its status.

    // A guest's name is needed before OK works.
    ann.Click("Continue as a guest");
    ann.WaitForText("OK");
    EXPECT_FALSE(Enabled("Dialog/Card/Buttons/Confirm"));
    ann.Press(Key::Return);
    EXPECT_TRUE(ann.Sees("OK")) << "Enter in the empty field does not close the question";
    Answer(ann, "Name...", "Ann");
    ann.WaitForText("Invite code");
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

}  // namespace
}  // namespace Orvane
