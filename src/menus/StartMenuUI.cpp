/*
 * Leads the user from program start to the welcome panel, the main menu or a place named in the
 * start parameters. Restart stops whatever is running and starts ShowStartOrMainMenu, which may
 * finish a registration and then starts AutoLoginRoutine. That one asks the server for the user's
 * record until it gets an answer, hands the record to MenuHost::SetUser and chooses the next step
 * from the status and the names in it. A small separate component matches the target frame rate to
 * the screen.
 */
#include "menus/StartMenuUI.h"

#include "backend/OrvanePlatformClient.h"
#include "backend/StartParameters.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Search.h"
#include "engine/xr/Xr.h"
#include "menus/MenuHost.h"
#include "shell/help/FirstTimeUserHelpUI.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

namespace {

/// The start room's hint tells the user to choose a room in the main menu: it only makes sense while that menu is
/// the next step, not while the user signs in or has yet to.
void ShowStartRoomHint(bool shown) {
    const Ref<OnScreenHelp> help = FindFirst<OnScreenHelp>(Inactive::Include);
    if (!help) return;
    if (!shown) return help->HideHelp();
    help->helpVisible = true;
    help->UpdateOnscreenHelp(OnScreenHelp::HelpType::Start);
}

}  // namespace

void StartMenuUI::Describe(Type<StartMenuUI>& type) {
    type.Field("StartWelcomeRegister", &StartMenuUI::StartWelcomeRegister).Required();
    type.Field("MainMenu", &StartMenuUI::MainMenu).Required();
    type.Field("desktopPlayer", &StartMenuUI::desktopPlayer);
    type.Field("bodyLock", &StartMenuUI::bodyLock);
    type.Field("desktopOffset", &StartMenuUI::desktopOffset);
    type.Field("registrationTimeout", &StartMenuUI::registrationTimeout);
    type.Field("loginTimeout", &StartMenuUI::loginTimeout);
    type.Field("firstRetryPause", &StartMenuUI::firstRetryPause);
    type.Field("longestRetryPause", &StartMenuUI::longestRetryPause);
    type.Field("startOnItsOwn", &StartMenuUI::startOnItsOwn);
    type.Operation("OnSwitchToDesktop", &StartMenuUI::OnSwitchToDesktop);
    type.Operation("OnSwitchToVR", &StartMenuUI::OnSwitchToVR);
    type.Operation("SwitchToMainMenu", &StartMenuUI::SwitchToMainMenu);
    type.Operation("SwitchToWelcomeRegister", &StartMenuUI::SwitchToWelcomeRegister);
    type.Operation("OpenMainMenu", &StartMenuUI::OpenMainMenu);
    type.Operation("CloseMainMenu", &StartMenuUI::CloseMainMenu);
    type.Operation("ToggleMainMenu", &StartMenuUI::ToggleMainMenu);
}

void StartMenuUI::OnCreate() {
    // Both panels stay hidden until the sign-in has decided which one is due.
    MainMenu->SetActive(false);
    StartWelcomeRegister->SetActive(false);
}

void StartMenuUI::OnStart() {
    // When this is off, the menu is neither placed nor signed in until something else calls
    // Restart.
    if (!startOnItsOwn) return;
    Xr::IsActive() ? OnSwitchToVR() : OnSwitchToDesktop();
    Restart();
}

void StartMenuUI::Restart() {
    // Both handles have to be stopped: the start-up routine ends once it has started the sign-in,
    // which runs on under its own handle and could switch panels later.
    startUp.Stop();
    autoLogin.Stop();
    MainMenu->SetActive(false);
    StartWelcomeRegister->SetActive(false);
    startUp = StartRoutine(ShowStartOrMainMenu());
}

Routine StartMenuUI::ShowStartOrMainMenu() {
    ShowStartRoomHint(false);
    const StartParameters parameters = CommandlineURLParameters::GetURLParameters();
    const auto key = parameters.find("registration_key");
    // Only a guest with a key that isn't empty registers; a signed-in user's key is ignored.
    if (MenuHost::IsGuest() && key != parameters.end() && !key->second.empty()) {
        Log::Info("Found a registration parameter! Let's try to register with it!");
        const auto request = OrvanePlatformClient::instance()->PostFinishRegistration(
            {}, {this, [](const std::string& error) { Log::Error("{}", error); }}, key->second);
        // Waits for the end of the request or for the timeout. The sign-in follows in either case,
        // and its reply shows where the user stands.
        co_await Until([request] { return request->isDone(); }, registrationTimeout);
    }
    autoLogin = StartRoutine(AutoLoginRoutine());
}

