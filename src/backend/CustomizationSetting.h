#pragma once

#include "common/LoadMode.h"
#include "common/Singleton.h"
#include "engine/scene/content/Asset.h"

namespace engine {
class Texture;
}

namespace Orvane {

/// The branding and configuration of one deployment. A deployment file overrides any of its fields.
class CustomizationSetting : public Asset {
public:
    struct RoomEntry {
        static void Describe(Type<RoomEntry>& type);

        std::string label;
        std::string roomName;  ///< Its bundle.
        Shared<Texture> preview;
        LoadMode assetBundleLoadMode = LoadMode::OnlineClassic;
    };

    static void Describe(Type<CustomizationSetting>& type);

    /// Takes the members that the JSON names, and ignores those it does not know. Throws an `Error` for a wrong kind.
    void Override(const Json& members);

    std::string title;
    std::string startRoom;
    LoadMode startRoomLoadMode = LoadMode::OnlineClassic;
    Pose playerStartPose;
    std::vector<RoomEntry> rooms;  ///< Offered when the back end is off or has none.
    std::string roomAssetBundleBaseURL;

    Color primaryButtonColor = Color::FromBytes(38, 209, 105);
    Color primaryButtonTextColor = Color::black;
    Color secondaryButtonColor = Color::FromBytes(38, 209, 105);
    Color secondaryButtonTextColor = Color::white;
    Color mainBackgroundColor{0.15f, 0.15f, 0.15f, 0.8f};
    Color mainForegroundColor = Color::FromBytes(1, 1, 1);
    Shared<Texture> footerLogo;

    bool hasMainCampus = false;
    Shared<Texture> campusImage;
    std::string campusName = "Awesome Campus Name";
    std::string campusAssetBundleIdentifier = "identifier";

    std::string customURLProtocol = "quendral-orvane://";
    bool useOrvanePlatform = true;
    std::string ServerBaseURL = "https://localhost:7443/api/v1/";
    std::optional<std::string> defaultAuthToken;  ///< What guests send.
    std::string networkRoomPrefix;
    std::string appName, applicationBundleIdentifier, appVersion;

    bool showMediathekForGuests = false;
    bool showWorkspacesForGuests = false;
    bool allowEditModeForGuests = false;

    std::string bundleServerUser, bundleServerPassword;
    std::string sessionHost = "localhost";
    std::uint16_t sessionPort = 7444;
    std::uint16_t chatPort = 7445;
    std::string trustedCertificate;  ///< PEM text. Empty if the servers' certificates come from a public authority.

    bool developerTools = false;   ///< Offers the developer page in the main menu, as `--developer` does.
    std::string speechServiceURL;  ///< The speech-to-text service, e.g. "https://example.org:7443/speech/v1/".
    std::string speechServiceApiKey, speechServiceOrganization;  ///< Secret, and never logged.
    std::string addressEchoURL;                                  ///< Answers with the caller's public address.
    std::string geoLookupURL;  ///< "<address>/city/" below it names the address's city.
};

/// For authoring tools: which of several settings is meant to be active.
class CurrentCustomizationSetting : public Asset {
public:
    static void Describe(Type<CurrentCustomizationSetting>& type);

    Shared<CustomizationSetting> currentCustomizationSetting;
};

/// Publishes the active setting, with the engine's `Deployment` applied, before other components are created.
class CustomizationLoader : public Singleton<CustomizationLoader> {
public:
    static void Describe(Type<CustomizationLoader>& type);

    /// The loader's setting; where there is no loader, the defaults with the deployment applied.
    static const CustomizationSetting& Setting();

    Shared<CustomizationSetting> customizationSetting;

private:
    void OnCreate() override;
};

}  // namespace Orvane
