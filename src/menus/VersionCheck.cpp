/*
 * Compares the release the back end reports with the running one and, if the reported one is
 * newer, offers its download in a dialog. CheckRoutine waits for the reply and hands it to
 * Compare, which parses both version texts and only logs an error when either is malformed.
 * VersionDisplay::ApplicationVersion supplies the running version to the label in the scene and,
 * unless the component names its own, to Compare.
 */
#include "menus/VersionCheck.h"

#include <charconv>

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/core/Text.h"
#include "engine/scene/Search.h"
#include "menus/MenuHost.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

AppVersionNumber AppVersionNumber::Parse(std::string_view text) {
    AppVersionNumber version;
    for (const std::string_view part : Split(text, '.')) {
        int value = -1;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // A part must be a number to its end: 2b stops early, a value too large for int sets the
        // error, and -1 parses but is refused as negative.
        if (error != std::errc{} || end != part.data() + part.size() || value < 0) {
            throw Error("Not a version number: \"{}\"", text);
        }
        version.parts.push_back(value);
    }
    if (version.parts.size() < 2 || version.parts.size() > 4) throw Error("Not a version number: \"{}\"", text);
    return version;
}

void VersionCheck::Describe(Type<VersionCheck>& type) {
    type.Field("applicationVersion", &VersionCheck::applicationVersion);
}

Routine VersionCheck::CheckRoutine() {
    if (hasDoneVersionCheck()) co_return;
    // Set before the wait, so a second VersionCheck that starts meanwhile ends at once. A failed
    // request is therefore not repeated in this run.
    hasDoneVersionCheck() = true;
    Log::Info("Checking for new App Version");
    // Shared, because the callback writes the reply and the routine reads it later.
    auto latest = std::make_shared<std::optional<Platform::AppVersion>>();
    const auto request = OrvanePlatformClient::instance()->GetLatestAppVersion(
        {this, [latest](const ApiMessage& reply) { *latest = reply.app_version; }}, {});
    co_await Until([request] { return request->isDone(); });
    if (!request->success() || !*latest) co_return;
    Compare(**latest);
}

void VersionCheck::Compare(const Platform::AppVersion& latest) {
    const std::string own = applicationVersion.empty() ? VersionDisplay::ApplicationVersion() : applicationVersion;
    try {
        if (AppVersionNumber::Parse(latest.app_version) <= AppVersionNumber::Parse(own)) {
            Log::Info("NO new version available (latest version: {}, this version: {})", latest.app_version, own);
            return;
        }
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return;
    }
    Log::Info("NEW Version Available (latest Version: {}, this version: {})", latest.app_version, own);
    // Copied, as the dialog is answered after the reply behind latest may be gone.
    const std::string address = latest.launcher_url;
    MenuHost::Instance()->Dialog().AskConfirm("", "Eine neue App-Version steht zur Verfügung!", "Abbrechen", "Download",
                                              {this, [address] { MenuHost::Instance()->OpenInBrowser(address); }});
}

void VersionDisplay::Describe(Type<VersionDisplay>& type) {
    type.Field("_versionObject", &VersionDisplay::_versionObject).Required();
}

std::string VersionText::BuiltVersion() {
    return ORVANE_VERSION_TEXT;
}

std::string VersionText::BuildNumber() {
    return ORVANE_BUILD_NUMBER;
}

void VersionText::Describe(Type<VersionText>& type) {
    type.Field("BundleVersionCode", &VersionText::BundleVersionCode);
    type.Field("BundleVersion", &VersionText::BundleVersion);
    type.Field("ApplicationVersion", &VersionText::ApplicationVersion);
}

std::string VersionDisplay::ApplicationVersion() {
    // A deployment may name its own release of the application.
    if (const std::string& deployed = CustomizationLoader::Setting().appVersion; !deployed.empty()) return deployed;
    const auto text = FindFirst<VersionText>(Inactive::Include);
    return text ? text->ApplicationVersion : VersionText::BuiltVersion();
}

// The build number does not follow the deployment's version: it comes from the scene's VersionText
// or from the build itself.
void VersionDisplay::OnStart() {
    const auto text = FindFirst<VersionText>(Inactive::Include);
    const std::string build = text ? text->BundleVersionCode : VersionText::BuildNumber();
    _versionObject->SetText("Version: " + ApplicationVersion() + "\nBuild: " + build);
}

}  // namespace Orvane
