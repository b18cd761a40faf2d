#include <algorithm>

#include "engine/http/Url.h"
#include "services/api/Call.h"

namespace services {
namespace {

const Organisation& OrganisationOf(const Call& call) {
    return call.store.catalogue.OrganisationOrHome(call.caller.organisation);
}

Json DescribeRoom(const Place& room) {
    return Json::Members{{"locationName", room.name},
                         {"description", room.description},
                         {"assetBundleName", room.bundle},
                         {"loadMode", room.loadMode},
                         {"singleUserOnly", room.singleUserOnly}};
}

Json DescribeSpace(const Place& space) {
    return Json::Members{{"name", space.name}, {"description", space.description}, {"identifier", space.bundle}};
}

Json DescribeTemplate(const Place& place) {
    return Json::Members{{"name", place.name},
                         {"description", place.description},
                         {"identifier", place.bundle},
                         {"asset_bundle_identifier", place.bundle}};
}

Reply Content(Call& call) {
    const Organisation& organisation = OrganisationOf(call);
    return Json::Members{{"content", ListOf(organisation.rooms, DescribeRoom)},
                         {"spaces", ListOf(organisation.spaces, DescribeSpace)},
                         {"workspaces", OwnAndPublicWorkspaces(call)},
                         {"startRoomAssetBundleName", organisation.startRoom.bundle},
                         {"startRoomLoadMode", organisation.startRoom.loadMode},
                         {"org_name", organisation.name},
                         {"org_identifier", organisation.identifier}};
}

Reply Templates(Call& call) {
    return Json::Members{{"templates", ListOf(OrganisationOf(call).templates, DescribeTemplate)}};
}

Reply JoinSeminar(Call& call) {
    if (call.caller.member.empty()) throw Refusal(400, "A guest needs a guest id to join a seminar.");
    const Row seminar = call.RedeemCode(
        "seminarCode",
        [&](const std::string& code) {
            return call.database.First("SELECT name, session FROM seminars WHERE code = ?1 AND organisation = ?2",
                                       {code, call.caller.organisation});
        },
        call.caller.uuid);
    const auto& seminars = OrganisationOf(call).seminars;
    const auto room = std::ranges::find(seminars, seminar.Text("name"), &Place::name);
    if (room == seminars.end()) throw Refusal(404, "This seminar is no longer offered.");
    // The session admits only those who gave the code.
    call.database.Run("INSERT OR REPLACE INTO seminar_entries VALUES (?1, ?2, ?3)",
                      {seminar.Text("session"), call.caller.member, call.Now()});
    return Json::Members{{"message", "Welcome to " + room->name + "."},
                         {"seminar", Json::Members{{"role", "participant"},
                                                   {"locationName", room->name},
                                                   {"assetBundleName", room->bundle},
                                                   {"sessionRoomName", seminar.Text("session")},
                                                   {"assetBundleLoadMode", room->loadMode}}}};
}

Reply LatestVersion(Call& call) {
    return Json::Members{{"app_version", call.store.catalogue.version}};
}

std::optional<Row> FindBundle(Call& call, const std::string& name) {
    return call.database.First("SELECT * FROM bundles WHERE name = ?1",
                               {name == Catalogue::customTemplate ? call.store.catalogue.customBundle : name});
}

Row Bundle(Call& call, const std::string& name) {
    auto bundle = FindBundle(call, name);
    if (!bundle) throw Refusal(404, "There is no such bundle.");
    return std::move(*bundle);
}

Reply BundleHash(Call& call) {
    return Json::Members{{"hash", Bundle(call, call.Query("identifier")).Text("hash")}};
}

Reply BundleUrl(Call& call) {
    const std::string name = engine::UrlEscape(Bundle(call, call.Query("identifier")).Text("name"));
    return Json::Members{{"asset_bundle_url", call.store.settings.origin + "/bundles/Android/" + name}};
}

Reply BundleThumbnailUrl(Call& call) {
    const auto bundle = FindBundle(call, call.Query("identifier"));
    if (!bundle || bundle->Text("thumbnail").empty()) return Reply::Message("This room has no preview.");
    return Json::Members{{"thumbnail_url", call.store.FileUrl(bundle->Text("thumbnail"))}};
}

Reply BundleManifest(Call& call) {
    const auto bundle = call.database.First("SELECT hash, manifest FROM bundles WHERE id = ?1", {call.Query("id")});
    if (!bundle) throw Refusal(404, "There is no such manifest.");
    return Json::Members{{"hash", bundle->Text("hash")}, {"message", bundle->Text("manifest")}};
}

Reply BundleFile(Call& call) {
    constexpr std::string_view suffix = ".manifest";
    if (!call.id.ends_with(suffix)) return call.SendFile(Bundle(call, call.id).Text("file"));
    return {Bundle(call, call.id.substr(0, call.id.size() - suffix.size())).Text("manifest"), "text/plain"};
}

}  // namespace

Routes ContentRoutes() {
    using enum Audience;
    return {{"GET", "/api/v1/userinfos/content", GuestsAndUp, Content},
            {"GET", "/api/v1/templates", GuestsAndUp, Templates},
            {"POST", "/api/v1/seminars/join", GuestsAndUp, JoinSeminar},
            {"GET", "/api/v1/app_versions/latest", GuestsAndUp, LatestVersion},
            {"GET", "/api/v1/asset_bundles/hash", GuestsAndUp, BundleHash},
            {"GET", "/api/v1/asset_bundles/url", GuestsAndUp, BundleUrl},
            {"GET", "/api/v1/asset_bundles/url_for_space", GuestsAndUp, BundleUrl},
            {"GET", "/api/v1/asset_bundles/thumbnail_url", GuestsAndUp, BundleThumbnailUrl},
            {"GET", "/api/v1/asset_bundles/manifest", GuestsAndUp, BundleManifest},
            {"GET", "/bundles/Android/*", BundleReaders, BundleFile}};
}

}  // namespace services
