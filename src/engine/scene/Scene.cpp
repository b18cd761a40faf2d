/*
 * Keeps the list of loaded scenes and carries out loads and unloads. Requests are queued during
 * the frame, and `RunLoads` works them off at its end, unloads first. A scene owns its root
 * objects; kept objects live in a separate scene outside the list, which is why replacing scenes
 * spares them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"
#include "engine/scene/content/Builder.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

Json::Array ListedScenes() {
    const Json& list = EngineSettings()["scenes"];
    return list.IsNull() ? Json::Array() : list.AsArray();
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> list;
    for (const auto& root : roots) list.emplace_back(*root);
    return list;
}

Scenes::Scenes() : kept(new Scene("Kept")) {}

Ref<Scene> Scenes::Active() {
    Scenes& self = Service<Scenes>();
    // The reference is empty at first and again once the active scene has ended. The first loaded
    // scene then takes over, or a new empty one if there is none.
    if (!self.active) self.active = self.scenes.empty() ? CreateEmpty("Untitled") : Ref(self.scenes.front().get());
    return self.active;
}

void Scenes::SetActive(Scene& scene) {
    Service<Scenes>().active = scene;
}

std::vector<Ref<Scene>> Scenes::All() {
    std::vector<Ref<Scene>> list;
    for (const auto& scene : Service<Scenes>().scenes) list.emplace_back(*scene);
    return list;
}

Ref<Scene> Scenes::Find(std::string_view name) {
    const auto& scenes = Service<Scenes>().scenes;
    const auto found = std::ranges::find(scenes, name, &Scene::name);
    return found == scenes.end() ? nullptr : found->get();
}

std::vector<Ref<SceneObject>> Scenes::AllRoots() {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& scene : All()) std::ranges::move(scene->Roots(), std::back_inserter(roots));
    // The kept scene is not in `All()`, so its roots are added here.
    std::ranges::move(Kept().Roots(), std::back_inserter(roots));
    return roots;
}

Ref<Scene> Scenes::CreateEmpty(std::string name) {
    return Service<Scenes>().scenes.emplace_back(new Scene(std::move(name))).get();
}

void Scenes::Merge(Scene& source, Scene& destination) {
    // Without this, merging a scene into itself would remove it from the list below, along with
    // its objects.
    if (&source == &destination) return;
    // Only roots store their scene; objects below them find it through their parents, so nothing
    // deeper needs a change.
    for (auto& root : std::exchange(source.roots, {}))
        destination.roots.emplace_back(std::move(root))->scene = &destination;
    if (Active() == &source) SetActive(destination);
    std::erase(Service<Scenes>().scenes, source.shared_from_this());
}

void Scenes::Unload(Scene& scene) {
    // The scene stays listed until `RunLoads` closes it, which also destroys objects that were
    // added to it in the meantime.
    Service<Scenes>().unloading.push_back(std::static_pointer_cast<Scene>(scene.shared_from_this()));
    for (const auto& root : scene.Roots()) root->Destroy();
}

// Takes the list by value, because callers pass `scenes` itself and the last loop erases from
// that.
void Scenes::Close(std::vector<Shared<Scene>> closing) {
    // Again and again, because a disable or destroy step may make new objects.
    while (!std::ranges::all_of(closing, [](const auto& scene) { return scene->roots.empty(); })) {
        for (const auto& scene : closing) {
            for (const auto& root : scene->Roots()) root->Destroy();
        }
        Service<World>().DestroyDoomed();
    }
    for (const auto& scene : closing) std::erase(scenes, scene);
}

void Scenes::CloseAll() {
    // Loads still waiting are dropped, so their `SceneLoad` never becomes done.
    requests.clear();
    Merge(*kept, *Active());
    // A destroy step may open another scene or move an object to the kept ones, so both are
    // checked again after each pass.
    while (!scenes.empty() || !kept->roots.empty()) {
        Close(scenes);
        Close({kept});
    }
}

Shared<const SceneLoad> Scenes::Load(Shared<Template> file, SceneMode mode) {
    // The caller gets the same `SceneLoad` that the request holds, and can watch it for the
    // result.
    return Service<Scenes>().requests.emplace_back(std::move(file), mode, std::make_shared<SceneLoad>()).load;
}

Shared<const SceneLoad> Scenes::LoadListed(const Json& path, SceneMode mode) {
    try {
        return Load(LoadAsset<Template>(path.AsString()), mode);
    } catch (const Error& error) {
        Log::Error("{}", error.what());
        return nullptr;
    }
}

Shared<const SceneLoad> Scenes::LoadBuiltIn(int index, SceneMode mode) {
    const auto listed = ListedScenes();
    if (index >= 0 && index < std::ssize(listed)) return LoadListed(listed[index], mode);
    Log::Error("There is no built-in scene {}", index);
    return nullptr;
}

Shared<const SceneLoad> Scenes::LoadBuiltIn(std::string_view name, SceneMode mode) {
    for (const Json& path : ListedScenes()) {
        // Compares the file name without folder and last extension: "scenes/hall.jsonc" is found
        // as "hall". The first match wins.
        if (std::filesystem::path(path.AsString()).stem() == name) return LoadListed(path, mode);
    }
    Log::Error("There is no built-in scene \"{}\"", name);
    return nullptr;
}

Ref<Scene> Scenes::LoadNow(const Template& file, SceneMode mode) {
    Scenes& self = Service<Scenes>();
    Builder builder;
    // Built before the old scenes close, so that a failure here leaves them as they were.
    builder.BuildScene(file);
    if (mode == SceneMode::Replace) self.Close(self.scenes);
    const Ref<Scene> scene = CreateEmpty(file.name);
    // Templates are shared assets; one made on the stack leaves the scene without its file.
    if (const auto shared = file.weak_from_this().lock()) {
        scene->file = std::const_pointer_cast<Template>(std::static_pointer_cast<const Template>(shared));
    }
    // Set before the objects are placed, so that parentless objects made by their creation steps
    // land in the new scene.
    if (mode == SceneMode::Replace) self.active = scene;
    builder.PlaceChildren(*scene);
    if (scene) Guarded(scene.Get(), [&] { self.onLoaded.Raise(*scene); });
    return scene;
}

void Scenes::RunLoads() {
    Close(std::exchange(unloading, {}));
    // The queue is emptied first. A load requested while these run goes into the new queue and
    // waits for the next frame.
    for (const Request& request : std::exchange(requests, {})) {
        // Whoever unloaded the bundle first, as leaving a room does, no longer wants its scene.
        if (!request.file->IsUsable()) {
            request.load->error = "its bundle was unloaded";
            Log::Warning("The scene {} is not loaded: its bundle was unloaded first", request.file->name);
            request.load->isDone = true;
            continue;
        }
        try {
            request.load->scene = LoadNow(*request.file, request.mode);
        } catch (const std::exception& error) {
            // A failure ends just this load: its error is kept for the caller, and the loop goes
            // on to the next request.
            request.load->error = error.what();
            Log::Error("Cannot load the scene {}: {}", request.file->name, error.what());
        }
        request.load->isDone = true;
    }
}

}  // namespace engine
