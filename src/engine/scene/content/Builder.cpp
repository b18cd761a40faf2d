/*
 * Builds a tree of objects from a template or from a living tree, then hands it to a scene.
 * Objects and components are created first and component fields are filled in a later pass, so the
 * whole tree exists before any component's fields are read or copied. `top` owns the tree
 * meanwhile, and whatever it still holds when the builder dies is dismantled.
 */
#include "engine/scene/content/Builder.h"

#include "engine/core/math/Random.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

bool IsComponentKey(std::string_view key) {
    return !key.empty() && (std::isupper(static_cast<unsigned char>(key[0])) || key.find('.') != key.npos);
}

/// "BoxCollider#2" is a second box collider.
const TypeInfo& ComponentType(std::string_view key, const Json& where) {
    const std::string_view name = key.substr(0, key.find('#'));
    const TypeInfo* type = Service<Registry>().Find(name);
    // An unknown name leaves `root` null, which fails the first test below, so `type` is not
    // dereferenced. A known type is also refused if its chain of bases ends elsewhere than at
    // Component, or if it has no `create`.
    const TypeInfo* root = type;
    while (root && root->base) root = root->base;
    if (root != &TypeOf<Component>() || !type->create)
        where.Fail(fmt::format("there is no component type \"{}\"", name));
    return *type;
}

// The order of the arguments matters, so a chain of calls encodes a path and not just a set of
// numbers.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    return Random(Random(seed).Next64() + value).Next64();
}

}  // namespace

Builder::~Builder() {
    // `Place` has cleared `top` by now. `PlaceChildren` has not, so the emptied holder of the
    // scene's roots goes here.
    if (top) Service<World>().Dismantle(*top);
}

SceneObject& Builder::NewObject(SceneObject* parent) {
    const Shared<SceneObject> object(new SceneObject("Object"));
    if (parent) object->Link(parent, nullptr);
    if (!parent) top = object;
    return *object;
}

void Builder::Make(const Blueprint& blueprint, SceneObject* parent, std::vector<Unread>& unread) {
    SceneObject& object = NewObject(parent);
    // Comes before the properties are read, so that it cannot overwrite anything they set.
    if (parent) object.layer = parent->layer;
    if (!blueprint.rootOf.empty()) fileRoots[&object] = &blueprint;
    Json::Members properties;
    for (const auto& [key, value] : blueprint.values.AsObject()) {
        if (IsComponentKey(key)) {
            // Only attached here. The pointer leads into the blueprint, which must therefore
            // outlive the reading in `Build`.
            unread.push_back({&object.Attach(ComponentType(key, value)), &value});
        } else {
            properties.emplace_back(key, value);
        }
    }
    Reader reader;
    TypeOf<SceneObject>().Read(&object, std::move(properties), reader);
    // Static because `unread` keeps its address after this call returns.
    static const Json noFields = Json::Members();
    const std::size_t listed = object.components.size();
    object.AttachRequired();
    // Components past `listed` were added by `AttachRequired` and have no entry in the file. They
    // are queued with empty fields so that they are read and validated like the others.
    for (const auto& required : std::span(object.components).subspan(listed))
        unread.push_back({required.get(), &noFields});
    for (const Blueprint& child : blueprint.children) Make(child, &object, unread);
}

SceneObject* Builder::RootOfFile(SceneObject* from, const std::string& file) const {
    // Starts with the object itself and stops at the nearest match. Gives null if no object up to
    // the top is a root of that file.
    for (; from; from = from->parent) {
        const auto root = fileRoots.find(from);
        if (root != fileRoots.end() && std::ranges::count(root->second->rootOf, file) > 0) break;
    }
    return from;
}

