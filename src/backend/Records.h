#pragma once

#include "engine/core/records/JsonRecord.h"

// What the back end answers with. Read them with `JsonRecord::Read<T>`. A text is optional where its absence means
// something else than "", and an absent list is an empty one.
namespace Quendral::Orvane::Platform {

using engine::JsonRecord;
using OptionalText = std::optional<std::string>;

struct Seminar {
    void Members(auto member) {
        member("role", role), member("locationName", locationName), member("assetBundleName", assetBundleName);
        member("sessionRoomName", sessionRoomName);
        member("assetBundleLoadMode", JsonRecord::NullTolerant<int>{assetBundleLoadMode});
    }

    std::string role;
    std::string locationName;
    std::string assetBundleName;  ///< Empty when there is nothing to enter.
    std::string sessionRoomName;
    int assetBundleLoadMode = 0;
};

struct Content {
    void Members(auto member) {
        member("locationName", locationName), member("description", description);
        member("assetBundleName", assetBundleName), member("loadMode", JsonRecord::NullTolerant<int>{loadMode});
        member("singleUserOnly", JsonRecord::NullTolerant<bool>{singleUserOnly});
    }

    std::string locationName;
    OptionalText description;
    std::string assetBundleName;
    int loadMode = 0;
    bool singleUserOnly = false;
};

struct Space {
    void Members(auto member) {
        member("name", name), member("description", description), member("identifier", identifier);
    }

    std::string name, description, identifier;
};

struct Workspace {
    void Members(auto member) {
        member("name", name), member("description", description), member("identifier", identifier);
        member("asset_bundle_identifier", asset_bundle_identifier);
        member("asset_bundle_access_key", asset_bundle_access_key), member("owner_uuid", owner_uuid);
        member("owner_username", owner_username), member("owner_unique_username", owner_unique_username);
        member("is_public", is_public), member("invite_code", invite_code), member("updated_at", updated_at);
    }

    std::string name;
    OptionalText description;
    std::string identifier;
    std::string asset_bundle_identifier;
    std::string asset_bundle_access_key;
    std::string owner_uuid, owner_username, owner_unique_username;
    bool is_public = false;
    std::string invite_code;
    engine::WallTime updated_at;
};

struct Template {
    void Members(auto member) {
        member("name", name), member("description", description), member("identifier", identifier);
        member("asset_bundle_identifier", asset_bundle_identifier);
    }

    std::string name;
    OptionalText description;
    std::string identifier;
    std::string asset_bundle_identifier;
};

struct MediaObject {
    void Members(auto member) {
        member("name", name), member("description", description), member("identifier", identifier);
        member("mime_type", mime_type), member("owner_uuid", owner_uuid);
        member("owner_unique_username", owner_unique_username), member("is_public", is_public);
        member("updated_at", updated_at);
    }

    std::string name, description, identifier, mime_type;
    std::string owner_uuid, owner_unique_username;
    bool is_public = false;
    engine::WallTime updated_at;
};

struct AppUser {
    void Members(auto member) {
        member("email", email), member("username", username), member("unique_username", unique_username);
        member("uuid", uuid), member("avatar_model_id", avatar_model_id), member("org_name", org_name);
        member("member_organizations", member_organizations);
    }

    OptionalText email;
    OptionalText username;         ///< The display name.
    OptionalText unique_username;  ///< The user id.
    OptionalText uuid;
    OptionalText avatar_model_id;
    OptionalText org_name;
    std::vector<std::string> member_organizations;
};

struct AppVersion {
    void Members(auto member) {
        member("app_name", app_name), member("app_version", app_version), member("launcher_url", launcher_url);
        member("release_date", release_date);
    }

    std::string app_name, app_version, launcher_url, release_date;
};

/// The envelope of every reply but the snapshot. An operation fills only the members that concern it.
struct ApiMessage {
    void Members(auto member) {
        member("message", message), member("seminar", seminar), member("auth_token", auth_token);
        member("user_email", user_email), member("org_name", org_name), member("org_identifier", org_identifier);
        member("startRoomAssetBundleName", startRoomAssetBundleName), member("startRoomLoadMode", startRoomLoadMode);
        member("content", content), member("spaces", spaces), member("workspace", workspace);
        member("workspaces", workspaces), member("templates", templates), member("media_object", media_object);
        member("media_objects", media_objects), member("asset_bundle_url", asset_bundle_url);
        member("media_file_url", media_file_url), member("thumbnail_url", thumbnail_url), member("hash", hash);
        member("app_user", app_user), member("app_users", app_users), member("app_version", app_version);
        member("outbox", outbox);
        member("guests", guests);
    }

    std::string message;
    std::optional<Seminar> seminar;
    std::string auth_token;
    std::string user_email;
    std::string org_name, org_identifier;
    std::string startRoomAssetBundleName;
    int startRoomLoadMode = 0;
    std::vector<Content> content;
    std::vector<Space> spaces;
    std::optional<Workspace> workspace;
    std::vector<Workspace> workspaces;
    std::vector<Template> templates;
    std::optional<MediaObject> media_object;
    std::vector<MediaObject> media_objects;
    OptionalText asset_bundle_url, media_file_url, thumbnail_url;
    OptionalText hash;
    std::optional<AppUser> app_user;
    std::vector<AppUser> app_users;
    std::vector<AppUser> guests;  ///< Of a workspace, for its owner: who came with the invite code as a guest.
    std::optional<AppVersion> app_version;
    /// Where a server on this machine without a mail server left the mail with the sign-in code.
    OptionalText outbox;
};

}  // namespace Quendral::Orvane::Platform
