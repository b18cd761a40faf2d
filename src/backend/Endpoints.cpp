/*
 * Implements the platform client's calls, one short method per back-end operation. Each builds an
 * address from a pattern, puts its arguments into a form if it has a body, and passes both
 * callbacks on to a shared send function that matches the HTTP verb. The returned handle stands
 * for the request; the result arrives through the callbacks. Registration is the exception to this
 * independence: its two steps share state kept in the client.
 */
#include "backend/ApiPaths.h"
#include "backend/OrvanePlatformClient.h"

namespace Quendral::Orvane::Platform {

using Request = ServerCommunicationCore::Request;

// Fills a pattern with the escaped identifier and the platform. API_GET_MANIFEST with "42" becomes
// "asset_bundles/manifest?id=42" below the base address; the platform is passed too but ignored,
// since formatting skips arguments that a pattern does not use. An empty identifier is accepted
// and leaves the collection's address, such as "workspaces/".
std::string OrvanePlatformClient::Address(std::string_view path, std::string_view identifier) const {
    // Identifiers come from portals, peers and snapshots, and must not steer the token to another endpoint.
    if (identifier == "." || identifier == "..") return std::string(refusedAddress);
    // The pattern is a parameter and not a constant, so it needs fmt::runtime, and a malformed
    // pattern shows up only when it is used.
    return BaseURL() + fmt::format(fmt::runtime(path), UrlEscape(identifier), PLATFORM);
}

Request OrvanePlatformClient::GetUserInfo(OnReply onSuccess, OnFailure onFailure) {
    return SendRequest(Address(API_GET_USERINFO), onSuccess, onFailure);
}

// Bypasses Address because the filter is search text in the query and not a path segment: "." is a
// legitimate search here, while Address would refuse it.
Request OrvanePlatformClient::FindUsers(OnReply onSuccess, OnFailure onFailure, const std::string& filter) {
    return SendRequest(BaseURL() + fmt::format(API_GET_FINDUSERS, UrlEscape(filter)), onSuccess, onFailure);
}

// Remembers the address for PostFinishRegistration. It is stored before the request goes out and
// is not taken back here if the request fails; another call replaces it.
Request OrvanePlatformClient::PostRegister(OnReply onSuccess, OnFailure onFailure, const std::string& email) {
    registeringEmail = email;
    return SendPostRequest(Address(API_POST_REGISTER), Form().Add("email", email), onSuccess, onFailure);
}

// Second step of registration. The caller's success callback is parked in a member and KeepAccount
// receives the reply in its place. There is room for one callback only, so a second call before
// the first reply replaces the first caller's.
Request OrvanePlatformClient::PostFinishRegistration(OnReply onSuccess, OnFailure onFailure,
                                                     const std::string& registration_key) {
    FinishRegistrationCallbackOnSuccessExt = std::move(onSuccess);
    return SendPostRequest<ApiMessage>(
        Address(API_POST_FINISH_REGISTRATION),
        registeringEmail.empty() ? Form().Add("registration_key", registration_key)
                                 : Form().Add("registration_key", registration_key).Add("email", registeringEmail),
        {this, &OrvanePlatformClient::KeepAccount}, onFailure);
}

// Names that are not set are left out of the form, so either one can be checked without the other.
Request OrvanePlatformClient::ValidateAppUser(OnReply onSuccess, OnFailure onFailure, const OptionalText& username,
                                              const OptionalText& unique_username) {
    const Form form =
        Form().AddIfSet("app_user[username]", username).AddIfSet("app_user[unique_username]", unique_username);
    return SendPostRequest(Address(API_VALIDATE_APPUSER), form, onSuccess, onFailure);
}

// Sends only the fields that are set, so a caller can change the avatar without repeating the
// names. The avatar travels as "avatar_model_id", a key that differs from the parameter's name.
Request OrvanePlatformClient::UpdateAppUser(OnReply onSuccess, OnFailure onFailure, const OptionalText& username,
                                            const OptionalText& uniqueUsername, const OptionalText& avatarId) {
    const Form form = Form()
                          .AddIfSet("app_user[username]", username)
                          .AddIfSet("app_user[unique_username]", uniqueUsername)
                          .AddIfSet("app_user[avatar_model_id]", avatarId);
    return SendPutRequest(Address(API_UPDATE_USERINFO), form, onSuccess, onFailure);
}

// Without an organization the form is empty, but the request is still sent.
Request OrvanePlatformClient::SwitchOrganization(OnReply onSuccess, OnFailure onFailure,
                                                 const OptionalText& new_organization) {
    const Form form = Form().AddIfSet("new_organization", new_organization);
    return SendPostRequest(Address(API_POST_SWITCH_ORGANIZATION), form, onSuccess, onFailure);
}

Request OrvanePlatformClient::LogoutAppUser(OnReply onSuccess, OnFailure onFailure, bool all_devices) {
    Form form;
    // The field is present only for a logout everywhere; its absence means this device alone, so
    // do not send it with a "false" value instead.
    if (all_devices) form.Add("all_devices", "");
    return SendPutRequest(Address(API_LOGOUT), form, onSuccess, onFailure);
}

Request OrvanePlatformClient::GetContent(OnReply onSuccess, OnFailure onFailure) {
    return SendRequest(Address(API_GET_CONTENT), onSuccess, onFailure);
}

// The code travels in the body, so it needs no escaping here. The key is written "seminarCode",
// unlike the underscored keys of the other forms.
Request OrvanePlatformClient::PostJoinSeminar(OnReply onSuccess, OnFailure onFailure, const std::string& code) {
    return SendPostRequest(Address(API_POST_JOIN), Form().Add("seminarCode", code), onSuccess, onFailure);
}

// Names no template, so the pattern for a single template serves as the address of the list.
Request OrvanePlatformClient::GetTemplateList(OnReply onSuccess, OnFailure onFailure) {
    return SendRequest(Address(API_REST_TEMPLATES), onSuccess, onFailure);
}

Request OrvanePlatformClient::GetLatestAppVersion(OnReply onSuccess, OnFailure onFailure) {
    return SendRequest(Address(API_GET_LATEST_APP_VERSION), onSuccess, onFailure);
}

// The number is turned into text because Address takes identifiers as text.
Request OrvanePlatformClient::GetAssetBundleManifest(OnReply onSuccess, OnFailure onFailure, int manifestId) {
    return SendRequest(Address(API_GET_MANIFEST, std::to_string(manifestId)), onSuccess, onFailure);
}

// Address also fills in the platform here, so the caller gives only the bundle's identifier.
Request OrvanePlatformClient::GetAssetBundleURL(OnReply onSuccess, OnFailure onFailure, const std::string& identifier) {
    return SendRequest(Address(API_GET_ASSETBUNDLE_URL, identifier), onSuccess, onFailure);
}

Request OrvanePlatformClient::GetAssetBundleURLForSpace(OnReply onSuccess, OnFailure onFailure,
                                                        const std::string& identifier) {
    return SendRequest(Address(API_GET_ASSETBUNDLE_URL_FOR_SPACE, identifier), onSuccess, onFailure);
}

Request OrvanePlatformClient::GetAssetBundleThumbnailURL(OnReply onSuccess, OnFailure onFailure,
                                                         const std::string& identifier) {
    return SendRequest(Address(API_GET_ASSETBUNDLE_THUMBNAIL_URL, identifier), onSuccess, onFailure);
}

// Returns a routine for the caller to run, where the other methods return a request. The caller
// receives just the hash from the reply, and it may be unset even when the request succeeded, so
// the success callback has to allow for that.
Routine OrvanePlatformClient::GetHashForAssetBundleRoutine(OnSuccess<OptionalText> onSuccess, OnFailure onFailure,
                                                           const std::string& identifier) {
    // The callback is captured by value because the reply can arrive after this method has
    // returned and its parameters are gone.
    const auto passOnHash = [onSuccess](const ApiMessage& reply) { onSuccess(reply.hash); };
    return SendCoroutineRequest<ApiMessage>(Address(API_GET_HASH_FOR_ASSETBUNDLE, identifier), passOnHash, onFailure);
}

// Shared workspaces have a query pattern of their own; the others come from the bare collection
// address.
Request OrvanePlatformClient::GetWorkspaceList(OnReply onSuccess, OnFailure onFailure, bool shared) {
    return SendRequest(Address(shared ? API_GET_WORKSPACES_LIST_SHARED : API_REST_WORKSPACES), onSuccess, onFailure);
}

Request OrvanePlatformClient::GetSingleWorkspaceInfo(OnReply onSuccess, OnFailure onFailure,
                                                     const std::string& workspace_identifier) {
    return SendRequest(Address(API_REST_WORKSPACES, workspace_identifier), onSuccess, onFailure);
}

// The success callback takes a WorkspaceContainer, so the snapshot is delivered as that type and
// not as a general reply. The leading "::" is needed because a plain Orvane would mean
// Quendral::Orvane inside this namespace.
Request OrvanePlatformClient::GetWorkspaceSnapshot(OnSuccess<::Orvane::WorkspaceContainer> onSuccess,
                                                   OnFailure onFailure, const std::string& identifier) {
    return SendRequest(Address(API_GET_WORKSPACE_SNAPSHOT, identifier), onSuccess, onFailure);
}

// Posts to the address that GetWorkspaceSnapshot reads from, with the snapshot as one text field.
Request OrvanePlatformClient::PostWorkspaceSnapshot(OnReply onSuccess, OnFailure onFailure,
                                                    const std::string& identifier, const std::string& snapshotData) {
    const Form form = Form().Add("snapshot_data", snapshotData);
    return SendPostRequest(Address(API_POST_WORKSPACE_SNAPSHOT, identifier), form, onSuccess, onFailure);
}

// Posts to the collection, since the new workspace has no identifier yet. Properties that are not
// set are omitted from the form.
Request OrvanePlatformClient::CreateWorkspace(OnReply onSuccess, OnFailure onFailure, const OptionalText& name,
                                              const OptionalText& description,
                                              const OptionalText& asset_bundle_identifier) {
    const Form form = Form()
                          .AddIfSet("workspace[name]", name)
                          .AddIfSet("workspace[description]", description)
                          .AddIfSet("workspace[asset_bundle_identifier]", asset_bundle_identifier);
    return SendPostRequest(Address(API_REST_WORKSPACES), form, onSuccess, onFailure);
}

Request OrvanePlatformClient::UpdateWorkspace(OnReply onSuccess, OnFailure onFailure, const std::string& identifier,
                                              const OptionalText& new_name, const OptionalText& new_description,
                                              std::optional<bool> isPublic) {
    Form form;
    form.AddIfSet("workspace[name]", new_name).AddIfSet("workspace[description]", new_description);
    // There are three cases: unset leaves the visibility alone, while true and false are both
    // sent. Testing the value instead of its presence would make it impossible to turn a workspace
    // private.
    if (isPublic) form.Add("workspace[is_public]", *isPublic ? "true" : "false");
    return SendPutRequest(Address(API_REST_WORKSPACES, identifier), form, onSuccess, onFailure);
}

// Adds and removes members in one request by repeating a key for each user. Two users to add and
// one to remove give two "workspace[add][]" fields and one "workspace[remove][]" field. Empty
// lists add nothing.
Request OrvanePlatformClient::UpdateWorkspaceAccess(OnReply onSuccess, OnFailure onFailure,
                                                    const std::string& identifier,
                                                    const std::vector<std::string>& uuidsToAdd,
                                                    const std::vector<std::string>& uuidsToRemove) {
    Form form;
    for (const std::string& uuid : uuidsToAdd) form.Add("workspace[add][]", uuid);
    for (const std::string& uuid : uuidsToRemove) form.Add("workspace[remove][]", uuid);
    return SendPutRequest(Address(API_PUT_WORKSPACE_ACCESS, identifier), form, onSuccess, onFailure);
}

// The identifier in the path says everything, so the form is empty.
Request OrvanePlatformClient::GenerateInviteCode(OnReply onSuccess, OnFailure onFailure,
                                                 const std::string& identifier) {
    return SendPostRequest(Address(API_POST_WORKSPACE_GENERATE_INVITE_CODE, identifier), {}, onSuccess, onFailure);
}

// Works without a workspace identifier: the code alone is sent, in the body.
Request OrvanePlatformClient::CheckInviteCode(OnReply onSuccess, OnFailure onFailure, const std::string& invite_code) {
    const Form form = Form().Add("invite_code", invite_code);
    return SendPostRequest(Address(API_POST_WORKSPACE_CHECK_INVITE_CODE), form, onSuccess, onFailure);
}

// The same address as reading or updating the workspace; the DELETE verb makes the difference.
Request OrvanePlatformClient::DeleteWorkspace(OnReply onSuccess, OnFailure onFailure, const std::string& identifier) {
    return SendDeleteRequest(Address(API_REST_WORKSPACES, identifier), {}, onSuccess, onFailure);
}

// The public list is a separate pattern with a query and not a filter applied to the reply.
Request OrvanePlatformClient::GetMediaList(OnReply onSuccess, OnFailure onFailure, bool show_public_objects) {
    return SendRequest(Address(show_public_objects ? API_GET_MEDIA_OBJECTS_LIST_PUBLIC : API_GET_MEDIA_OBJECTS_LIST),
                       onSuccess, onFailure);
}

Request OrvanePlatformClient::GetMediaURL(OnReply onSuccess, OnFailure onFailure, const std::string& identifier) {
    return SendRequest(Address(API_GET_MEDIA_URL, identifier), onSuccess, onFailure);
}

Request OrvanePlatformClient::GetMediaObjectThumbnailURL(OnReply onSuccess, OnFailure onFailure,
                                                         const std::string& identifier) {
    return SendRequest(Address(API_GET_MEDIA_THUMBNAIL_URL, identifier), onSuccess, onFailure);
}

// Takes the file's bytes by value so that a caller can move them in, and moves them on into the
// form to avoid copying a large upload. The file name serves twice, as the object's name and as
// the name of the uploaded part.
Request OrvanePlatformClient::CreateMediaObject(OnReply onSuccess, OnFailure onFailure, std::string fileData,
                                                const std::string& fileName, const std::string& description) {
    Form form;
    form.Add("name", fileName).Add("description", description).AddFile("media_file", std::move(fileData), fileName);
    return SendPostRequest(Address(API_REST_MEDIA_OBJECTS), std::move(form), onSuccess, onFailure);
}

// This and the following setters write to the same object address, and each sends only its own
// field, so the others are not mentioned in the request.
Request OrvanePlatformClient::SetMediaObjectName(OnReply onSuccess, OnFailure onFailure, const std::string& identifier,
                                                 const std::string& newName) {
    return SendPutRequest(Address(API_REST_MEDIA_OBJECTS, identifier), Form().Add("name", newName), onSuccess,
                          onFailure);
}

Request OrvanePlatformClient::SetMediaObjectDescription(OnReply onSuccess, OnFailure onFailure,
                                                        const std::string& identifier,
                                                        const std::string& newDescription) {
    const Form form = Form().Add("description", newDescription);
    return SendPutRequest(Address(API_REST_MEDIA_OBJECTS, identifier), form, onSuccess, onFailure);
}

// The key has no prefix here, while a workspace's visibility is sent as "workspace[is_public]".
Request OrvanePlatformClient::SetMediaObjectIsPublic(OnReply onSuccess, OnFailure onFailure,
                                                     const std::string& identifier, bool isPublic) {
    const Form form = Form().Add("is_public", ToText(isPublic));
    return SendPutRequest(Address(API_REST_MEDIA_OBJECTS, identifier), form, onSuccess, onFailure);
}

// Uploads the image as a file part. The part is named "preview.png" whatever the caller's source
// was called.
Request OrvanePlatformClient::SetMediaObjectPreviewImage(OnReply onSuccess, OnFailure onFailure,
                                                         const std::string& identifier, std::string previewImage) {
    const Form form = Form().AddFile("preview_image", std::move(previewImage), "preview.png");
    return SendPutRequest(Address(API_REST_MEDIA_OBJECTS, identifier), form, onSuccess, onFailure);
}

}  // namespace Quendral::Orvane::Platform
