#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// Renders a 3D model on a hidden stage into a preview picture, which the media controller uploads. One creation at a
/// time: a second one waits for the first.
class ThumbnailCreator : public Component {
public:
    static void Describe(Type<ThumbnailCreator>& type);

    /// `gltfData` is a binary glTF file, or empty to fetch the medium by `identifier`. True once a picture is rendered;
    /// a failure is logged and leaves `TextureResult` as it was.
    Task<bool> CreateNewThumbnail(std::string identifier, std::string gltfData, std::string name);
    Shared<Texture> TextureResult() const { return textureResult; }

    Routine DoRender(std::string identifier);
    void PrepareThumbnailObject();
    /// Throws if the stage lacks its camera.
    void ExecuteRender();
    void ClearThumbnailObject();

    Ref<Camera> ThumbnailCamera;
    Ref<SceneObject> ObjectPosition;
    int ThumbnailWidth = 256, ThumbnailHeight = 256;  ///< Pixels.
    float delay = 1;                                  ///< Seconds between placing the model and rendering it.

private:
    void OnCreate() override;
    Task<std::optional<std::string>> FetchModel(const std::string& identifier);

    Shared<Texture> textureResult;
    Ref<SceneObject> thumbnailObject;
    bool busy = false;
};

}  // namespace Orvane
