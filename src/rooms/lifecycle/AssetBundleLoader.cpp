/*
 * Loads one named bundle at a time and leaves it in loadedAssetBundle, which stays null on
 * failure. LoadAssetBundle resets the state and starts Load, which picks the source by mode. Both
 * online sources look for a version hash, check it against the bundle cache and meet in Download,
 * which polls the request and reports progress. The routines hand results to each other through
 * fields such as versionInServer, downloadSize and assetBundleURL, so two loads must not overlap.
 */
#include "rooms/lifecycle/AssetBundleLoader.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/core/storage/Preferences.h"
#include "engine/http/Url.h"
#include "rooms/InfoPopup.h"
#include "rooms/OrvaneConfig.h"

namespace Orvane {

using Quendral::Orvane::Platform::ApiMessage;
using Quendral::Orvane::Platform::OrvanePlatformClient;

namespace {

/// A name goes into an address, a file path and the cache key, so it must stay one plain word.
bool IsPlainName(std::string_view name) {
    // "room-1" passes; "a/b", "c:x", "a..b" and an empty name do not.
    return !name.empty() && name != "." && name.find("..") == name.npos && name.find_first_of("/\\:") == name.npos;
}

// Out-of-range progress is clamped: 0.456 becomes "46%" and 1.2 becomes "100%".
std::string Percent(float progress) {
    return fmt::format("{:.0f}%", std::clamp(progress, 0.f, 1.f) * 100);
}

// A copy answered from a cache on the way could hide a newer version, so the manifest and size
// requests ask for a fresh reply.
void AddNoCacheHeaders(WebRequest& request) {
    request.SetHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request.SetHeader("Pragma", "no-cache");
}

void AddBasicAuthorization(WebRequest& request) {
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    request.SetHeader("Authorization", BasicAuthorization(setting.bundleServerUser, setting.bundleServerPassword));
}

}  // namespace

void AssetBundleLoader::Describe(Type<AssetBundleLoader>& type) {
    type.Field("bundleBaseURL", &AssetBundleLoader::bundleBaseURL);
    type.Operation("ClearCache", &AssetBundleLoader::ClearCache);
}

// Counts 1024 * 1024 bytes to the megabyte: 1572864 gives "1.50 MB".
std::string AssetBundleLoader::FormatByteToMB(std::uint64_t size) {
    if (size == 0) return "0 MB";
    return fmt::format("{:.2f} MB", double(size) / 1024 / 1024);
}

// Takes the sixth non-empty line and parses what stands between its first and second colon, or up
// to its end: "Hash: 12ab" yields "12ab". The line is found by position and its key is not
// checked, so the layout above it matters.
std::optional<Hash128> AssetBundleLoader::GetHashFromManifest(std::string_view manifestText) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= manifestText.size();) {
        const std::size_t end = std::min(manifestText.find_first_of("\r\n", start), manifestText.size());
        if (end > start) lines.push_back(manifestText.substr(start, end - start));
        // At the end of the text this steps past size() and ends the loop. Between "\r" and "\n"
        // it leaves an empty piece, which is skipped, so both kinds of line ending give the same
        // count.
        start = end + 1;
    }
    if (lines.size() < 6) return std::nullopt;
    const std::string_view line = lines[5];
    const std::size_t first = line.find(':');
    if (first == line.npos) return std::nullopt;
    const std::size_t second = line.find(':', first + 1);
    return Hash128::Parse(Trim(line.substr(first + 1, second == line.npos ? line.npos : second - first - 1)));
}

void AssetBundleLoader::ClearCache() {
    Log::Info("ClearCache, result: {}", BundleCache::Clear() ? "true" : "false");
}

void AssetBundleLoader::LoadAssetBundle(std::string bundleName, Progress progressUpdate, LoadMode assetBundleLoadMode) {
    // Cleared first, so that a load that cannot even start never hands out the previous room's bundle.
    loadedAssetBundle = nullptr;
    isDone = false;
    fraction = 0;
    progress = std::move(progressUpdate);
    // Both loads would write the same fields, so the older one ends first. If it was still under
    // way, its onLoadingDone is not raised.
    loading.Stop();
    loading = StartRoutine(Load(std::move(bundleName), assetBundleLoadMode));
}

Routine AssetBundleLoader::Load(std::string name, LoadMode mode) {
    isDone = false;
    loadedAssetBundle = nullptr;
    if (!IsPlainName(name)) {
        Log::Warning("Refusing the bundle name \"{}\"", name);
    } else if (mode == LoadMode::OnlineClassic) {
        co_await LoadFromServer(name);
    } else if (mode == LoadMode::StreamingAssets) {
        co_await LoadFromStreamingAssets(name);
    } else if (mode == LoadMode::OnlinePlatform || mode == LoadMode::OnlinePlatformSpace ||
               mode == LoadMode::Workspace) {
        co_await LoadFromPlatform(name, mode);
    }
    // A refused name, an unhandled mode and a failed source all arrive here with a null bundle, so
    // the caller is told of the end in each case.
    if (!loadedAssetBundle) Log::Warning("Failed to load AssetBundle \"{}\"!", name);
    // Set before the event, so that listeners already see the load as finished.
    isDone = true;
    onLoadingDone.Raise();
}

