/*
 * Plays whole sessions of the start menus as simulated users: they fill fields and click controls
 * by the text on screen, wait for the texts that follow, and then check logs, stored preferences,
 * credentials and what the menu host entered. Users built on the same stage share one simulated
 * server, which is how two participants meet. Lookups such as FindByName, Preferences and the menu
 * host take no user, so the helpers that receive one call Use() first to select whose state they
 * read. Failures are staged by setting a fault on the user's HTTP layer, narrowed to matching
 * requests with faultOnlyFor, and are lifted again before the steps that must succeed.
 */
#include "engine/core/storage/Credentials.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/Xr.h"
#include "menus/MenuHost.h"
#include "menus/StartMenuUI.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "support/app/Welcome.h"

namespace {

using namespace engine;
using namespace support;
using testing::HasSubstr;
using testing::IsEmpty;

// Takes a screenshot only while the environment variable ORVANE_PICTURES exists, whatever its
// value; "welcome" is then stored as "menus-welcome". Otherwise the call does nothing, so a test
// must not count on it to let time pass.
void Picture(TestUser& user, std::string_view name) {
    if (std::getenv("ORVANE_PICTURES")) user.Screenshot(fmt::format("menus-{}", name));
}

/// Clicks a control that shows no text of its own, by its name.
void ClickNamed(TestUser& user, std::string_view name) {
    // FindByName takes no user, so the right one has to be selected before the lookup; with two
    // users in a test the click would otherwise look in the wrong menu. The control must exist by
    // now, as the result is dereferenced at once.
    user.Use();
    user.Click(*FindByName(name));
}

// Tells where the menu host last led the user, as a kind and a target joined by a colon:
// "room:playground" for entering together, "room-single:workshop" for entering alone, "campus:"
// for the campus. It is empty before the first entry.
std::string MenuHostEntered(TestUser& user) {
    user.Use();
    return Orvane::MenuHost::Instance()->lastEntered;
}

/// The name of the model that the profile's preview shows, or "" while it shows none.
std::string PreviewedModel(TestUser& user) {
    user.Use();
    // Hidden holders count too, so the result does not depend on the profile tab being open. Two
    // children at once also give "", which lets a waiting test pass only when exactly one model is
    // left.
    const auto holder = FindByName("Holder", Inactive::Include);
    return holder && holder->ChildCount() == 1 ? holder->Child(0).Name() : "";
}

/// The picture of the main menu's portrait button.
Shared<Texture> Portrait(TestUser& user) {
    user.Use();
    // The search includes inactive objects because the picture is hidden while an avatar has no
    // portrait. Callers keep the returned texture and compare it with a later one to see whether
    // the portrait was replaced.
    return FindByName("Portrait picture", Inactive::Include)->GetComponent<ui::Image>()->sprite.texture;
}

/// The colour of the dialog's confirming button, as the theme names it.
std::string ConfirmColor(TestUser& user) {
    // A dialog has to be open, since the button is looked up by its path and used unchecked. The
    // tests tell "Danger", for steps that lose something, from "Accent".
    user.Use();
    return FindByName("Dialog/Card/Buttons/Confirm")->GetComponent<ui::Image>()->color.Format();
}

// Unlike the helpers above, this one does not select a user; the caller must have called Use()
// before.
std::string FieldText(std::string_view name) {
    return FindByName(name)->GetComponent<ui::TextField>()->GetText();
}

TEST(MenusJourney, RegisterWithTheMailedCodeAndStaySignedIn) {
    TestUser ann({.scene = "scenes/menus"});
    ann.WaitForText("Continue as a guest");
    Picture(ann, "welcome");
    // An address that fails the format check must be stopped before the network: the error text
    // appears and the log holds no registration request.
    ann.Fill("E-mail address...", "a@b.");
    ann.Click("Send code");
    ann.WaitForText("invalid email");
    EXPECT_EQ(ann.Logged("userinfos/register"), 0);

    // A field is found by the text it shows at the moment, so the second attempt looks for the
    // rejected "a@b." and no longer for the placeholder.
    ann.Fill("a@b.", "ann@example.org");
    ann.Click("Send code");
    ann.WaitForText("A sign-in code was sent to ann@example.org.");
    // The code is read straight from the simulated server, which stands in for the mailbox.
    const std::string code = ann.options.stage->server.CodeFor("ann@example.org");
    ann.Fill("Code", code);
    ann.Click("login");
    ann.WaitForText("How should others see you?");
    Picture(ann, "names");
    EXPECT_EQ(ann.Logged(code), 0) << "the code is masked in the log";

    // Both names are still empty here, so Continue must keep the page and ask for them.
    ann.Click("Continue");
    ann.WaitForText("Please choose a display name and a user ID.");
    ann.Click("Display name");
    Picture(ann, "prompt");
    Answer(ann, "Display name", "Ann Albers");
    ann.Click("User id");
    // The ID is typed with a capital and must come back as "ann". Waiting for that form also makes
    // sure the answer has arrived before Continue is clicked.
    Answer(ann, "User ID", "Ann");
    ann.WaitForText("ann");
    ann.Click("Continue");
    ann.WaitForText("Ann Albers");
    ann.WaitForText("Avatars");
    Picture(ann, "profile");
    EXPECT_THAT(ann.CutOffTexts(), IsEmpty());

    // The restart keeps what was stored on the device, so the account's name must appear without
    // the welcome page in between.
    ann.Restart();
    ann.WaitForText("Ann Albers");
    EXPECT_FALSE(ann.Sees("Continue as a guest"));
    EXPECT_TRUE(ann.Sees("ann@example.org"));
}

TEST(MenusJourney, ASignInWhoseReplyLacksTheAccountFails) {
    TestUser ann({.scene = "scenes/menus"});
    // The real handler is copied before the member is replaced, and the lambda owns that copy.
    // Calling the member from inside the lambda instead would call the lambda itself without end.
    const auto real = ann.network.http->server;
    ann.network.http->server = [real](const HttpRequest& request) {
        auto response = real(request);
        // The response can be empty, so it is tested before its body is touched. Only the reply
        // that finishes the registration loses its account; all other requests pass through
        // unchanged.
        if (response && request.url.find("finish_registration") != std::string::npos) {
            Json reply = Json::Parse(response->body);
            reply.Erase("app_user");
            response->body = reply.Dump();
        }
        return response;
    };
    SignInWithMailedCode(ann, "ann@example.org");
    ann.WaitForText("The sign-in could not be completed. Please try again.");
    EXPECT_FALSE(ann.Sees("How should others see you?"));
    ann.Use();
    // The failed sign-in must leave neither the address nor the token behind, or the next start
    // would find half a sign-in.
    EXPECT_FALSE(Preferences::Has("Orvane.User.Email"));
    EXPECT_EQ(Service<Credentials>().Get("Orvane.Authorization.Token"), std::nullopt);
}

TEST(MenusJourney, NamesThatCannotBeSavedSayWhy) {
    TestUser ann({.scene = "scenes/menus"});
    SignInWithMailedCode(ann, "ann@example.org");
    ann.WaitForText("How should others see you?");
    ann.Click("Display name");
    Answer(ann, "Display name", "Ann Albers");
    ann.Click("User id");
    Answer(ann, "User ID", "ann");
    // Reads the ID's own row rather than searching the whole screen, as the same letters also
    // occur elsewhere, for example in the address. Continue is clicked only once the row has taken
    // over the answer.
    ASSERT_TRUE(ann.WaitUntil([&] {
        ann.Use();
        return FindByName("Edit id")->FindDescendant("Detail")->GetComponent<ui::Text>()->GetText() == "ann";
    }));

    // The fault is set only now, after the sign-in, and is limited to the request that validates
    // the names.
    ann.network.http->fault = SimulatedHttp::Fault::Refused;
    ann.network.http->faultOnlyFor = "userinfos/validate";
    ann.Click("Continue");
    ASSERT_TRUE(ann.WaitUntil([&] { return ann.Logged("Fail: ") > 0; }));
    ann.Use();
    EXPECT_THAT(FindByName("Message")->GetComponent<ui::Text>()->GetText(), testing::Not(testing::IsEmpty()));
    EXPECT_TRUE(ann.Sees("How should others see you?"));
    ann.TakeErrors();

    // With the fault lifted, the same Continue succeeds without the names being typed again, so
    // the refused attempt must have kept them.
    ann.network.http->fault = SimulatedHttp::Fault::None;
    ann.Click("Continue");
    ann.WaitUntilGone("How should others see you?");
}

TEST(MenusJourney, AGuestIsNamedAndKeptFromWhatTheDeploymentForbids) {
    TestUser bea({.scene = "scenes/menus"});
    EnterAsGuest(bea, "Bea");
    bea.WaitForText("Bea (Gast)");
    bea.WaitForText("- Guest - not registered -");
    EXPECT_FALSE(FindByName("Media tab")->GetComponent<ui::Button>()->Interactable());
    // Click throws when its control cannot be used, so the successful clicks in these tests also
    // prove that their controls were enabled.
    EXPECT_THROW(bea.Click("Media"), std::exception);
    EXPECT_FALSE(FindByName("Custom tab")->GetComponent<ui::Button>()->Interactable());
    EXPECT_FALSE(bea.Sees("swap_horiz")) << "no organisation switch for guests";
    Picture(bea, "guest-profile");
    EXPECT_THAT(bea.CutOffTexts(), IsEmpty());

    const auto portrait = [&] { return Portrait(bea); };
    const Shared<Texture> before = portrait();
    // The pages wrap around in both directions: next leads from 1/2 to 2/2 and on to 1/2, and
    // previous leads from 1/2 back to 2/2. The second page stays open for the choices below.
    bea.WaitForText("1/2");
    ClickNamed(bea, "Next avatars");
    bea.WaitForText("2/2");
    ClickNamed(bea, "Next avatars");
    bea.WaitForText("1/2");
    ClickNamed(bea, "Previous avatars");
    bea.WaitForText("2/2");
    const std::string idris = "5f3a9c01d7e24b6a8c10a014";
    ClickNamed(bea, "BuiltIn Avatar" + idris);
    // Loading the model takes time, so the preview is awaited. The portrait and the avatar ID are
    // checked straight afterwards without waiting, which means they must be in place by the time
    // the preview shows.
    ASSERT_TRUE(bea.WaitUntil([&] { return PreviewedModel(bea) == "CustomAvatar_" + idris; }));
    ASSERT_TRUE(portrait());
    EXPECT_EQ(portrait()->name, idris);
    EXPECT_NE(portrait(), before);
    EXPECT_EQ(Orvane::MenuHost::AvatarID(), idris);
    Picture(bea, "avatar-chosen");

    // A model that cannot be had leaves the avatar, its preview and its mark as they were.
    const std::string zoe = "5f3a9c01d7e24b6a8c10a015";
    bea.network.http->fault = SimulatedHttp::Fault::Refused;
    // Only the model file of this one avatar is refused; everything else the menu asks for still
    // arrives.
    bea.network.http->faultOnlyFor = zoe + ".glb";
    ClickNamed(bea, "BuiltIn Avatar" + zoe);
    bea.WaitForText("The avatar could not be loaded.");
    EXPECT_EQ(Orvane::MenuHost::AvatarID(), idris);
    EXPECT_EQ(PreviewedModel(bea), "CustomAvatar_" + idris);
    // The ring marks the chosen avatar. It must still be on the earlier choice and must not have
    // moved to the one that failed.
    EXPECT_TRUE(FindByName("BuiltIn Avatar" + idris)->FindChild("Ring")->ActiveSelf());
    EXPECT_FALSE(FindByName("BuiltIn Avatar" + zoe)->FindChild("Ring")->ActiveSelf());
    bea.network.http->fault = SimulatedHttp::Fault::None;
    bea.TakeErrors();

    bea.Click("Workspaces");
    bea.WaitForText("Public");
    EXPECT_FALSE(FindByName("Create")->GetComponent<ui::Button>()->IsInteractable());
    bea.Click("Rooms");
    bea.WaitForText("Playground");
    Picture(bea, "rooms");
    bea.Click("Playground");
    bea.WaitForText("Enter together");
    Picture(bea, "room-popup");
    bea.Click("Enter together");
    bea.WaitForText("Betrete playground...");
    EXPECT_EQ(MenuHostEntered(bea), "room:playground");

    ClickNamed(bea, "Close popup");
    // For a guest one click is enough to get back to the welcome page; users with an account have
    // to confirm a dialog first.
    bea.Click("Sign out");
    bea.WaitForText("Continue as a guest");
}

TEST(MenusJourney, AWorkspaceIsCreatedRenamedSharedAndDeleted) {
    TestUser ann({.scene = "scenes/menus"});
    // Bob joins Ann's stage, so both talk to the same server and each can see what the other has
    // saved.
    TestUser bob({.scene = "scenes/menus", .stage = ann.options.stage});
    SignUp(bob, "bob@example.org", "Bob Brandt", "bob");
    SignUp(ann, "ann@example.org", "Ann Albers", "ann");

    ann.Click("Workspaces");
    ann.WaitForText("Nothing here yet");
    Picture(ann, "workspaces-empty");
    ann.Click("New");
    ann.WaitForText("Custom");
    Picture(ann, "templates");
    ann.Click("Custom");
    // Looks the button up anew at each call, so the same check serves before and after the name is
    // filled in.
    const auto creates = [&ann] {
        ann.Use();
        return FindByName("Create workspace")->GetComponent<ui::Button>()->IsInteractable();
    };
    EXPECT_FALSE(creates()) << "a workspace needs a name";
    ann.Fill("Name of the workspace", "Plan");
    EXPECT_TRUE(creates());
    ann.Click("Create");
    ann.WaitForText("Plan");
    ann.WaitForText("Ann Albers (ann)");

    ann.Click("Plan");
    ann.WaitForText("Enter together");
    EXPECT_FALSE(ann.Sees("Enter alone"));
    // The second text narrows the click to the icon that belongs with "Enter together". Icon
    // buttons are addressed by the name of their icon, as with "group_add" and "key".
    ann.Click("edit", "Enter together");
    ann.WaitForText("Delete");
    Picture(ann, "edit");
    // The click puts the cursor into the field and Type adds to what is there: "Plan" and " B"
    // make "Plan B".
    ClickNamed(ann, "Name field");
    ann.Type(" B");
    ann.Click("Save");
    ann.WaitUntilGone("Delete");
    ann.WaitForText("Plan B");

    ann.Click("Plan B");
    ann.Click("group_add");
    ann.WaitForText("Find a colleague...");
    EXPECT_TRUE(ann.Sees("Only you have access so far."));
    ann.Fill("Find a colleague...", "Bob");
    ann.WaitForText("Bob Brandt");
    Picture(ann, "access");
    ann.Click("Bob Brandt");
    ann.WaitForText("With access");
    ann.WaitUntilGone("Only you have access so far.");
    ClickNamed(ann, "Close editor");
    ann.WaitForText("You have unsaved changes. Close anyway?");
    EXPECT_EQ(ConfirmColor(ann), "Danger") << "closing throws the changes away";
    // Cancel returns to the editor with Bob still on the list, so the Save that follows has his
    // access to send. Bob's own list proves it further down.
    ann.Click("Cancel");
    ann.Click("Save");
    ann.WaitUntilGone("With access");

    // Ann's window has closed by now, which shows that her save went through; Bob's list can
    // therefore already hold the workspace.
    bob.Click("Workspaces");
    bob.Click("Shared");
    bob.WaitForText("Plan B");
    bob.Click("Plan B");
    bob.WaitForText("Enter together");
    EXPECT_FALSE(bob.Sees("group_add")) << "only the owner edits";

    ann.Click("Plan B");
    ann.Click("key", "Enter together");
    ann.WaitForText("No code yet");
    ann.Click("Make a new code");
    std::string code;
    // The new code comes from the server after a delay. The assignment inside the condition keeps
    // the last text read, so the variable holds the finished code when the wait ends.
    ASSERT_TRUE(ann.WaitUntil([&] {
        ann.Use();
        return !(code = FieldText("Invite code field")).empty();
    }));
    ClickNamed(ann, "Copy code");
    EXPECT_EQ(Input::Clipboard(), code);

    ClickNamed(bob, "Close popup");
    bob.Click("Invite code");
    // A wrong code comes first and must be named invalid. The right one then opens the workspace's
    // popup directly, without a search in the list.
    Answer(bob, "Invite Code...", "WRONG1");
    bob.WaitForText("Invalid Code");
    bob.Click("Invite code");
    Answer(bob, "Invite Code...", code);
    bob.WaitForText("Plan B");
    bob.WaitForText("Enter together");

    ClickNamed(ann, "Close editor");
    ann.Click("Plan B");
    ann.Hover("edit", "Enter together");
    ann.WaitForText("Edit name and description");
    ann.Click("edit", "Enter together");
    ann.WaitForText("Delete");
    // The refusal starts once the editor is open. The failed deletion must leave both the
    // workspace and the editor, because the second attempt clicks Delete in the same window.
    ann.network.http->fault = SimulatedHttp::Fault::Refused;
    ann.network.http->faultOnlyFor = "/workspaces/";
    ann.Click("Delete");
    ann.WaitForText("Do you want to delete the workspace?");
    EXPECT_EQ(ConfirmColor(ann), "Danger");
    Picture(ann, "delete");
    ann.Click("Yes");
    ann.WaitForText("The changes could not be saved");
    EXPECT_TRUE(ann.Sees("Plan B"));
    ann.TakeErrors();
    ann.network.http->fault = SimulatedHttp::Fault::None;
    ann.Click("Delete");
    ann.Click("Yes");
    ann.WaitForText("Nothing here yet");
}

TEST(MenusJourney, EveryTabReadsWellInBothLanguages) {
    TestUser cem({.scene = "scenes/menus"});
    SignUp(cem, "cem@example.org", "Cem Çelik", "cem");
    for (const char* tab : {"Rooms", "Workspaces", "Profile", "Media", "Settings", "Imprint"}) {
        cem.Click(tab);
        // Gives the page a moment to settle before its texts are measured for being cut off.
        cem.Wait(0.3);
        Picture(cem, ToLower(tab));
        EXPECT_THAT(cem.CutOffTexts(), IsEmpty()) << tab;
    }
    cem.Click("Settings");
    cem.Click("English");
    cem.Click("Deutsch");
    cem.WaitForText("Einstellungen");
    cem.WaitForText("Sprache");
    cem.Click("Profil");
    cem.WaitForText("Körpergröße in Metern");
    // The decimal comma shows that numbers follow the language too, not just the labels.
    cem.WaitForText("1,70");
    cem.Wait(0.3);
    Picture(cem, "profil");
    EXPECT_THAT(cem.CutOffTexts(), IsEmpty());

    cem.Restart();
    cem.WaitForText("Einladungscode");  // The chosen language stays.
    cem.Click("Abmelden");
    // The dialog's button is clicked by its object name, which stays the same in both languages.
    ClickNamed(cem, "Confirm");
    cem.WaitForText("Als Gast fortfahren");
    EXPECT_THAT(cem.CutOffTexts(), IsEmpty()) << "the welcome in German";
}

TEST(MenusJourney, ANewerVersionPromptsOnceAndSigningOutForgetsTheAccount) {
    // The menus are placed in a scene of the test's own so that the version check can be given the
    // old version 0.0.9. The scene is opened by its file name without the extension, "old-build".
    const FileMap scene = {{"old-build.jsonc", R"({ "objects": [
        { "name": "Platform client", "OrvanePlatformClient": { "useTestServer": false } },
        { "template": "ui/events" },
        { "name": "Head", "tag": "MainCamera", "position": [0, 1.65, -1.25], "Camera": {} },
        { "template": "menus/start-menu", "position": [0, 1.65, 0], "with": { "startOnItsOwn": true },
          "VersionCheck": { "applicationVersion": "0.0.9" } } ] })"}};
    TestUser dana({.scene = "old-build", .files = scene});
    dana.WaitForText("A new version of the app is available!");
    Picture(dana, "version");
    dana.Click("Cancel");
    SignUp(dana, "dana@example.org", "Dana Dietz", "dana");

