/*
 * Makes the render types, the image loaders and the `Graphics` service known to a registry through
 * a single call.
 */
#include "engine/render/Register.h"

#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FaceCamera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/shapes/Shapes.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterRender(Registry& registry) {
    RegisterShapes(registry);
    registry.Add<Mesh, Texture, RenderTexture, Material>();
    // `Renderer` itself is not listed; `MeshRenderer` names it as its base in `Describe`.
    registry.Add<MeshRenderer, SkinnedMeshRenderer, LineRenderer, TrailRenderer, SpriteRenderer, ParticleEmitter>();
    registry.Add<Camera, Light, Environment, ScreenFade, FaceCamera>();
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        // The loader receives the bytes without the extension, so `DecodeImage` has to tell the
        // formats apart by content.
        registry.AddLoader(extension,
                           [](const std::string& bytes) { return std::make_shared<Texture>(DecodeImage(bytes)); });
    }
    registry.AddService<Graphics>();
}

}  // namespace engine
