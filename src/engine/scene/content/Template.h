#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// One object of a file, with the templates that it uses merged in.
struct Blueprint {
    Json values;  ///< The object's own properties and its components.
    std::vector<Blueprint> children;
    std::vector<std::string> rootOf;  ///< The files whose top object this is.
    Json slot;                        ///< The descendant that takes the children which a user of the template adds.
};

/// A template or scene file, ready to be made into objects.
class Template final : public Asset {
public:
    /// Throws an `Error` that names the place if the description is malformed.
    Template(const Json& description, Library& library, std::string name);

    /// From a description in code, whose paths lead to the application's own content.
    static Shared<Template> Parse(std::string_view text, std::string name = "Template");

    /// A scene file lists "objects"; used as a template it gives one object that holds them.
    bool IsScene() const { return isScene; }
    /// The file that describes it; see `Library::LoadSource`.
    const std::string& Source() const { return source; }
    /// What its top object will be made of, before any object exists.
    const Blueprint& Root() const { return root; }
    /// False once the bundle that it came from was unloaded: then nothing can be made of it.
    bool IsUsable() const { return bool(library); }

private:
    friend class Builder;

    Blueprint root;
    Ref<Library> library;
    bool isScene;
    std::string source;
};

/// Where and how `Instantiate` puts the new object.
struct Placement {
    Ref<SceneObject> parent;   ///< Otherwise it becomes a root of the active scene.
    std::optional<Pose> pose;  ///< In world space. Otherwise the original's local pose is kept.
    /// Runs when the fields are set and the object is in place, before any creation step.
    std::function<void(SceneObject&)> setUp;
};

/// Makes the objects, named after the original with "(Clone)". If they are active, their creation and enable steps
/// have run when this returns. Throws, and makes nothing, if the template does not fit the registered types.
Ref<SceneObject> Instantiate(const Template& original, const Placement& placement = {});
/// Throws for a null template.
Ref<SceneObject> Instantiate(const Shared<Template>& original, const Placement& placement = {});
/// Copies an object with its children and their described fields. References within the tree lead to the copies.
Ref<SceneObject> Instantiate(const SceneObject& original, const Placement& placement = {});

}  // namespace engine