    dana.Click("Sign out");
    dana.WaitForText("Sign out on all devices");
    EXPECT_EQ(ConfirmColor(dana), "Accent") << "signing out can be undone";
    // The first click on this label opened the dialog; this second one confirms it.
    dana.Click("Sign out");
    dana.WaitForText("Continue as a guest");
    // The welcome page has now been shown twice in one run, but the newer version may have been
    // announced only once.
    EXPECT_EQ(dana.Logged("NEW Version Available"), 1);
    dana.Use();
    EXPECT_FALSE(Preferences::Has("Orvane.User.Email"));
    EXPECT_EQ(Service<Credentials>().Get("Orvane.Authorization.Token"), std::nullopt);

    // A restart counts as a new start, so the prompt is there again and has to be cancelled once
    // more.
    dana.Restart();
    dana.WaitForText("Continue as a guest");
    dana.Click("Cancel");
}

TEST(MenusJourney, TheNextParameterLeadsToTheCampusOnceAndAWrongSeminarCodeIsShown) {
    TestUser emil({.scene = "scenes/menus", .launch = {.options = {{"next", "campus"}}}});
    SignUp(emil, "emil@example.org", "Emil Ernst", "emil");
    EXPECT_EQ(MenuHostEntered(emil), "") << "only a stored sign-in follows it";

    // The launch options stay in force across the restart. This time a stored sign-in exists, so
    // the menu goes to the campus on its own.
    emil.Restart();
    ASSERT_TRUE(emil.WaitUntil([&] { return MenuHostEntered(emil) == "campus:"; }));
    EXPECT_FALSE(emil.Sees("Invite code"));
    emil.Use();
    // Coming back to the start room opens the menu again with the same parameter still set. It
    // must be ignored now, or the user could never leave the campus for the menu.
    Orvane::MenuHost::Instance()->GotoStartroom(false);
    emil.WaitForText("Invite code");
    EXPECT_EQ(emil.Logged("StartMenuUI: Ignoring URL parameters, already followed them."), 1);

    emil.Click("Rooms");
    emil.Click("Join a seminar");
    Answer(emil, "Seminar Code...", "NOPE42");
    EXPECT_TRUE(emil.WaitUntil([&] { return emil.Logged("Fail: ") > 0; }));
    // The rejected code must not count as an entry, so the last one is still the campus.
    EXPECT_EQ(MenuHostEntered(emil), "campus:");
    emil.Use();
    EXPECT_THAT(FindByName("Seminar message")->GetComponent<ui::Text>()->GetText(), testing::Not(IsEmpty()));
}

