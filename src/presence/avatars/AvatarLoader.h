#pragma once

#include "common/Prelude.h"
#include "engine/ui/Values.h"

namespace engine {
class Model;
}

namespace Orvane {

/// What the avatar service tells about a model, from the record in the model file.
struct AvatarMetadata {
    enum class BodyType : std::int32_t { None = 0, FullBody = 1, HalfBody = 2 };
    enum class OutfitGender : std::int32_t { None = 0, Masculine = 1, Feminine = 2, Neutral = 3 };

    BodyType bodyType = BodyType::None;
    OutfitGender outfitGender = OutfitGender::None;
};

/// A loaded avatar: a new object of its own at the root of the scene, and what the service tells about it.
struct AvatarLoadResult {
    Ref<SceneObject> avatar;
    AvatarMetadata metadata;
};

enum class AvatarLevelOfDetail : std::int32_t { High = 0, Medium = 1, Low = 2 };
enum class AvatarTextureAtlas : std::int32_t { None = 0, High = 1, Medium = 2, Low = 3 };

/// Cancels what a loader does that can be cancelled.
class CancellationSource {
public:
    void Cancel() { *cancelled = true; }
    bool IsCancellationRequested() const { return *cancelled; }

private:
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
};

/// Loads avatar models and portraits from the avatar service. Each owner makes its own and cancels it when it goes.
/// Models already read are kept for the run, so a second player with the same avatar costs no download.
class AvatarLoader {
public:
    /// Null, with an error line, for a text without an id or a model that cannot be had.
    Task<std::optional<AvatarLoadResult>> GetAvatar(std::string id, AvatarLevelOfDetail lod,
                                                    AvatarTextureAtlas textureQuality);
    /// Calls one of the two, either of which may be empty; a built-in avatar's portrait comes before this returns.
    void GetPortrait(std::string id, std::function<void(ui::Sprite)> onSuccess, std::function<void()> onFail);

    /// What the service delivered: an empty result when it delivered nothing.
    Task<AvatarLoadResult> LoadAvatar_ServiceCore(std::string url, AvatarLevelOfDetail lod,
                                                  AvatarTextureAtlas textureQuality);
    /// A glTF or GLB file from anywhere; null when it cannot be had. The model is named "Avatar".
    Task<Ref<SceneObject>> LoadAvatar_Gltf(std::string url);
    /// The portrait that the service renders for a model address.
    void LoadPortrait_ServiceCore(std::string url, std::function<void(ui::Sprite)> onSuccess,
                                  std::function<void()> onFail);
    /// A picture from anywhere, polled every 50 ms; null when it fails or is cancelled.
    Task<std::optional<ui::Sprite>> LoadPortrait_WebRequest(std::string url);

    CancellationSource cancelTokenSource;

private:
    static Task<Shared<Model>> FetchModel(std::string url);
    static inline const Static<std::map<std::string, Shared<Model>, std::less<>>> models;

    Ref<SceneObject> gltf;
};

}  // namespace Orvane
