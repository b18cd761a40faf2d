/*
 * Fetches a bundle over HTTP or from the cache and opens it in the background. `Run` turns an
 * exception from `Fetch` into a failed result.
 */
#include "engine/http/BundleRequest.h"

#include "engine/core/Log.h"

namespace engine {

Shared<BundleRequest> BundleRequest::Get(std::string url, std::string name, std::optional<Hash128> version) {
    return std::make_shared<BundleRequest>(std::move(url), std::move(name), version);
}

BundleRequest::BundleRequest(std::string url, std::string name, std::optional<Hash128> version)
    : WebRequest("GET", std::move(url)), name(std::move(name)), version(version) {
    SetMaxResponseBytes(Bundle::mostBytes);
}

float BundleRequest::Progress() const {
    constexpr float downloadShare = 0.9f;
    // Half a download reads as 0.45; once the bytes are there it stays at 0.9 until the request is
    // done.
    return IsDone() ? 1 : downloadShare * (hasBytes ? 1 : DownloadProgress());
}

Routine BundleRequest::Run() {
    try {
        co_await Fetch();
        Finish(HttpResult::Success);
    } catch (const std::exception& error) {
        Finish(HttpResult::DataProcessingError, error.what());
    }
}

Routine BundleRequest::Fetch() {
    co_await NextFrame();
    auto cached = version ? BundleCache::Read(name, *version) : std::nullopt;
    // Noted now because `cached` is moved from below. Without a version there is no cache lookup,
    // so it always downloads.
    const bool downloads = !cached;
    if (downloads) co_await Transfer();
    if (IsDone()) co_return;

    hasBytes = true;
    Shared<Bundle> opened =
        co_await Bundle::OpenInBackground(name, downloads ? std::string(Body()) : std::move(*cached));
    // The request may have ended during the wait; the opened bundle is then dropped and not
    // stored.
    if (IsDone()) co_return;
    bundle = std::move(opened);
    // A full disk costs the next visit a download, but not this one its room.
    if (version && downloads) Guarded(this, [this] { BundleCache::Store(name, *version, Body()); });
}

}  // namespace engine