TEST(MenusJourney, TheSeminarCodeLeadsBothParticipantsIntoTheSeminarsSession) {
    TestUser lea({});
    // Sharing the stage gives both participants the same server, and with it the same seminar
    // code.
    TestUser max({.stage = lea.options.stage});
    const std::string code = lea.options.stage->server.SeminarCode();
    // The start room's hint points at the main menu, so it waits for it.
    constexpr std::string_view hint = "Choose a room in the menu. Esc opens and closes it.";
    lea.WaitForText("Continue as a guest");
    EXPECT_FALSE(lea.Sees(hint));
    EnterAsGuest(lea, "Lea");
    lea.WaitForText(hint);
    EnterAsGuest(max, "Max");
    // Both users send the code before either is waited for. A single loop that also waited would
    // hang on Lea, because her session reaches two players only after Max has joined.
    for (TestUser* user : {&lea, &max}) {
        user->Click("Rooms");
        user->Click("Join a seminar");
        Answer(*user, "Seminar Code...", code);
    }
    for (TestUser* user : {&lea, &max}) {
        ASSERT_TRUE(user->WaitUntil(
            [&] {
                user->Use();
                // The runner is tested for null before it is asked for its players, as there is
                // none until the session connects. The longer limit of 30 leaves time for loading
                // the room and joining.
                return !Orvane::RoomController::InStartroom() && !Orvane::RoomController::instance()->IsLoading() &&
                       Orvane::SessionConnectionManager::runner() &&
                       Orvane::SessionConnectionManager::runner()->PlayerCount() == 2;
            },
            30));
        EXPECT_THAT(Orvane::RoomController::instance()->GetSessionNetworkRoomName(), testing::StartsWith("seminar-"));
        EXPECT_EQ(user->Logged(code), 0) << "the code is masked in the log";
        // Without a headset the application runs on the desktop.
        EXPECT_THAT(user->TakeErrors(), testing::Each(testing::StartsWith("Initializing XR Failed")));
    }
}

