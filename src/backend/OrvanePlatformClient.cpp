#include "backend/OrvanePlatformClient.h"

#include "backend/CustomizationSetting.h"
#include "engine/chat/ChatAccess.h"
#include "engine/core/Log.h"
#include "engine/core/storage/Credentials.h"
#include "engine/core/storage/Preferences.h"
#include "engine/net/SessionAccess.h"

namespace Quendral::Orvane::Platform {
namespace {

using ::Orvane::CustomizationLoader;
using Client = OrvanePlatformClient;

constexpr const char* tokenHostKey = "Orvane.Authorization.Host";

void ForgetAccount() {
    Service<Credentials>().Delete(Client::PPREF_AUTH_TOKEN);
    for (const char* key : {Client::PPREF_USER_EMAIL, tokenHostKey, Client::PPREF_STARTROOM_ASSETBUNDLENAME,
                            "Orvane.StartRoomLoadMode", Client::PPREF_USER_ORGID, Client::PPREF_USER_ORGNAME,
                            "Orvane.ContentList", "PlayerName", "AvatarIdentifier", "CustomAvatarID"}) {
        Preferences::Delete(key);
    }
    Preferences::Save();
}

void KeepIfSet(const char* key, const std::string& value) {
    if (!value.empty()) Preferences::SetString(key, value);
}

}  // namespace

void OrvanePlatformClient::Describe(Type<OrvanePlatformClient>& type) {
    type.Field("TestBaseURL", &Client::TestBaseURL);
    type.Field("testAuthorizationToken", &Client::testAuthorizationToken);
    type.Field("useTestServer", &Client::useTestServer);
}

void OrvanePlatformClient::OnCreate() {
    if (instance()) return Owner().Destroy();
    instance() = this;
    Owner().KeepAcrossScenes();

    // One profile can be started with any deployment file, and another server must not get this one's token.
    if (!useTestServer && Preferences::GetString(tokenHostKey, ServerHost()) != ServerHost()) {
        Log::Info("The stored sign-in belongs to another server; signing out");
        ForgetAccount();
    }
    authorization_token = DefaultAuthorizationToken();

    SessionAccess& sessions = Service<SessionAccess>();
    sessions.token = {this, [this] { return authorization_token.value_or(""); }};
    sessions.guestId = GuestId();
    ChatAccess& chat = Service<ChatAccess>();
    chat.token = {this, [this] { return authorization_token.value_or(""); }};
    chat.guestId = sessions.guestId;
}

void OrvanePlatformClient::PrefetchUserInfo() {
    const int number = ++prefetches;
    // The answer to an earlier prefetch that nobody took no longer counts.
    const auto mine = [this, number] { return earlyUserInfo && earlyUserInfo->number == number; };
    earlyUserInfo = EarlyUserInfo{.number = number};
    earlyUserInfo->request = GetUserInfo({this,
                                          [this, mine](const ApiMessage& reply) {
                                              if (!mine()) return;
                                              earlyUserInfo->reply = reply;
                                              if (earlyUserInfo->onSuccess)
                                                  std::exchange(earlyUserInfo, {})->onSuccess(reply);
                                          }},
                                         {this, [this, mine](const std::string& error) {
                                              if (!mine()) return;
                                              earlyUserInfo->failure = error;
                                              if (earlyUserInfo->onFailure)
                                                  std::exchange(earlyUserInfo, {})->onFailure(error);
                                          }});
}

OrvanePlatformClient::Request OrvanePlatformClient::GetPrefetchedUserInfo(OnReply onSuccess, OnFailure onFailure) {
    if (!earlyUserInfo || earlyUserInfo->onSuccess || earlyUserInfo->onFailure ||
        earlyUserInfo->request->authorization_token != authorization_token) {
        earlyUserInfo.reset();
        return GetUserInfo(std::move(onSuccess), std::move(onFailure));
    }
    const Request request = earlyUserInfo->request;
    if (earlyUserInfo->reply) {
        if (onSuccess) onSuccess(*std::exchange(earlyUserInfo, {})->reply);
    } else if (earlyUserInfo->failure) {
        if (onFailure) onFailure(*std::exchange(earlyUserInfo, {})->failure);
    } else if (!request->isDone()) {
        earlyUserInfo->onSuccess = std::move(onSuccess);
        earlyUserInfo->onFailure = std::move(onFailure);
    } else {
        earlyUserInfo.reset();  // Answered without a callback: an unreadable reply, reported by the request.
    }
    return request;
}

std::string OrvanePlatformClient::BaseURL() const {
    return useTestServer ? TestBaseURL : CustomizationLoader::Setting().ServerBaseURL;
}

std::string OrvanePlatformClient::ServerHost() const {
    return Url::Parse(BaseURL()).value_or(Url()).host;
}

std::optional<std::string> OrvanePlatformClient::DefaultAuthorizationToken() const {
    if (useTestServer) {
        Log::Info("Using test authorizationToken");
        return testAuthorizationToken;
    }
    if (auto token = Service<Credentials>().Get(PPREF_AUTH_TOKEN)) {
        Log::Info("Using the persisted authorizationToken");
        return token;
    }
    Log::Info("Using default authorizationToken from CustomizationSettings");
    return CustomizationLoader::Setting().defaultAuthToken;
}

void OrvanePlatformClient::KeepAccount(const ApiMessage& reply) {
    Log::Info("Success: {}", reply.message);
    if (!reply.auth_token.empty()) {
        Service<Credentials>().Set(PPREF_AUTH_TOKEN, reply.auth_token);
        Preferences::SetString(tokenHostKey, ServerHost());
        authorization_token = reply.auth_token;
    }
    KeepIfSet(PPREF_USER_EMAIL, reply.user_email);
    KeepIfSet(PPREF_STARTROOM_ASSETBUNDLENAME, reply.startRoomAssetBundleName);
    KeepIfSet(PPREF_USER_ORGNAME, reply.org_name);
    KeepIfSet(PPREF_USER_ORGID, reply.org_identifier);
    if (reply.app_user) OnSignedIn().Raise(*reply.app_user);
    Preferences::Save();
    FinishRegistrationCallbackOnSuccessExt(reply);
}

void OrvanePlatformClient::Logout(bool all_devices) {
    const bool wasSignedIn = Service<Credentials>().Get(PPREF_AUTH_TOKEN).has_value();
    ForgetAccount();
    if (wasSignedIn) LogoutAppUser({}, {}, all_devices);
    authorization_token = DefaultAuthorizationToken();
    OnSignedOut().Raise();
}

void OrvanePlatformClient::AddAuthTokenToRequest(WebRequest& request) const {
    if (authorization_token) request.SetHeader("Authorization", "Token " + *authorization_token);
}

std::string OrvanePlatformClient::GetOrgId() {
    return Preferences::GetString(PPREF_USER_ORGID);
}

void OrvanePlatformClient::SetOrgId(std::string value) {
    Preferences::SetString(PPREF_USER_ORGID, std::move(value));
    Preferences::Save();
}

std::string OrvanePlatformClient::GetOrgName() {
    return Preferences::GetString(PPREF_USER_ORGNAME, "Default");
}

void OrvanePlatformClient::SetOrgName(std::string value) {
    Preferences::SetString(PPREF_USER_ORGNAME, std::move(value));
    Preferences::Save();
}

}  // namespace Quendral::Orvane::Platform
