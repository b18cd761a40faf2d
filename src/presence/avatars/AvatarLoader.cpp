/*
 * Turns avatar ids and addresses into scene objects and portrait sprites. GetAvatar checks the id,
 * builds the address and goes through LoadAvatar_ServiceCore to FetchModel, which downloads and
 * parses a model once and shares it through a static map keyed by address. LoadAvatar_Gltf uses
 * the same map for arbitrary addresses. GetPortrait tries the built-in list before it asks the
 * service. Failures are logged and come back as an empty result or a call to onFail, not as
 * exceptions from decoding.
 */
#include "presence/avatars/AvatarLoader.h"

#include "engine/anim/model/Model.h"
#include "engine/http/WebRequest.h"
#include "engine/render/image/Image.h"
#include "presence/avatars/AvatarDataManagement.h"
#include "presence/avatars/AvatarList.h"

namespace Orvane {
namespace {

constexpr std::string_view customAvatarLabel = "CustomAvatar_";

// The service names the kinds, as "fullbody" and "masculine"; numbers are taken too.
int KindOf(const Json* value, std::initializer_list<std::string_view> names) {
    // The result is an index into `names`, which the caller casts to an enum, so the names must
    // stand in the order of the enum's values. "halfbody" gives 2, and an absent or unknown value
    // gives 0, which is None in both enums. Numbers are clamped: with three names, 7 becomes 2 and
    // -1 becomes 0.
    if (!value) return 0;
    if (value->IsNumber()) return Clamp(static_cast<int>(value->AsInteger()), 0, int(names.size()) - 1);
    if (!value->IsString()) return 0;
    const auto found = std::ranges::find(names, value->AsString());
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

AvatarMetadata ReadMetadata(const Json& extras) {
    if (!extras.IsObject()) return {};
    return {static_cast<AvatarMetadata::BodyType>(KindOf(extras.Find("bodyType"), {"none", "fullbody", "halfbody"})),
            static_cast<AvatarMetadata::OutfitGender>(
                KindOf(extras.Find("outfitGender"), {"none", "masculine", "feminine", "neutral"}))};
}

// DecodeImage may throw on bytes that are no picture. The exception is caught here, so callers
// need only test the optional.
std::optional<ui::Sprite> SpriteOf(const std::string& bytes, std::string name) {
    try {
        auto texture = std::make_shared<Texture>(DecodeImage(bytes));
        texture->name = std::move(name);
        return ui::Sprite(texture);
    } catch (const std::exception& error) {
        Log::Error("AvatarLoader: the portrait cannot be read: {}", error.what());
        return std::nullopt;
    }
}

// The portrait service answers for the address of a model.
std::string PortraitOfModel(std::string_view modelUrl) {
    // Any query is cut off first, since the extension can be recognised only at the end of the
    // text. "a/b.glb?x=1" becomes "a/b", to which the picture extension and the portrait query are
    // added. Without a question mark the whole text is kept.
    std::string url(modelUrl.substr(0, modelUrl.find('?')));
    // The 4 is the length of the model extension with its dot and must change along with that
    // constant.
    if (url.ends_with(AvatarDataManagement::glbFileExtension)) url.resize(url.size() - 4);
    return url + std::string(AvatarDataManagement::pngFileExtension) +
           std::string(AvatarDataManagement::halfBodyPortraitTransparentQuery);
}

}  // namespace

Task<std::optional<AvatarLoadResult>> AvatarLoader::GetAvatar(std::string id, AvatarLevelOfDetail lod,
                                                              AvatarTextureAtlas textureQuality) {
    if (AvatarDataManagement::DoesIDMatchAvatarPattern(id) == AvatarDataManagement::CODEMATCH::NO_MATCH) {
        Log::Error("Avatar ID does not match known id pattern. ID: {}", id);
        co_return std::nullopt;
    }
    const std::string url = AvatarDataManagement::AssembleAvatarURL(id);
    AvatarLoadResult result = co_await LoadAvatar_ServiceCore(url, lod, textureQuality);
    // A null object is how LoadAvatar_ServiceCore reports failure. It has to be tested before the
    // object is renamed.
    if (!result.avatar) co_return std::nullopt;
    result.avatar->SetName(std::string(customAvatarLabel) + result.avatar->Name());
    co_return result;
}

// Failed downloads and unreadable files are not stored, so a later call for the same address tries
// again. The key is the full address, so the same model under a different query is fetched
// separately.
Task<Shared<Model>> AvatarLoader::FetchModel(std::string url) {
    if (const auto found = models().find(url); found != models().end()) co_return found->second;
    const std::optional<std::string> bytes = co_await DownloadBytes(url);
    if (!bytes) co_return nullptr;
    Shared<Model> model;
    try {
        model = Model::FromBytes(*bytes, AvatarDataManagement::IsolateAvatarID(url));
    } catch (const std::exception& error) {
        Log::Error("AvatarLoader: {} is no usable model: {}", url, error.what());
        co_return nullptr;
    }
    // Another load of the same address may have finished meanwhile; both are the same model.
    co_return models().try_emplace(url, model).first->second;
}

Task<AvatarLoadResult> AvatarLoader::LoadAvatar_ServiceCore(std::string url, AvatarLevelOfDetail /*lod*/,
                                                            AvatarTextureAtlas /*textureQuality*/) {
    // The service keeps one level of detail, which serves all three.
    AvatarLoadResult result;
    const Shared<Model> model = co_await FetchModel(url);
    if (!model) co_return result;
    // The cached model stays shared, while each call gets its own instance that the caller may
    // rename, scale or destroy.
    result.avatar = model->Instantiate({}, false);
    result.metadata = ReadMetadata(model->Extras());
    co_return result;
}

Task<Ref<SceneObject>> AvatarLoader::LoadAvatar_Gltf(std::string url) {
    if (!IsReachable(url)) {
        Log::Error("AvatarLoader.LoadAvatarAsync: Please check your internet connection.");
        co_return Ref<SceneObject>();
    }
    if (!gltf) {
        gltf = SceneObject::Create("glTF Loader");
    } else {
        // The holder is reused between calls, and whatever is still under it is cleared before the
        // next model is placed there.
        gltf->DestroyChildren();
    }
    const Shared<Model> model = co_await FetchModel(url);
    // The holder is tested again because it can be destroyed while the download is awaited.
    if (!model || !gltf) {
        // Nothing usable arrived: say so, and hand nothing on.
        Log::Error("AvatarLoader: the avatar download from {} failed.", url);
        co_return Ref<SceneObject>();
    }
    Log::Info("Avatar download successful.");
    const Ref<SceneObject> avatar = model->Instantiate(gltf, false);
    avatar->SetName("Avatar");
    // The avatar leaves the holder before it is handed out. Otherwise the next call's
    // DestroyChildren would destroy an avatar that is still in use.
    avatar->SetParent({});
    co_return avatar;
}

void AvatarLoader::GetPortrait(std::string id, std::function<void(ui::Sprite)> onSuccess,
                               std::function<void()> onFail) {
    if (AvatarDataManagement::DoesIDMatchAvatarPattern(id) == AvatarDataManagement::CODEMATCH::NO_MATCH) {
        Log::Warning("Avatar ID does not match known id pattern. ID: {}", id);
        if (onFail) onFail();
        return;
    }
    if (const Shared<BuiltInAvatarList> list = AvatarDataManagement::BuiltInAvatars()) {
        const auto& builtIn = list->BuiltInAvatars();
        // The whole text is compared with the picture's name, so an id wrapped in an address does
        // not match here and goes on to the service.
        if (const auto found = std::ranges::find(builtIn, id, &BuiltInAvatar::Name); found != builtIn.end()) {
            if (onSuccess) onSuccess(found->thumbnail);
            return;
        }
    }
    LoadPortrait_ServiceCore(AvatarDataManagement::AssembleAvatarURL(id), std::move(onSuccess), std::move(onFail));
}

void AvatarLoader::LoadPortrait_ServiceCore(std::string url, std::function<void(ui::Sprite)> onSuccess,
                                            std::function<void()> onFail) {
    const std::string portrait = PortraitOfModel(url);
    Log::Info("AvatarLoader: portrait {}", portrait);
    // The lambda captures nothing and takes everything as parameters. A coroutine keeps its
    // parameters in its own frame, but the closure object is gone at the end of this statement, so
    // captures would dangle after the first wait.
    [](std::string url, std::string portrait, std::function<void(ui::Sprite)> onSuccess,
       std::function<void()> onFail) -> Task<> {
        const auto request = WebRequest::Get(portrait);
        Log::Info("AvatarLoader: portrait render requested");
        co_await request->Send();
        Log::Info("Downloading portrait...{:.0f}%. At time {}\nURL: {}", request->DownloadProgress() * 100, Time::Now(),
                  url);
        std::optional<ui::Sprite> sprite;
        if (request->Succeeded()) sprite = SpriteOf(request->Body(), AvatarDataManagement::IsolateAvatarID(url));
        // An empty sprite covers both a failed request and a body that cannot be decoded, so
        // exactly one of the two callbacks is chosen in every case.
        if (!sprite) {
            Log::Error("AvatarLoader: the portrait failed ({}): {}", request->Succeeded() ? "unreadable" : "request",
                       request->Succeeded() ? "no picture" : request->ErrorText());
            if (onFail) onFail();
            co_return;
        }
        Log::Info("AvatarLoader: the portrait loader completed");
        if (onSuccess) onSuccess(*sprite);
    }(std::move(url), portrait, std::move(onSuccess), std::move(onFail));
}

Task<std::optional<ui::Sprite>> AvatarLoader::LoadPortrait_WebRequest(std::string url) {
    Log::Info("Portrait URL: {}", url);
    const auto request = WebRequest::Get(url);
    // Sending runs as a separate task, which leaves this coroutine free to poll for completion and
    // cancellation.
    [](Shared<WebRequest> request) -> Task<> { co_await request->Send(); }(request);
    // The copy shares its flag with the loader's source, so a Cancel made during the wait is seen
    // here without touching the loader again.
    const CancellationSource cancel = cancelTokenSource;
    while (!request->IsDone()) {
        Log::Info("Downloading portrait...");
        co_await Seconds(0.05);
        // Cancellation is noticed only after a pause, so about 50 ms can pass before the request
        // is aborted.
        if (cancel.IsCancellationRequested()) {
            Log::Info("AvatarLoader: the direct portrait download was cancelled");
            request->Abort();
            co_return std::nullopt;
        }
    }
    if (!request->Succeeded()) {
        Log::Error("Error downloading: {}", request->ErrorText());
        co_return std::nullopt;
    }
    co_return SpriteOf(request->Body(), AvatarDataManagement::IsolateAvatarID(url));
}

}  // namespace Orvane