TEST(MenusJourney, AccessIsSavedOnlyWhenBothRequestsSucceed) {
    TestUser ann({.scene = "scenes/menus"});
    // Bob only has to be found by the search, so the account is made directly on the server
    // without a second running application.
    ann.options.stage->server.SignUp("bob");
    SignUp(ann, "ann@example.org", "Ann Albers", "ann");
    ann.Click("Workspaces");
    CreateWorkspace(ann, "Lab");
    ann.WaitForText("Ann Albers (ann)");
    // Opens the access editor for "Lab" and adds Bob without saving; the wait for "person_remove"
    // confirms that he is on the list. The workspace list must be in front when it is called.
    const auto openAccess = [&] {
        ann.Click("Lab");
        ann.Click("group_add");
        ann.Fill("Find a colleague...", "bob");
        ann.Click("person_add");
        ann.WaitForText("person_remove");
    };

    // Adding and removing the same person leaves nothing to send but the public flag.
    openAccess();
    ann.Click("person_remove");
    ann.WaitForText("Only you have access so far.");
    ann.Click("Save");
    ann.WaitUntilGone("With access");
    EXPECT_EQ(ann.network.http->CountRequests("/access"), 0);

    openAccess();
    ann.network.http->fault = SimulatedHttp::Fault::Refused;
    ann.network.http->faultOnlyFor = "/access";
    ann.Click("Save");
    ann.WaitForText("The changes could not be saved");
    EXPECT_TRUE(ann.Sees("With access")) << "the window stays open with the change";
    EXPECT_EQ(ann.TakeErrors().size(), 1u);

    ann.network.http->fault = SimulatedHttp::Fault::None;
    // The same window saves again without Bob being added anew. Opening the editor afresh then
    // shows that his access has reached the server.
    ann.Click("Save");
    ann.WaitUntilGone("With access");
    ann.Click("Lab");
    ann.Click("group_add");
    ann.WaitForText("bob");
}

