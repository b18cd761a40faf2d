#pragma once

#include "common/LoadMode.h"
#include "engine/http/BundleRequest.h"
#include "rooms/Prelude.h"

namespace Orvane {

/// Fetches a room's bundle, one at a time. A version that the `BundleCache` holds is not downloaded again.
class AssetBundleLoader : public Component {
public:
    using LoadMode = ::Orvane::LoadMode;
    /// Receives short texts for the user; an empty one means that there is nothing to say.
    using Progress = Delegate<void(const std::string&)>;

    static void Describe(Type<AssetBundleLoader>& type);

    static constexpr const char* PLATFORM = "Android";

    /// Poll `isDone`, then read `loadedAssetBundle`. A name with a separator or ".." fails.
    void LoadAssetBundle(std::string bundleName, Progress progressUpdate, LoadMode assetBundleLoadMode);
    void ClearCache();

    static std::string FormatByteToMB(std::uint64_t size);
    /// A progress text: the words in the user's language, then the figures as they stand.
    static std::string Counted(std::string words, const std::string& figures);
    static std::optional<Hash128> GetHashFromManifest(std::string_view manifestText);

    std::string bundleBaseURL;
    Shared<Bundle> loadedAssetBundle;  ///< Null after a failure.
    bool isDone = false;
    /// 0..1: how far the download and the opening of the bundle have come.
    float Fraction() const { return fraction; }
    Event<> onLoadingDone;

private:
    Routine Load(std::string name, LoadMode mode);
    Routine LoadFromServer(std::string name);
    Routine LoadFromStreamingAssets(std::string name);
    Routine LoadFromPlatform(std::string identifier, LoadMode mode);
    /// Whether the version last downloaded is in the cache.
    bool FindVersionOffline(const std::string& name);
    void Report(const std::string& text) const;
    Routine FetchVersion(std::string manifestAddress);
    Routine FetchDownloadSize(std::string address);
    Routine FetchAssetBundleURL(std::string identifier, LoadMode mode);
    Routine Download(Shared<BundleRequest> request, std::string name, bool cached);

    Progress progress;
    float fraction = 0;  ///< 0..1.
    RoutineHandle loading;
    std::optional<Hash128> versionInServer;
    bool thereIsNoVersionInServer = false;
    std::uint64_t downloadSize = 0;  ///< Bytes; 0 until known.
    std::optional<std::string> assetBundleURL;
    bool gotAssetBundleURL = false;
};

}  // namespace Orvane