// Only the words are looked up in the message table; the figures change constantly and could not
// serve as keys.
std::string AssetBundleLoader::Counted(std::string words, const std::string& figures) {
    return InfoPopup::Localized(std::move(words)).Resolve() + " " + figures;
}

void AssetBundleLoader::Report(const std::string& text) const {
    if (progress) progress(text);
}

Routine AssetBundleLoader::LoadFromServer(std::string name) {
    Log::Info("Trying to load AssetBundle From Server: {}", name);
    const std::string address = bundleBaseURL + "/" + PLATFORM + "/" + UrlEscape(name);
    bool cached = false;
    if (!IsReachable(address) || OrvaneConfig::OfflineMode()) {
        // With no server to ask, the version is the one remembered from the last successful load
        // of this name.
        cached = FindVersionOffline(name);
    } else {
        Log::Info("Loading manifest from server for bundle {}", name);
        Report("Check for new version on server.");
        co_await FetchVersion(address + ".manifest");
        Log::Info("Loading manifest from server for bundle {}... done.", name);
        Report("");
        // Without a version there is no key for the cache, so the load ends here without a bundle.
        if (thereIsNoVersionInServer) {
            Log::Info("There is no version in server!");
            co_return;
        }
        Log::Info("Version in Server: {}", versionInServer->ToString());
        cached = BundleCache::Has(name, *versionInServer);
        Log::Info("isCached? {}", cached);
        // The size only serves the download display, so a cached bundle saves the extra request.
        if (!cached) {
            Report("Get download size from server.");
            co_await FetchDownloadSize(address);
        }
    }
    const auto request = BundleRequest::Get(address, name, versionInServer);
    AddBasicAuthorization(*request);
    Log::Info("Loading Asset Bundle {}", name);
    co_await Download(request, name, cached);
    // The version is remembered only once its bundle has loaded; otherwise a later offline start
    // would look for one that never arrived.
    if (!loadedAssetBundle || !versionInServer) co_return;
    Log::Info("Saving version {} of {}", versionInServer->ToString(), name);
    Preferences::SetString(name + ".hash", versionInServer->ToString());
    Preferences::Save();
}

bool AssetBundleLoader::FindVersionOffline(const std::string& name) {
    const std::string key = name + ".hash";
    versionInServer = Preferences::Has(key) ? Hash128::Parse(Preferences::GetString(key)) : std::nullopt;
    // The stored hash can outlive the bundle, for instance after ClearCache, so having a version
    // is not enough.
    const bool cached = versionInServer && BundleCache::Has(name, *versionInServer);
    if (versionInServer) {
        Log::Info("Version taken from the preferences: {}", versionInServer->ToString());
        Log::Info("isCached? {}", cached);
    }
    if (cached) {
        Report("Fetch locally cached version.");
    } else {
        Log::Warning("OffLineMode and AssetBundle not in Cache");
        Report("Not found in local cache!");
    }
    return cached;
}

Routine AssetBundleLoader::FetchVersion(std::string manifestAddress) {
    Log::Info("Get Version in server for {}", manifestAddress);
    const auto request = WebRequest::Get(manifestAddress);
    AddBasicAuthorization(*request);
    AddNoCacheHeaders(*request);
    co_await request->Send();
    // Clears the version of an earlier load, which a failed request would otherwise leave in
    // place.
    versionInServer = std::nullopt;
    if (!request->Succeeded()) {
        Log::Info("{}{}: {}", request->Status() == 404 ? "No manifest found at " : "Error while getting manifest at ",
                  manifestAddress, request->ErrorText());
    } else {
        Log::Info("Response: {}", request->Status());
        versionInServer = GetHashFromManifest(request->Body());
    }
    // A failed request and a manifest that cannot be parsed count alike as no version.
    thereIsNoVersionInServer = !versionInServer;
}

Routine AssetBundleLoader::FetchDownloadSize(std::string address) {
    const auto request = WebRequest::Head(address);
    AddBasicAuthorization(*request);
    AddNoCacheHeaders(*request);
    co_await request->Send();
    if (!request->Succeeded()) {
        Log::Error("Error While Getting Length: {}", request->ErrorText());
        // Zero stands for unknown; Download then asks its own request for the length.
        downloadSize = 0;
    } else {
        downloadSize = request->ContentLength();
    }
}