TEST(MenusJourney, ARejectedSignInIsForgottenAtTheNextStart) {
    TestUser fatma({.scene = "scenes/menus"});
    SignUp(fatma, "fatma@example.org", "Fatma Faber", "fatma");
    // The same account signs in a second time on the shared server, as if from another device, and
    // signs out there.
    TestUser elsewhere({.scene = "scenes/menus", .stage = fatma.options.stage});
    SignIn(elsewhere, "fatma@example.org");
    elsewhere.Click("Sign out");
    elsewhere.Click("Sign out");
    elsewhere.WaitForText("Continue as a guest");
    // The log line is awaited besides the welcome page, so that the first device restarts only
    // after the sign-out is complete and its stored token is rejected.
    ASSERT_TRUE(elsewhere.WaitUntil([&] { return elsewhere.Logged("You are signed out.") > 0; }));

    fatma.Restart();
    fatma.WaitForText("Continue as a guest");
    EXPECT_EQ(fatma.Logged("Authorization to backend failed - Logging out!"), 1);
    EXPECT_THAT(fatma.TakeErrors(), testing::Each(HasSubstr("HTTP 401")));
    fatma.Use();
    EXPECT_FALSE(Preferences::Has("Orvane.User.Email"));
}

TEST(MenusJourney, AGuestGetsInWithTheControllerRayOfTheRealRig) {
    TestUser gus({.vr = true});
    // XR needs a moment to start. Without this wait the steps could run before the headset's rig
    // is active and would not test the controller at all.
    ASSERT_TRUE(gus.WaitUntil([&] {
        gus.Use();
        return Xr::IsActive();
    }));
    EnterAsGuest(gus, "Gus");
    gus.WaitForText("Gus (Gast)");
    Picture(gus, "vr-profile");
    gus.Click("Rooms");
    gus.WaitForText("Playground");
}

