#pragma once

#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/content/Template.h"

namespace engine {

/// A list of root objects that is loaded and unloaded together.
class Scene final : public Object {
public:
    const std::string& Name() const { return name; }
    std::string Label() const override { return name; }
    std::vector<Ref<SceneObject>> Roots() const;
    /// The file it was loaded from, which loads it again; none for a scene made empty.
    const Shared<Template>& File() const { return file; }

private:
    friend class Builder;
    friend class SceneObject;
    friend class Scenes;

    explicit Scene(std::string name) : name(std::move(name)) {}

    std::string name;
    Shared<Template> file;
    std::vector<Shared<SceneObject>> roots;
};

/// A scene load that was asked for. It happens at the end of the frame.
struct SceneLoad {
    bool isDone = false;
    Ref<Scene> scene;  ///< Empty if it failed; the failure is logged, and the old scenes are untouched.
    std::string error;
};

enum class SceneMode {
    Replace,   ///< Destroys all scenes before the new one wakes; only kept objects survive.
    Additive,  ///< Leaves the active scene as it is.
};

/// The current engine's scenes.
class Scenes {
public:
    Scenes();

    /// Where new objects without a parent go. There always is one.
    static Ref<Scene> Active();
    static void SetActive(Scene& scene);
    static std::vector<Ref<Scene>> All();
    /// The first loaded scene of that name.
    static Ref<Scene> Find(std::string_view name);
    /// Of all scenes, and the kept ones.
    static std::vector<Ref<SceneObject>> AllRoots();

    static Ref<Scene> CreateEmpty(std::string name);
    /// Moves the objects of `source` to `destination`; `source` ends.
    static void Merge(Scene& source, Scene& destination);
    /// Destroys its objects; the scene ends with the frame.
    static void Unload(Scene& scene);

    static Shared<const SceneLoad> Load(Shared<Template> file, SceneMode mode);
    /// A scene that content/engine.data.jsonc lists under "scenes", by its number there or its file's name. Null,
    /// with an error line, if there is none or its file cannot be read.
    static Shared<const SceneLoad> LoadBuiltIn(int index, SceneMode mode = SceneMode::Replace);
    static Shared<const SceneLoad> LoadBuiltIn(std::string_view name, SceneMode mode = SceneMode::Replace);
    /// At once, and throwing on failure. Only for use between frames: at start-up, in tools and in tests.
    static Ref<Scene> LoadNow(const Template& file, SceneMode mode);

    /// Raised after a loaded scene's creation steps and before its starts.
    static Event<Scene&>& OnLoaded() { return Service<Scenes>().onLoaded; }

private:
    friend class Engine;
    friend class SceneObject;

    struct Request {
        Shared<Template> file;
        SceneMode mode;
        Shared<SceneLoad> load;
    };

    static Scene& Kept() { return *Service<Scenes>().kept; }
    static Shared<const SceneLoad> LoadListed(const Json& path, SceneMode mode);
    void RunLoads();
    /// Destroys the objects of these scenes and ends them.
    void Close(std::vector<Shared<Scene>> closing);
    void CloseAll();

    std::vector<Shared<Scene>> scenes, unloading;
    Shared<Scene> kept;
    Ref<Scene> active;
    std::vector<Request> requests;
    Event<Scene&> onLoaded;
};

}  // namespace engine
