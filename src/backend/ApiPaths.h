/*
 * Lists the back end's endpoints as format patterns relative to a base address, to be filled in
 * and appended when a request is built. None begins with a slash, because the base address has to
 * end with one. The patterns carry no HTTP verb: the calling method chooses it, so one pattern can
 * serve several operations.
 */
#pragma once

#include <string_view>

// The back end's endpoints, below its base address. {0} stands for an identifier and {1} for the platform.
namespace Quendral::Orvane::Platform {

inline constexpr std::string_view API_POST_JOIN = "seminars/join";
inline constexpr std::string_view API_GET_USERINFO = "userinfos/show";
// The filter is free text inside a query, so it must be escaped first, or an "&" in it would begin
// another parameter.
inline constexpr std::string_view API_GET_FINDUSERS = "userinfos/find?filter={0}";
inline constexpr std::string_view API_POST_REGISTER = "userinfos/register";
inline constexpr std::string_view API_POST_FINISH_REGISTRATION = "userinfos/finish_registration";
inline constexpr std::string_view API_GET_CONTENT = "userinfos/content";
inline constexpr std::string_view API_UPDATE_USERINFO = "userinfos/update";
inline constexpr std::string_view API_VALIDATE_APPUSER = "userinfos/validate";
inline constexpr std::string_view API_POST_SWITCH_ORGANIZATION = "userinfos/switch_organization";
inline constexpr std::string_view API_LOGOUT = "userinfos/logout";
inline constexpr std::string_view API_GET_MEDIA_OBJECTS_LIST = "media_objects/";
inline constexpr std::string_view API_GET_MEDIA_OBJECTS_LIST_PUBLIC = "media_objects/?public";
inline constexpr std::string_view API_POST_MEDIA_UPLOAD = "media_objects/upload";
// With identifier 42 this gives "media_objects/42", a single object. With an empty one it gives
// "media_objects/", the collection that new objects are posted to.
inline constexpr std::string_view API_REST_MEDIA_OBJECTS = "media_objects/{0}";
inline constexpr std::string_view API_GET_MANIFEST = "asset_bundles/manifest?id={0}";
// Works for one workspace and, with an empty identifier, for the whole collection, so listing,
// creating, changing and deleting share it.
inline constexpr std::string_view API_REST_WORKSPACES = "workspaces/{0}";
inline constexpr std::string_view API_REST_TEMPLATES = "templates/{0}";
inline constexpr std::string_view API_GET_WORKSPACES_LIST_SHARED = "workspaces/?shared";
inline constexpr std::string_view API_POST_WORKSPACE_GENERATE_INVITE_CODE = "workspaces/{0}/generate_invite_code";
inline constexpr std::string_view API_POST_WORKSPACE_CHECK_INVITE_CODE = "workspaces/check_invite_code";
inline constexpr std::string_view API_GET_LATEST_APP_VERSION = "app_versions/latest";
// Needs the platform as well as the identifier, unlike the manifest and thumbnail patterns.
inline constexpr std::string_view API_GET_ASSETBUNDLE_URL = "asset_bundles/url?identifier={0}&platform={1}";
inline constexpr std::string_view API_GET_ASSETBUNDLE_URL_FOR_SPACE =
    "asset_bundles/url_for_space?identifier={0}&platform={1}";
inline constexpr std::string_view API_GET_ASSETBUNDLE_THUMBNAIL_URL = "asset_bundles/thumbnail_url?identifier={0}";
inline constexpr std::string_view API_GET_ASSETBUNDLE_THUMBNAIL = "asset_bundles/thumbnail?identifier={0}";
inline constexpr std::string_view API_GET_MEDIA_URL = "media_objects/{0}/url";
inline constexpr std::string_view API_GET_MEDIA_THUMBNAIL_URL = "media_objects/{0}/thumbnail_url";
inline constexpr std::string_view API_GET_WORKSPACE_SNAPSHOT = "workspaces/{0}/snapshot";
// Equal to the pattern for reading; only the verb tells loading from saving.
inline constexpr std::string_view API_POST_WORKSPACE_SNAPSHOT = "workspaces/{0}/snapshot";
inline constexpr std::string_view API_PUT_WORKSPACE_ACCESS = "workspaces/{0}/access";
inline constexpr std::string_view API_GET_HASH_FOR_ASSETBUNDLE = "asset_bundles/hash?identifier={0}&platform={1}";

}  // namespace Quendral::Orvane::Platform