TEST(MenusJourney, WhileTheServerIsDownTheStartSaysSoAndSignsInOnceItIsBack) {
    TestUser hanna({.scene = "scenes/menus"});
    SignUp(hanna, "hanna@example.org", "Hanna Horn", "hanna");
    // The account signs up first, so the restart has a stored sign-in to try against the stopped
    // server.
    hanna.options.stage->server.Stop();
    hanna.Restart();
    hanna.WaitForText("The server cannot be reached. Trying again...");
    Picture(hanna, "unreachable");
    // Long enough for the pauses between attempts to grow to 16 s. Meanwhile neither the main menu
    // nor the welcome page may appear: an unreachable server must not sign the user out as a
    // rejected token does.
    hanna.Wait(20);
    EXPECT_FALSE(hanna.Sees("Invite code"));
    EXPECT_FALSE(hanna.Sees("Continue as a guest"));
    EXPECT_GE(hanna.Logged("signing in again in 16 s"), 1) << "the pauses grow to the longest";
    hanna.TakeErrors();

    hanna.options.stage->server.Start();
    // The limit of 20 exceeds the longest pause of 16 s, so at least one new attempt falls within
    // it.
    hanna.WaitForText("Invite code", 20);
    EXPECT_FALSE(hanna.Sees("The server cannot be reached. Trying again..."));
    hanna.Use();
    EXPECT_EQ(Orvane::MenuHost::User().unique_username, "hanna");
}

