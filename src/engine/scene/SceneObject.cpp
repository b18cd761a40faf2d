/*
 * Implements the tree of scene objects and the components on them. An object is owned by its
 * parent's child list or, as a root, by its scene's list; `Link` and `Unlink` move it between
 * these. Whether an object is active depends on its ancestors, so the result is stored per object
 * and passed down by `RefreshActive` after a change. Destroying just marks an object, and the
 * `World` removes it later.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Text.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

void SceneObject::Describe(Type<SceneObject>& type) {
    // Content sets these through the same setters as code, so their side effects, such as the tag
    // index and the layer notice, happen there too.
    type.Property("name", &SceneObject::Name, &SceneObject::SetName);
    type.Property("tag", &SceneObject::Tag, &SceneObject::SetTag);
    type.Property("layer", &SceneObject::GetLayer, &SceneObject::SetLayer);
    type.Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive);
    type.Property("position", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition);
    type.Property("rotation", &SceneObject::LocalRotation, &SceneObject::SetLocalRotation);
    type.Property("scale", &SceneObject::LocalScale, &SceneObject::SetLocalScale);
    type.Operation("SetActive", &SceneObject::SetActive);
    type.Operation("Destroy", &SceneObject::Destroy);
}

SceneObject::SceneObject(std::string name) : name(std::move(name)), id(Service<World>().NewId()) {}

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
    const Shared<SceneObject> object(new SceneObject(std::move(name)));
    // Linked first, because activity depends on the parent or scene. With a parent given, `Link`
    // ignores the scene.
    object->Link(parent.Get(), Scenes::Active().Get());
    Service<World>().Admit(*object);
    object->RefreshActive();
    return object.get();
}

std::string SceneObject::Label() const {
    return parent ? parent->Label() + "/" + name : name;
}

void SceneObject::SetTag(std::string value) {
    // Must come before the assignment: the world gets the new tag as an argument while the object
    // still carries the old one.
    if (indexed) Service<World>().Retag(*this, value);
    tag = std::move(value);
}

void SceneObject::SetLayer(Layer value) {
    if (std::exchange(layer, value) != value) Notify::LayerChanged(*this);
}

void SceneObject::SetLayerRecursively(Layer value) {
    ForEachInTree([value](SceneObject& each) { each.SetLayer(value); });
}

void SceneObject::SetActive(bool active) {
    activeSelf = active;
    RefreshActive();
}

void SceneObject::Destroy() {
    // Destroying twice is harmless, as the second call finds `doomed` already set.
    if (IsDestroyed() || std::exchange(doomed, true)) return;
    Service<World>().Doom(*this);
    // A doomed object counts as inactive, so its components and its subtree are switched off now,
    // ahead of the actual removal.
    RefreshActive();
}

void SceneObject::KeepAcrossScenes() {
    // The whole tree moves, since only a root can belong to a scene directly.
    Root().Link(nullptr, &Scenes::Kept());
}

void SceneObject::MoveToScene(Scene& destination) {
    Root().Link(nullptr, &destination);
}

bool SceneObject::CollectActiveChanges(std::vector<Shared<Component>>& changed) {
    const bool active = activeSelf && !held && !doomed && (parent ? parent->activeInHierarchy : scene != nullptr);
    // Stopping here is enough, because the descendants depend on this stored value. If a parent is
    // switched off, a child that was already off ends the walk for its branch.
    if (std::exchange(activeInHierarchy, active) == active) return false;
    ++treeRevision;  // Its ancestors learn it from the object where the change began.
    changed.insert(changed.end(), components.begin(), components.end());
    for (const auto& child : children) child->CollectActiveChanges(changed);
    return true;
}

void SceneObject::RefreshActive() {
    // The components are gathered before the world acts on them, so the walk is over by then; the
    // shared pointers keep them alive meanwhile.
    std::vector<Shared<Component>> changed;
    if (CollectActiveChanges(changed)) MarkTreeChanged();
    World::Refresh(std::move(changed));
}

void SceneObject::MarkTreeChanged() {
    for (SceneObject* object = this; object; object = object->parent) ++object->treeRevision;
}

SceneObject& SceneObject::Root() {
    return parent ? parent->Root() : *this;
}

Ref<Scene> SceneObject::GetScene() const {
    return parent ? parent->GetScene() : scene;
}

// Returns the real list that owns this object, not a copy. Throws for an object that has neither
// parent nor scene.
std::vector<Shared<SceneObject>>& SceneObject::Siblings() const {
    if (!parent && !scene) throw Error("{} is in no scene", name);
    return parent ? parent->children : scene->roots;
}

Shared<SceneObject> SceneObject::Unlink() {
    // The list entry may be the last owner, so this pointer keeps the object alive until the
    // caller has placed it again.
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    if (parent || scene) {
        auto& siblings = Siblings();
        // Searches from the back. A reverse iterator's `base()` lies one past its element: for
        // index 2 it points to 3, hence the -1.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), self).base() - 1);
    }
    if (parent) parent->MarkTreeChanged();
    parent = nullptr;
    scene = nullptr;
    return self;
}

// Needs a parent or a scene, or `Siblings` throws. It does not refresh activity, so callers whose
// move can change that do so themselves.
void SceneObject::Link(SceneObject* newParent, Scene* newScene) {
    SceneObject* oldParent = parent;
    auto self = Unlink();
    parent = newParent;
    scene = newParent ? nullptr : newScene;
    Siblings().push_back(std::move(self));
    if (parent) parent->MarkTreeChanged();
    InvalidatePose();
    // Sent last, when both lists and the pose are up to date for whoever listens.
    if (oldParent) Notify::ChildrenChanged(*oldParent);
    if (newParent) Notify::ChildrenChanged(*newParent);
}

void SceneObject::SetParent(Ref<SceneObject> newParent, Keep keep) {
    if (newParent == parent || IsDestroyed()) return;
    // `IsInside` is also true for the object itself, so this rejects both itself and its
    // descendants, which would close a loop.
    if (newParent && newParent->IsInside(*this)) throw Error("{} cannot become a child of itself", Label());
    const Pose pose = WorldPose();
    const Vec3 scale = WorldScale();
    // With no new parent, the object becomes a root of the scene it is in now.
    Link(newParent.Get(), GetScene().Get());
    if (keep == Keep::WorldPose) {
        SetWorldPose(pose);
        // With a local scale of one, `WorldScale` yields what the parents contribute. Without
        // rotation, a world scale of 2 under a parent of scale 4 gives 2 / 4 = 0.5.
        SetLocalScale(Vec3::one);
        const Vec3 inherited = WorldScale(), kept = scale / inherited;
        // A parent scaled to zero makes the quotient infinite or undefined; the former world scale
        // then serves as the local one.
        SetLocalScale(kept.IsFinite() ? kept : scale);
    }
    RefreshActive();
    ForEachInTree(Notify::ParentChanged);
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    std::vector<Ref<SceneObject>> list;
    for (const auto& child : children) list.emplace_back(*child);
    return list;
}

void SceneObject::DestroyChildren() {
    for (const auto& child : Children()) child->Destroy();
}

int SceneObject::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(Siblings(), this, &Shared<SceneObject>::get) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const auto from = siblings.begin() + SiblingIndex();
    // Indexes out of range are clamped: a negative one means first, a too large one last.
    const auto to = siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Shifts the objects in between by one place. In A B C D, moving A to 2 gives B C A D, and
    // moving D to 1 gives A D B C.
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    if (parent && from != to) parent->MarkTreeChanged();
    if (parent && from != to) Notify::ChildrenChanged(*parent);
}

Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& child : children) {
        if (child->name != path.substr(0, slash)) continue;
        // Siblings may share a name. If the first "Arm" has no "Hand", the search for "Arm/Hand"
        // goes on with the next "Arm".
        if (const auto found = slash == path.npos ? Ref(child.get()) : child->FindChild(path.substr(slash + 1)))
            return found;
    }
    return {};
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view descendant) const {
    // Searches level by level, so the match nearest to this object wins. The object itself is not
    // tested.
    std::vector<const SceneObject*> queue{this};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->children) {
            if (child->name == descendant) return *child;
            queue.push_back(child.get());
        }
    }
    return {};
}

bool SceneObject::IsInside(const SceneObject& ancestor) const {
    return this == &ancestor || (parent && parent->IsInside(ancestor));
}

void SceneObject::ForEachInTree(const std::function<void(SceneObject&)>& visit) {
    visit(*this);
    // Goes by index and reads the size anew each time, because `visit` may add children, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->ForEachInTree(visit);
}

// `caster` returns a pointer to the wanted type or null. Without `all`, the first match is
// returned; with it, matches are collected and the result is null. The starting object is searched
// even if it is inactive.
void* SceneObject::Search(Caster caster, Reach reach, Inactive inactive, std::vector<void*>* all) const {
    for (const auto& component : components) {
        void* match = component->doomed ? nullptr : caster(*component);
        if (match && !all) return match;
        if (match) all->push_back(match);
    }
    const auto counts = [inactive](const SceneObject& each) {
        return each.activeInHierarchy || inactive == Inactive::Include;
    };
    if (reach == Reach::Up) {
        const SceneObject* above = parent;
        while (above && !counts(*above)) above = above->parent;
        return above ? above->Search(caster, reach, inactive, all) : nullptr;
    }
    for (std::size_t i = 0; reach == Reach::Down && i < children.size(); ++i) {
        if (!counts(*children[i]) || children[i]->doomed) continue;
        if (void* match = children[i]->Search(caster, reach, inactive, all)) return match;
    }
    return nullptr;
}

Component& SceneObject::Attach(const TypeInfo& type) {
    if (IsDestroyed()) throw Error("Cannot add a {} to the destroyed object {}", type.name, name);
    // Types without a `create` function and types that are not components both end as null, and
    // throw before the object is changed.
    const auto component = std::dynamic_pointer_cast<Component>(type.create ? type.create() : nullptr);
    if (!component) throw Error("{} is no component that can be put on an object", type.name);
    component->owner = std::static_pointer_cast<SceneObject>(shared_from_this());
    component->type = &type;
    component->id = Service<World>().NewId();
    MarkTreeChanged();
    deafTo = 0;
    return *components.emplace_back(component);
}

void SceneObject::AttachRequired() {
    // Goes by index, because `Attach` appends to this list. The loop thus reaches the added
    // components too and attaches what they require in turn.
    for (std::size_t i = 0; i < components.size(); ++i) {
        for (const auto& requirement : components[i]->type->requirements) {
            if (!Search(requirement.matches, Reach::Own, Inactive::Include, nullptr)) Attach(requirement.type());
        }
    }
}

void SceneObject::WakeNewComponents() {
    AttachRequired();
    std::vector<Shared<Component>> added;
    // Backwards, so that a component is created after those it requires.
    std::copy_if(components.rbegin(), components.rend(), std::back_inserter(added),
                 [](auto& each) { return !each->indexed; });
    // An object that the world does not index yet gets its required components, but none of them
    // is admitted or refreshed here.
    if (!indexed) return;
    for (const auto& component : added) Service<World>().Admit(*component);
    World::Refresh(std::move(added));
}

}  // namespace engine
