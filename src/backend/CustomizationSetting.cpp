/*
 * Describes the deployment's settings to the type system and makes the active ones available to
 * the rest of the program. The field descriptions serve a second purpose: Override reads the
 * deployment's JSON through them, so they decide which members a deployment can set. When the
 * loader is created it applies the deployment to its own setting, and Setting() then hands that
 * out. Where no loader with a setting exists, Setting() builds one from the defaults and the same
 * deployment.
 */
#include "backend/CustomizationSetting.h"

#include "backend/Deployment.h"
#include "engine/render/Texture.h"
#include "engine/scene/types/PoseCodec.h"

namespace Orvane {
namespace {

// Stays empty until Setting() is first called without a usable loader, then keeps the setting made
// there so that the returned reference remains valid.
const Static<Shared<CustomizationSetting>> withoutLoader;

}  // namespace

void CustomizationSetting::RoomEntry::Describe(Type<RoomEntry>& type) {
    type.Field("label", &RoomEntry::label);
    type.Field("roomName", &RoomEntry::roomName);
    type.Field("preview", &RoomEntry::preview);
    type.Field("assetBundleLoadMode", &RoomEntry::assetBundleLoadMode);
}

// These names are also the keys of a deployment file. Renaming one here means that the old key is
// ignored without an error, and a field that is not listed cannot be overridden.
void CustomizationSetting::Describe(Type<CustomizationSetting>& type) {
    using Setting = CustomizationSetting;
    type.Base<Asset>();
    type.Field("title", &Setting::title);
    type.Field("startRoom", &Setting::startRoom);
    type.Field("startRoomLoadMode", &Setting::startRoomLoadMode);
    type.Field("playerStartPose", &Setting::playerStartPose);
    type.Field("rooms", &Setting::rooms);
    type.Field("roomAssetBundleBaseURL", &Setting::roomAssetBundleBaseURL);
    type.Field("primaryButtonColor", &Setting::primaryButtonColor);
    type.Field("primaryButtonTextColor", &Setting::primaryButtonTextColor);
    type.Field("secondaryButtonColor", &Setting::secondaryButtonColor);
    type.Field("secondaryButtonTextColor", &Setting::secondaryButtonTextColor);
    type.Field("mainBackgroundColor", &Setting::mainBackgroundColor);
    type.Field("mainForegroundColor", &Setting::mainForegroundColor);
    type.Field("footerLogo", &Setting::footerLogo);
    type.Field("hasMainCampus", &Setting::hasMainCampus);
    type.Field("campusImage", &Setting::campusImage);
    type.Field("campusName", &Setting::campusName);
    type.Field("campusAssetBundleIdentifier", &Setting::campusAssetBundleIdentifier);
    type.Field("customURLProtocol", &Setting::customURLProtocol);
    type.Field("useOrvanePlatform", &Setting::useOrvanePlatform);
    type.Field("ServerBaseURL", &Setting::ServerBaseURL);
    type.Field("defaultAuthToken", &Setting::defaultAuthToken);
    type.Field("networkRoomPrefix", &Setting::networkRoomPrefix);
    type.Field("appName", &Setting::appName);
    type.Field("applicationBundleIdentifier", &Setting::applicationBundleIdentifier);
    type.Field("appVersion", &Setting::appVersion);
    type.Field("showMediathekForGuests", &Setting::showMediathekForGuests);
    type.Field("showWorkspacesForGuests", &Setting::showWorkspacesForGuests);
    type.Field("allowEditModeForGuests", &Setting::allowEditModeForGuests);
    type.Field("bundleServerUser", &Setting::bundleServerUser);
    type.Field("bundleServerPassword", &Setting::bundleServerPassword);
    type.Field("sessionHost", &Setting::sessionHost);
    type.Field("sessionPort", &Setting::sessionPort);
    type.Field("chatPort", &Setting::chatPort);
    type.Field("trustedCertificate", &Setting::trustedCertificate);
    type.Field("developerTools", &Setting::developerTools);
    type.Field("speechServiceURL", &Setting::speechServiceURL);
    type.Field("speechServiceApiKey", &Setting::speechServiceApiKey);
    type.Field("speechServiceOrganization", &Setting::speechServiceOrganization);
    type.Field("addressEchoURL", &Setting::addressEchoURL);
    type.Field("geoLookupURL", &Setting::geoLookupURL);
}

// Members that the JSON leaves out keep their present value, so this can be laid over defaults or
// over an authored asset.
void CustomizationSetting::Override(const Json& members) {
    Reader reader;
    // The deployment also holds members that are no fields of this class, such as "appIDChat", and
    // these must not make the reading fail.
    reader.ignoreUnknownFields = true;
    TypeOf<CustomizationSetting>().Read(this, members, reader);
}

void CurrentCustomizationSetting::Describe(Type<CurrentCustomizationSetting>& type) {
    type.Base<Asset>();
    type.Field("currentCustomizationSetting", &CurrentCustomizationSetting::currentCustomizationSetting);
}

void CustomizationLoader::Describe(Type<CustomizationLoader>& type) {
    // Puts the loader ahead of components with the default order, which may ask for the setting
    // while they are being created.
    type.Order(-1);
    type.Field("customizationSetting", &CustomizationLoader::customizationSetting).Required();
}

void CustomizationLoader::OnCreate() {
    Singleton::OnCreate();
    // Only the loader that became the instance applies the deployment, so the base class has to
    // run first. The override changes the shared asset itself, not a copy.
    if (IsInstance() && customizationSetting) customizationSetting->Override(Service<Deployment>().members);
}

const CustomizationSetting& CustomizationLoader::Setting() {
    // A loader without a setting is treated like no loader at all.
    if (Instance() && Instance()->customizationSetting) return *Instance()->customizationSetting;
    if (!withoutLoader()) {
        withoutLoader() = std::make_shared<CustomizationSetting>();
        withoutLoader()->Override(Service<Deployment>().members);
    }
    return *withoutLoader();
}

}  // namespace Orvane