TEST(MenusJourney, WorkspacesSortByNameAndTheToggleTurnsTheOrder) {
    TestUser ivo({.scene = "scenes/menus"});
    SignUp(ivo, "ivo@example.org", "Ivo Ilic", "ivo");
    ivo.Click("Workspaces");
    // Alpha is created last on purpose. Newest first puts it on top, and so would an ascending
    // sort by name, so the change to "Name" is visible only because that sort starts descending
    // with Beta on top.
    for (const char* name : {"Beta", "Alpha"}) {
        CreateWorkspace(ivo, name);
        ivo.WaitUntilGone("Name of the workspace");
        ivo.WaitForText(name);
    }
    // Compares the positions of the two names among the visible texts. A missing name counts as
    // the end, so the result is false while Alpha is not shown.
    const auto alphaFirst = [&] {
        const auto texts = ivo.VisibleTexts();
        return std::ranges::find(texts, "Alpha") < std::ranges::find(texts, "Beta");
    };
    EXPECT_TRUE(alphaFirst()) << "the newest first";
    ivo.Click("Last change");
    ivo.Click("Name");
    ASSERT_TRUE(ivo.WaitUntil([&] { return ivo.Sees("Name") && !alphaFirst(); }));
    ivo.Click("arrow_downward");
    EXPECT_TRUE(ivo.WaitUntil(alphaFirst));
}