SceneObject& Builder::Build(const Template& file) {
    if (!file.library) throw Error("The bundle of the template {} was unloaded", file.name);
    std::vector<Unread> unread;
    Make(file.root, nullptr, unread);

    Reader reader;
    reader.library = file.library.Get();
    reader.incomplete = incomplete;
    // Looks at `reader.from` when it is called, so the loop below must set that before each
    // component is read.
    reader.rootOfFile = [&](const std::string& source) { return RootOfFile(reader.from, source); };
    for (const auto [component, fields] : unread) {
        reader.from = &component->Owner();
        // The cast gives the address of the complete object, which can differ from the address of
        // its Component part.
        component->GetType().Read(dynamic_cast<void*>(component), *fields, reader);
    }
    if (sceneId) AssignContentIds(*top, *sceneId);
    // A separate pass, so that `Validate` sees a tree in which every component has been read.
    for (const auto [component, fields] : unread) {
        try {
            if (!incomplete) component->Validate();
        } catch (const Error& error) {
            fields->Fail(error.what());
        }
    }
    return *top;
}

void Builder::AssignContentIds(SceneObject& object, std::uint64_t id) {
    object.contentId = id;
    // A child's id follows from its parent's id and its index: under a root with id r, the third
    // child of the first child gets Mix(Mix(r, 0), 2). Reordering siblings changes their ids and
    // those of everything below them.
    for (int i = 0; i < object.ChildCount(); ++i) AssignContentIds(object.Child(i), Mix(id, i));
}

SceneObject& Builder::BuildScene(const Template& file) {
    if (!file.IsScene()) throw Error("{} is no scene: it lacks \"objects\"", file.name);
    // Must be set before `Build`, which gives out content ids only if it has a value. The name is
    // folded in letter by letter: "ab" gives Mix(Mix(0, 97), 98).
    sceneId = 0;
    for (const unsigned char letter : file.name) sceneId = Mix(*sceneId, letter);
    return Build(file);
}

void Builder::Copy(const SceneObject& original, SceneObject* parent, CloneMap& clones) {
    SceneObject& object = NewObject(parent);
    clones[&original] = &object;
    TypeOf<SceneObject>().Copy(&original, &object, clones);
    for (const auto& component : original.components) {
        // Created but not filled: the map lacks the objects and components still to come. Doomed
        // ones get no entry, which `Clone` relies on.
        if (!component->doomed) clones[component.get()] = &object.Attach(component->GetType());
    }
    for (const auto& child : original.children) {
        if (!child->doomed) Copy(*child, &object, clones);
    }
}

SceneObject& Builder::Clone(const SceneObject& original) {
    CloneMap clones;
    Copy(original, nullptr, clones);
    const_cast<SceneObject&>(original).ForEachInTree([&](SceneObject& object) {
        for (const auto& component : object.components) {
            const auto clone = clones.find(component.get());
            // Doomed components, and all that lies below a doomed child, were not copied.
            if (clone == clones.end()) continue;
            component->GetType().Copy(dynamic_cast<void*>(component.get()), dynamic_cast<void*>(clone->second), clones);
        }
    });
    return *top;
}

Ref<SceneObject> Builder::Place(const Placement& placement) {
    // Keeps the object alive once `top` is cleared. That happens only after `setUp`, so if it
    // throws, the destructor still dismantles the tree.
    const Shared<SceneObject> object = top;
    // Inactive until it is set up, whatever that does to the hierarchy.
    object->held = true;
    object->Link(placement.parent.Get(), Scenes::Active().Get());
    // A world pose depends on the parent, so this has to follow the linking.
    if (placement.pose) object->SetWorldPose(*placement.pose);
    if (placement.setUp) placement.setUp(*object);
    top = nullptr;
    object->held = false;
    Service<World>().Admit(*object);
    object->RefreshActive();
    return object.get();
}

void Builder::PlaceChildren(Scene& scene) {
    std::vector<Shared<Component>> waking;
    // Detaches the whole list first, so that linking a root elsewhere cannot disturb the
    // iteration.
    for (const auto& root : std::exchange(top->children, {})) {
        root->parent = nullptr;
        root->Link(nullptr, &scene);
        Service<World>().Admit(*root);
        root->CollectActiveChanges(waking);
    }
    // Once for all roots, after the loop: every root is admitted before the first component wakes,
    // and the execution order spans the whole scene.
    World::Refresh(std::move(waking));
}

}  // namespace engine