Routine AssetBundleLoader::LoadFromStreamingAssets(std::string name) {
    Log::Info("Trying to load AssetBundle From StreamingAssets: {}", name);
    const std::string path = std::string("bundles/") + PLATFORM + "/" + name;
    Log::Info("Path: {}", path);
    Library& content = Service<Library>();
    if (!content.Has(path)) co_return;
    Report(Counted("Package loading", "0%"));
    Task<Shared<Bundle>> opening = Bundle::OpenInBackground(name, content.Bytes(path));
    while (!opening.IsDone()) co_await NextFrame();
    // Result rethrows an error from the background opening. Caught here, it leaves the bundle null
    // and lets Load run on to raise onLoadingDone.
    try {
        loadedAssetBundle = opening.Result();
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
    fraction = 1;
    Report(Counted("Package loading", "100%"));
}

Routine AssetBundleLoader::LoadFromPlatform(std::string identifier, LoadMode mode) {
    Log::Info("Loading AssetBundle hash for bundle {}", identifier);
    Report("Check for new version on server.");
    const Ref<OrvanePlatformClient> platform = OrvanePlatformClient::instance();
    if (!platform) co_return;
    std::optional<Hash128> hash;
    // The callback writes to a local by reference, which holds because this routine waits here
    // until the request is through.
    co_await platform->GetHashForAssetBundleRoutine(
        [&hash](const std::optional<std::string>& text) {
            if (text) hash = Hash128::Parse(*text);
            Log::Info("Version in Server: {}", text.value_or(""));
        },
        [](const std::string& error) { Log::Error("Failed to get Hash from platform server: {}", error); }, identifier);
    // A cached version needs no address from the platform. Without a hash nothing can be looked
    // up, and the bundle is downloaded.
    if (hash && BundleCache::Has(identifier, *hash)) {
        Log::Info("Version is in Cache - great!");
        assetBundleURL = "";
    } else {
        co_await FetchAssetBundleURL(identifier, mode);
        if (!assetBundleURL) {
            Log::Warning("AssetBundle {} not found", identifier);
            co_return;
        }
        Log::Info("Got assetBundleURL: {}", *assetBundleURL);
    }
    const auto request = BundleRequest::Get(*assetBundleURL, identifier, hash);
    platform->AddAuthTokenToRequest(*request);
    Log::Info("Loading Asset Bundle {}", identifier);
    // Drops the size left by an earlier load, so that Download reads the length of this request.
    downloadSize = 0;
    co_await Download(request, identifier, hash && assetBundleURL->empty());
}

Routine AssetBundleLoader::FetchAssetBundleURL(std::string identifier, LoadMode mode) {
    // Reset before the request goes out, since the wait below ends on this flag. Both callbacks
    // set it, or a failure would leave the routine waiting forever; a null address then tells the
    // failure apart.
    gotAssetBundleURL = false;
    assetBundleURL = std::nullopt;
    const auto received = [this](const ApiMessage& reply) {
        assetBundleURL = reply.asset_bundle_url;
        gotAssetBundleURL = true;
    };
    const auto failed = [this](const std::string&) {
        assetBundleURL = std::nullopt;
        gotAssetBundleURL = true;
    };
    const Ref<OrvanePlatformClient> platform = OrvanePlatformClient::instance();
    // Only a space has a lookup of its own; the other platform modes, workspaces included, share
    // the second one.
    const auto request = mode == LoadMode::OnlinePlatformSpace
                             ? platform->GetAssetBundleURLForSpace(received, failed, identifier)
                             : platform->GetAssetBundleURL(received, failed, identifier);
    co_await Until([this] { return gotAssetBundleURL; });
}

Routine AssetBundleLoader::Download(Shared<BundleRequest> request, std::string name, bool cached) {
    // The task is kept and not awaited, so the loop below can report progress in each frame while
    // it runs.
    Task<> sending = request->Send();
    while (!request->IsDone()) {
        // The length may not be known in the first frames, so it is asked for again until it is
        // more than zero.
        if (downloadSize == 0) downloadSize = request->ContentLength();
        // Downloading takes the first four fifths of the bar, opening the rest.
        if (cached || request->HasBytes()) {
            // Half downloaded gives 0.8 * 0.5 = 0.4, and half opened gives 0.8 + 0.2 * 0.5 = 0.9.
            // The maximum keeps the bar from moving backwards when the phase changes.
            fraction = std::max(fraction, 0.8f + 0.2f * request->Progress());
            Report(Counted("Package loading", Percent(request->Progress())));
        } else {
            fraction = std::max(fraction, 0.8f * request->DownloadProgress());
            Report(Counted("Package downloading", Percent(request->DownloadProgress()) + "\n" +
                                                      FormatByteToMB(request->DownloadedBytes()) + "/" +
                                                      FormatByteToMB(downloadSize)));
        }
        co_await NextFrame();
    }
    Log::Info("Done. Downloaded {} bytes", request->DownloadedBytes());
    if (!request->Succeeded()) {
        Log::Warning("Loading {} failed: {}", name, request->ErrorText());
        // The bundle is still null from the start of Load, which is how the callers recognise the
        // failure.
        co_return;
    }
    loadedAssetBundle = request->GetBundle();
    fraction = 1;
}

}  // namespace Orvane
