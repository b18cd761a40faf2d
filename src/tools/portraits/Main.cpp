// Takes each generated avatar's portrait: head and shoulders, lit softly, on a transparent background, 256 pixels
// square, as avatars/<id>.png beside the model.
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/anim/model/Model.h"
#include "engine/core/storage/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Register.h"
#include "engine/render/image/Image.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "engine/scene/content/Template.h"

using namespace engine;

namespace {

constexpr int size = 256;

// The camera has no position here because TakePortrait sets one for each avatar. Its background
// has zero alpha, which makes the picture transparent around the figure. From the 1.2 m used
// there, 24 degrees take in about 0.51 m.
constexpr std::string_view studio = R"({ "objects": [
  { "name": "Camera", "Camera": { "fieldOfView": 24, "clear": "Color", "background": "#00000000" } },
  { "name": "Studio", "Environment": { "skyColor": "#f4f1ec", "horizonColor": "#e8e4de", "groundColor": "#bfb8ae" },
    "children": [
      { "name": "Key", "rotation": [28, 205, 0], "Light": { "kind": "Sun", "color": "#fff3e4", "intensity": 1.5 } },
      { "name": "Fill", "rotation": [10, 140, 0], "Light": { "kind": "Sun", "color": "#e6eeff", "intensity": 0.5 } } ] } ] })";

/// Between the eyes, or the head's centre for a model without eyes.
Vec3 FaceOf(const SceneObject& avatar) {
    const auto left = avatar.FindDescendant("LeftEye"), right = avatar.FindDescendant("RightEye");
    // A midpoint needs both eyes, so a model with only one falls back to the head. That joint sits
    // low in the skull, hence the 8 cm up and forwards.
    if (left && right) return (left->Position() + right->Position()) * 0.5f;
    const auto head = avatar.FindDescendant("Head");
    return head ? head->Position() + Vec3{0, 0.08f, 0.08f} : Vec3{0, 1.6f, 0};
}

void TakePortrait(const std::filesystem::path& folder, const std::string& id, Camera& camera) {
    const auto model = Model::FromFile(folder / "avatars" / (id + ".glb"));
    const Ref<SceneObject> avatar = model->Instantiate({}, false);
    const auto animator = avatar->AddComponent<Animator>();
    animator->SetController(LoadAsset<AnimationController>("animations/standing.jsonc"));
    // The pose is set before the face is measured, so that the camera aims at where the eyes are
    // in that pose. Switching the animator off then holds it for the Step that draws.
    animator->Advance(1.2f);
    animator->SetEnabled(false);

    // A little from the avatar's left and above, framing head and shoulders.
    const Vec3 face = FaceOf(*avatar);
    const Vec3 aim = face - Vec3{0, 0.09f, 0};
    camera.Owner().SetPosition(aim + Vec3{0.32f, 0.08f, 1.15f});
    camera.Owner().LookAt(aim);
    // Draws the frame that CaptureScreen reads, so the camera must already be in place.
    Engine::Current().Step();
    const Image picture = Service<Graphics>().CaptureScreen();
    WriteFile(folder / "avatars" / (id + ".png"), EncodePng(picture));
    avatar->Destroy();
    // Gives the removal a frame to finish before the next avatar enters the same studio.
    Engine::Current().Step();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <generated content folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path profile = folder / ".portraits-profile";
    try {
        EngineOptions options{.clock = std::make_shared<VirtualClock>(), .profile = Profile::In(profile)};
        // Types must be registered before `options` is moved into the engine.
        RegisterRender(*options.types);
        RegisterAnim(*options.types);
        Engine engine(std::move(options));
        engine.MakeCurrent();
        Graphics& graphics = Service<Graphics>();
        // Set before the first Step, so that drawing needs no window and the captured screen has
        // the portrait's size.
        graphics.SetDeviceSource([] { return GraphicsDevice::CreateSurfaceless(); });
        graphics.SetScreenSize(size, size);
        Scenes::LoadNow(*Template::Parse(std::string(studio), "portrait studio"), SceneMode::Replace);
        const auto camera = FindFirst<Camera>();

        const auto index = ReadFile(folder / "avatars/index.json");
        if (!index) throw Error("{} has no avatars/index.json", folder.string());
        const Json records = Json::Parse(*index);
        // One studio and one camera serve all the avatars. The first failure ends the run with
        // exit code 1, and portraits already written stay on disk.
        for (const Json& record : records.AsArray()) TakePortrait(folder, record.At("id").AsString(), *camera);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "portraits: %s\n", error.what());
        return 1;
    }
    // The engine was destroyed at the end of the try block, so its profile is deleted only after
    // it has shut down.
    std::filesystem::remove_all(profile);
    return 0;
}
