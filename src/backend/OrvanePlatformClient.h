#pragma once

#include "backend/Records.h"
#include "backend/lobby/ServerCommunicationCore.h"
#include "engine/core/records/WorkspaceSnapshot.h"

namespace Quendral::Orvane::Platform {

using OnReply = OnSuccess<ApiMessage>;

/// The application's one client of the back end, kept across scene loads. It also owns the account's persisted keys.
/// Every endpoint takes its two callbacks first; absent arguments are not sent.
///
///     OrvanePlatformClient::instance()->GetWorkspaceList({this, &Browser::ShowList}, {}, false);
class OrvanePlatformClient : public ServerCommunicationCore {
public:
    static void Describe(Type<OrvanePlatformClient>& type);

    static constexpr const char* PLATFORM = "Android";
    static constexpr const char* PPREF_AUTH_TOKEN = "Orvane.Authorization.Token";  ///< In `Credentials`.
    static constexpr const char* PPREF_USER_EMAIL = "Orvane.User.Email";           ///< Present while signed in.
    static constexpr const char* PPREF_STARTROOM_ASSETBUNDLENAME = "Orvane.StartRoomAssetBundleName";
    static constexpr const char* PPREF_USER_ORGID = "Orvane.User.OrgId";
    static constexpr const char* PPREF_USER_ORGNAME = "Orvane.User.OrgName";

    static inline const Static<Ref<OrvanePlatformClient>> instance;
    /// A registration has finished, and its caller is about to be told. The local player takes the record.
    static inline const Static<Event<const AppUser&>> OnSignedIn;
    /// The last step of `Logout`. The content list returns to its default.
    static inline const Static<Event<>> OnSignedOut;

    // Accounts
    Request GetUserInfo(OnReply, OnFailure);
    /// Asks for the user info ahead of the start menu, while the start room loads.
    void PrefetchUserInfo();
    /// The user info, for the start menu: the prefetched request if it carried the token of now, whose callback may
    /// then run at once; otherwise a new one. A prefetched request serves one call.
    Request GetPrefetchedUserInfo(OnReply, OnFailure);
    Request FindUsers(OnReply, OnFailure, const std::string& filter);
    Request PostRegister(OnReply, OnFailure, const std::string& email);
    /// Keeps the account before it calls back. Of overlapping calls, all replies go to the latest `onSuccess`.
    Request PostFinishRegistration(OnReply, OnFailure, const std::string& registration_key);
    Request ValidateAppUser(OnReply, OnFailure, const OptionalText& username, const OptionalText& unique_username);
    Request UpdateAppUser(OnReply, OnFailure, const OptionalText& username, const OptionalText& uniqueUsername,
                          const OptionalText& avatarId);
    Request SwitchOrganization(OnReply, OnFailure, const OptionalText& new_organization);
    Request LogoutAppUser(OnReply, OnFailure, bool all_devices);

    // Content
    Request GetContent(OnReply, OnFailure);
    Request PostJoinSeminar(OnReply, OnFailure, const std::string& code);
    Request GetTemplateList(OnReply, OnFailure);
    Request GetLatestAppVersion(OnReply, OnFailure);
    Request GetAssetBundleManifest(OnReply, OnFailure, int manifestId);
    Request GetAssetBundleURL(OnReply, OnFailure, const std::string& identifier);
    Request GetAssetBundleURLForSpace(OnReply, OnFailure, const std::string& identifier);
    Request GetAssetBundleThumbnailURL(OnReply, OnFailure, const std::string& identifier);
    Routine GetHashForAssetBundleRoutine(OnSuccess<OptionalText>, OnFailure, const std::string& identifier);

    // Workspaces
    Request GetWorkspaceList(OnReply, OnFailure, bool shared);
    Request GetSingleWorkspaceInfo(OnReply, OnFailure, const std::string& workspace_identifier);
    Request GetWorkspaceSnapshot(OnSuccess<::Orvane::WorkspaceContainer>, OnFailure, const std::string& identifier);
    Request PostWorkspaceSnapshot(OnReply, OnFailure, const std::string& identifier, const std::string& snapshotData);
    Request CreateWorkspace(OnReply, OnFailure, const OptionalText& name, const OptionalText& description,
                            const OptionalText& asset_bundle_identifier);
    Request UpdateWorkspace(OnReply, OnFailure, const std::string& identifier, const OptionalText& new_name,
                            const OptionalText& new_description, std::optional<bool> isPublic);
    Request UpdateWorkspaceAccess(OnReply, OnFailure, const std::string& identifier,
                                  const std::vector<std::string>& uuidsToAdd,
                                  const std::vector<std::string>& uuidsToRemove);
    Request GenerateInviteCode(OnReply, OnFailure, const std::string& identifier);
    Request CheckInviteCode(OnReply, OnFailure, const std::string& invite_code);
    Request DeleteWorkspace(OnReply, OnFailure, const std::string& identifier);

    // Media
    Request GetMediaList(OnReply, OnFailure, bool show_public_objects);
    Request GetMediaURL(OnReply, OnFailure, const std::string& identifier);
    Request GetMediaObjectThumbnailURL(OnReply, OnFailure, const std::string& identifier);
    Request CreateMediaObject(OnReply, OnFailure, std::string fileData, const std::string& fileName,
                              const std::string& description);
    Request SetMediaObjectName(OnReply, OnFailure, const std::string& identifier, const std::string& newName);
    Request SetMediaObjectDescription(OnReply, OnFailure, const std::string& identifier,
                                      const std::string& newDescription);
    Request SetMediaObjectIsPublic(OnReply, OnFailure, const std::string& identifier, bool isPublic);
    Request SetMediaObjectPreviewImage(OnReply, OnFailure, const std::string& identifier, std::string previewImage);

    /// Returns to the guest's state at once, whether or not the server can be told.
    void Logout(bool all_devices = false);
    void AddAuthTokenToRequest(WebRequest& request) const;
    std::string BaseURL() const;
    /// The test token, else the signed-in user's, else the deployment's guest token.
    std::optional<std::string> DefaultAuthorizationToken() const;

    static std::string GetOrgId();
    static void SetOrgId(std::string value);
    static std::string GetOrgName();
    static void SetOrgName(std::string value);

    std::string TestBaseURL = "https://localhost:7443/api/v1/";
    std::optional<std::string> testAuthorizationToken;
    bool useTestServer = true;

private:
    /// What the prefetched user info has brought, and who is to hear of it.
    struct EarlyUserInfo {
        int number;
        Request request;
        std::optional<ApiMessage> reply;
        std::optional<std::string> failure;
        OnReply onSuccess;
        OnFailure onFailure;
    };

    void OnCreate() override;

    std::string Address(std::string_view path, std::string_view identifier = {}) const;
    std::string ServerHost() const;
    void KeepAccount(const ApiMessage& reply);

    OnReply FinishRegistrationCallbackOnSuccessExt;
    /// Sent with the code, so that wrong codes of others behind the same address do not lock this user out.
    std::string registeringEmail;
    std::optional<EarlyUserInfo> earlyUserInfo;  ///< Prefetched and not taken yet.
    int prefetches = 0;
};

}  // namespace Quendral::Orvane::Platform