Routine StartMenuUI::AutoLoginRoutine() {
    Log::Info("Loading Userinfos from Orvane Platform Server...");
    // Read before the first request, since the 401 case below needs to know who was asking.
    const bool wasGuest = MenuHost::IsGuest();
    // Until the server answers, the user is told so and it is asked again, less often each time. The first answer
    // may have been asked for already while the start room loaded.
    OrvanePlatformClient::Request request;
    int status = 0;
    bool first = true;
    // The pause doubles up to its limit: with a first pause of 2 and a longest of 10 it runs 2, 4,
    // 8, 10, 10 and so on.
    for (float pause = firstRetryPause;; pause = std::min(pause * 2, longestRetryPause)) {
        const auto client = OrvanePlatformClient::instance();
        Platform::OnReply onReply{this, [](const ApiMessage& reply) { MenuHost::SetUser(reply.app_user); }};
        // True in the first round only, so the prefetched answer is used once and each retry sends
        // a fresh request.
        request = std::exchange(first, false) ? client->GetPrefetchedUserInfo(std::move(onReply), {})
                                              : client->GetUserInfo(std::move(onReply), {});
        co_await Until([request] { return request->isDone(); }, loginTimeout);
        // 0 stands for no web request, and the loop treats it as no answer.
        status = request->webRequest ? request->webRequest->Status() : 0;
        Log::Warning("ResponseCode: {}", status);
        // A 4xx status is an answer too, and asking again would not change it. A timeout, a 0 or a
        // 503 leads to another round.
        if (request->isDone() && (request->success() || (status >= 400 && status < 500))) break;
        Log::Warning("The server cannot be reached; signing in again in {} s", pause);
        MenuHost::Instance()->ShowText(std::string(unreachableText), pause + loginTimeout);  // up through the next try
        co_await Seconds(pause);
    }
    // An empty text takes down the notice that the server can't be reached, which may still be up
    // from the last failed try.
    MenuHost::Instance()->ShowText({}, 0);
    if (status == 401) {
        // The guest token itself was refused: signing out again would only start over, for ever.
        if (wasGuest) {
            SwitchToWelcomeRegister();
            co_return;
        }
        Log::Warning("Authorization to backend failed - Logging out!");
        MenuHost::Instance()->Logout(false);
        // In a scene of the menus alone this ends in Restart, which stops autoLogin, the handle of
        // this very routine, so no further work belongs after it.
        MenuHost::Instance()->GotoStartroom(false);
        co_return;
    }
    if (!request->success()) co_return;
    // Both names are needed: a user with a display name but no unique one still goes to the
    // welcome panel.
    if (MenuHost::User().username.value_or("").empty() || MenuHost::User().unique_username.value_or("").empty()) {
        SwitchToWelcomeRegister();
        co_return;
    }
    if (MenuHost::HasFollowedURLParameters()) {
        Log::Info("StartMenuUI: Ignoring URL parameters, already followed them.");
    } else {
        // A room that is still loading has to finish before the parameters lead to another place.
        co_await Until([] { return !MenuHost::Instance()->IsLoading(); });
        if (FollowStartParameters()) co_return;
    }
    SwitchToMainMenu();
}

// Returns true when it has sent the user somewhere, and the main menu then stays closed. "next" as
// "workspace" with "identifier" as "abc" enters workspace "abc"; without an identifier, or with an
// unknown "next", it returns false and leaves the flag unset.
bool StartMenuUI::FollowStartParameters() {
    const StartParameters parameters = CommandlineURLParameters::GetURLParameters();
    const auto next = parameters.find("next");
    if (next == parameters.end()) return false;
    Log::Info("Found next parameter in URL: {}", next->second);
    MenuHost& host = *MenuHost::Instance();
    const auto identifier = parameters.find("identifier");
    const auto follow = [&](auto enter) {
        // Set before entering, so that a restart of the menu on the way doesn't follow the same
        // parameters again.
        MenuHost::HasFollowedURLParameters() = true;
        enter();
        return true;
    };
    if (next->second == "workspace" && identifier != parameters.end()) {
        return follow([&] { host.EnterWorkspace(identifier->second, std::nullopt, true); });
    }
    if (next->second == "campus") return follow([&] { host.EnterCampus(); });
    if (next->second == "expo") return follow([&] { host.EnterCampus("TeleportStationInsel2_Messe"); });
    if (next->second == "events") return follow([&] { host.EnterCampus("TeleportStationInsel3_Event"); });
    return false;
}

void StartMenuUI::OnSwitchToDesktop() {
    if (bodyLock) bodyLock->SetEnabled(false);
    if (!desktopPlayer) return;
    // The parent comes first, because the offset and rotation that follow are relative to it.
    Owner().SetParent(desktopPlayer, Keep::LocalPose);
    Owner().SetLocalPosition(desktopOffset);
    Owner().SetLocalRotation(Quat::identity);
}

void StartMenuUI::OnSwitchToVR() {
    Owner().SetParent({});
}

void StartMenuUI::SwitchToMainMenu() {
    // Raises OnLogin on the first pass, so its subscribers run before the main menu is turned on.
    MenuHost::SetHasLoggedIn(true);
    StartWelcomeRegister->SetActive(false);
    MainMenu->SetActive(true);
    ShowStartRoomHint(MenuHost::Instance()->InStartroom());
}

void StartMenuUI::SwitchToWelcomeRegister() {
    StartWelcomeRegister->SetActive(true);
    MainMenu->SetActive(false);
    ShowStartRoomHint(false);
}

// Unlike SwitchToMainMenu, this leaves the log-in flag, the welcome panel and the hint as they
// are.
void StartMenuUI::OpenMainMenu() {
    MainMenu->SetActive(true);
}

void StartMenuUI::CloseMainMenu() {
    MainMenu->SetActive(false);
}

void StartMenuUI::ToggleMainMenu() {
    MainMenu->SetActive(!MainMenu->ActiveSelf());
}

void SetApplicationTargetFrameRate::Describe(Type<SetApplicationTargetFrameRate>& /*type*/) {}

void SetApplicationTargetFrameRate::OnStart() {
    const float rate = Input::ScreenRefreshRate();
    Log::Info("Setting Refresh rate to: {}", rate);
    // The target is a whole number, so a screen at 59.94 Hz gets 60.
    Service<Time>().targetFrameRate = RoundToInt(rate);
}

}  // namespace Orvane