TEST(MenusJourney, TheOrganisationSwitchesAndACustomAvatarCodeIsCheckedBeforeItLoads) {
    TestUser jan({.scene = "scenes/menus"});
    SignUp(jan, "jan@example.org", "Jan Jung", "jan");
    jan.WaitForText("Avatars");  // A user without avatar sees the profile first.
    jan.Click("Orvane Avatars");
    jan.Click("edit", "content_paste");
    // "abc" fits no known format, so it is turned down by its form alone and the load button stays
    // disabled.
    Answer(jan, "Code...", "abc");
    jan.WaitForText("The code does not match any Orvane Avatars format.");
    EXPECT_FALSE(FindByName("Load avatar")->GetComponent<ui::Button>()->Interactable());

    jan.Click("swap_horiz");
    jan.WaitForText("Switch organisation");
    jan.Click("Orvane", "Switch organisation");
    jan.Click("Akademie");
    jan.Click("Save");
    jan.WaitForText("Enter the campus");  // Back in the start room, where the main menu opens anew on the campus.
    jan.Click("Profile");
    jan.WaitForText("Organisation: Akademie");

    // A link to a half-body avatar is a valid code, but only full-body avatars can be chosen.
    const std::string before = Orvane::MenuHost::AvatarID();
    jan.Click("edit", "content_paste");
    Answer(jan, "Code...", "https://avatars.example.org/5f3a9c01d7e24b6a8c10b001.glb");
    jan.WaitForText("The code matches a known Orvane Avatars format.");
    jan.Click("Load avatar");
    jan.WaitForText("This is a half-body avatar. Please use the link below to make a full-body one.");
    EXPECT_EQ(Orvane::MenuHost::AvatarID(), before);
    EXPECT_NE(PreviewedModel(jan), "CustomAvatar_5f3a9c01d7e24b6a8c10b001");

    // The service renders the portrait only at the second opening of the menu.
    const std::string builtIn = PreviewedModel(jan);
    const Shared<Texture> builtInPortrait = Portrait(jan);
    jan.network.http->fault = SimulatedHttp::Fault::Refused;
    // Only the portrait is refused, not the model. The avatar therefore changes while its picture
    // is missing, and the button must hide the old face instead of keeping it.
    jan.network.http->faultOnlyFor = "MEI000.png";
    jan.Click("edit", "content_paste");
    Answer(jan, "Code...", "MEI000");
    jan.Click("Load avatar");
    jan.WaitForText("The avatar was loaded.");
    const std::string custom = PreviewedModel(jan);
    EXPECT_THAT(custom, testing::StartsWith("CustomAvatar_"));
    EXPECT_NE(custom, builtIn);
    // The chosen ID can follow later than the preview, so it is awaited rather than checked at
    // once.
    ASSERT_TRUE(jan.WaitUntil([&] {
        jan.Use();
        return Orvane::MenuHost::AvatarID() == "MEI000";
    }));
    const auto portraitShown = [&] {
        jan.Use();
        return FindByName("Portrait picture", Inactive::Include)->ActiveInHierarchy();
    };
    ASSERT_TRUE(jan.WaitUntil([&] { return !portraitShown(); })) << "not the portrait of the old avatar";
    jan.network.http->fault = SimulatedHttp::Fault::None;
    jan.TakeErrors();
    ClickNamed(jan, "Close menu");
    jan.Use();
    // The menu was just closed, so it has to be searched for among the inactive objects too.
    // Opening it again asks for the portrait once more, now without the fault.
    FindFirst<Orvane::StartMenuUI>(Inactive::Include)->OpenMainMenu();
    // The first half rules out an empty texture, which would also differ from the old portrait.
    EXPECT_TRUE(jan.WaitUntil([&] { return Portrait(jan) && Portrait(jan) != builtInPortrait; }))
        << "the portrait rendered by the avatar service";
    EXPECT_TRUE(portraitShown());
    jan.Click("Profile");
    Picture(jan, "custom-avatar");

    // A code that the service does not know keeps the avatar and says so.
    jan.Click("edit", "content_paste");
    Answer(jan, "Code...", "6581f2a4c0d1e2f3a4b5c6d7");
    jan.Click("Load avatar");
    jan.WaitForText("The avatar could not be loaded.");
    // The hourglass stands for loading in progress and must go away after a failure as well.
    EXPECT_FALSE(jan.Sees("hourglass_empty"));
    EXPECT_EQ(PreviewedModel(jan), custom);
    EXPECT_EQ(Orvane::MenuHost::AvatarID(), "MEI000");
    jan.TakeErrors();
}

TEST(MenusJourney, ADeploymentWithoutTheBackEndsRoomsOffersItsOwn) {
    // The first file switches the platform off and lists one room; the scene in the second refers
    // to it by its name without the extension, "own-rooms".
    const FileMap files = {{"own-rooms.jsonc", R"({ "type": "CustomizationSetting", "useOrvanePlatform": false,
            "rooms": [{ "label": "Werkstatt", "roomName": "workshop", "assetBundleLoadMode": "BuiltIn" }] })"},
                           {"own-menus.jsonc", R"({ "objects": [
            { "name": "Customization", "CustomizationLoader": { "customizationSetting": "own-rooms" } },
            { "name": "Platform client", "OrvanePlatformClient": { "useTestServer": false } },
            { "template": "ui/events" },
            { "name": "Head", "tag": "MainCamera", "position": [0, 1.65, -1.25], "Camera": {} },
            { "template": "menus/start-menu", "position": [0, 1.65, 0], "with": { "startOnItsOwn": true } } ] })"}};
    TestUser kai({.scene = "own-menus", .files = files});
    EnterAsGuest(kai, "Kai");
    kai.Click("Rooms");
    kai.WaitForText("Werkstatt");
    // The room list must come from the settings alone, without a request for the user's content.
    EXPECT_EQ(kai.network.http->CountRequests("userinfos/content"), 0);
    kai.Click("Werkstatt");
    kai.Click("Enter alone");
    // The entry carries the room's name "workshop" and not its label "Werkstatt", which is only
    // what the menu shows.
    ASSERT_TRUE(kai.WaitUntil([&] { return MenuHostEntered(kai) == "room-single:workshop"; }));
}

}  // namespace
