#pragma once

#include <span>

#include "engine/scene/types/Type.h"

namespace engine {

class Component;
class Scene;

/// Whether a search also looks at objects that are not active in the hierarchy.
enum class Inactive { Skip, Include };

/// What re-parenting keeps.
enum class Keep { WorldPose, LocalPose };

/// A node of a scene: a name, a transform, components and children. Make one with `Create` or `Instantiate`.
class SceneObject final : public Object {
public:
    static void Describe(Type<SceneObject>& type);

    /// An empty, active object below `parent`, or at the root of the active scene.
    static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = {});

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);
    Layer GetLayer() const { return layer; }
    void SetLayer(Layer value);
    void SetLayerRecursively(Layer value);
    /// Unique in this engine, and ascending in the order of creation.
    std::uint64_t Id() const { return id; }
    /// For an object that a scene file made: a hash of its place there, equal on all peers. Otherwise 0.
    std::uint64_t ContentId() const { return contentId; }
    /// The path from the root.
    std::string Label() const override;

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf; }
    /// It and all its ancestors are active, and none is being destroyed.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Creates, enables or disables the components concerned before it returns.
    void SetActive(bool active);
    /// Disables the object now and destroys it, with its children, at the frame's end.
    void Destroy();
    /// Moves the root above this object out of its scene, so that it survives scene loads.
    void KeepAcrossScenes();
    /// Moves the root above this object, pose and all, into another loaded scene, with which it then ends.
    void MoveToScene(Scene& destination);

    // Hierarchy

    Ref<SceneObject> Parent() const { return parent; }
    SceneObject& Root();
    Ref<Scene> GetScene() const;
    /// An empty parent makes it a root of its scene. Throws if the parent lies below this object.
    void SetParent(Ref<SceneObject> newParent, Keep keep = Keep::WorldPose);
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// Throws for an index out of range.
    SceneObject& Child(int index) const { return *children.at(index); }
    /// A copy, so the loop over it may change the hierarchy.
    std::vector<Ref<SceneObject>> Children() const;
    void DestroyChildren();
    int SiblingIndex() const;
    /// Clamped, so a large index makes it the last.
    void SetSiblingIndex(int index);
    /// By a path of direct children, such as "Arm/Hand"; inactive ones count.
    Ref<SceneObject> FindChild(std::string_view path) const;
    /// At any depth, the shallowest first.
    Ref<SceneObject> FindDescendant(std::string_view descendant) const;
    /// True for `ancestor` itself too.
    bool IsInside(const SceneObject& ancestor) const;
    /// Changes whenever a component or a child comes, goes, moves among its siblings or is switched on or off, at or
    /// below this object. Poses do not count.
    std::uint64_t TreeRevision() const { return treeRevision; }

    // Transform. Without "Local" a value is in world space.

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    Pose LocalPose() const { return {localPosition, localRotation}; }
    Vec3 Position() const { return LocalToWorld().Translation(); }
    Quat Rotation() const { return Refreshed().worldRotation; }
    /// Exact unless a rotated object lies below an unevenly scaled one.
    Vec3 WorldScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    Pose WorldPose() const { return {Position(), Rotation()}; }
    Vec3 Right() const { return Rotation() * Vec3::right; }
    Vec3 Up() const { return Rotation() * Vec3::up; }
    Vec3 Forward() const { return Rotation() * Vec3::forward; }
    const Mat4& LocalToWorld() const { return Refreshed().localToWorld; }
    /// Grows whenever a world pose that was read goes out of date, on any object of this thread. While it stands
    /// still, every world pose read since is still true.
    static std::uint64_t PoseChanges();

    // A value that is not finite throws and changes nothing.
    void SetLocalPosition(Vec3 position) { SetLocal(position, localRotation, localScale); }
    void SetLocalRotation(Quat rotation) { SetLocal(localPosition, rotation.Normalized(), localScale); }
    void SetLocalScale(Vec3 scale) { SetLocal(localPosition, localRotation, scale); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalPose(const Pose& pose) { SetLocal(pose.position, pose.rotation.Normalized(), localScale); }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetWorldPose(const Pose& pose);
    void LookAt(Vec3 point, Vec3 up = Vec3::up);
    /// By Euler angles about its own axes.
    void Rotate(Vec3 degrees) { SetLocalRotation(localRotation * Quat::Euler(degrees)); }
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    // From local to world space and back. Points and vectors are scaled, directions are not.
    Vec3 TransformPoint(Vec3 point) const { return LocalToWorld().TransformPoint(point); }
    Vec3 TransformVector(Vec3 vector) const { return LocalToWorld().TransformVector(vector); }
    Vec3 TransformDirection(Vec3 direction) const { return Rotation() * direction; }
    /// An axis that is scaled to zero gives 0.
    Vec3 InverseTransformPoint(Vec3 point) const;
    Vec3 InverseTransformVector(Vec3 vector) const;
    Vec3 InverseTransformDirection(Vec3 direction) const { return Rotation().Inverse() * direction; }

    // Components. `T` is a component type, a base type or an interface; disabled components are found too.

    /// On an active object the creation and enable steps run before this returns; `setUp` runs before them.
    template <class T>
    Ref<T> AddComponent(const std::function<void(T&)>& setUp = {}) {
        T& component = static_cast<T&>(Attach(TypeOf<T>()));
        if (setUp) setUp(component);
        WakeNewComponents();
        return component;
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }
    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Own, Inactive::Include);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Reach::Own, Inactive::Include);
    }
    /// This object first (whether active or not), then its descendants depth first.
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Down, inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Down, inactive);
    }
    /// This object first, then its ancestors, nearest first.
    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Up, inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Up, inactive);
    }
    /// Valid until a component is added or the frame ends.
    std::span<const Shared<Component>> Components() const { return components; }

private:
    friend class Builder;
    friend class Component;
    friend class Notify;
    friend class Scene;
    friend class Scenes;
    friend class World;

    enum class Reach { Own, Up, Down };

    /// An object that belongs to no scene yet, and so is not active.
    explicit SceneObject(std::string name);

    template <class T>
    Ref<T> First(Reach reach, Inactive inactive) const {
        return static_cast<T*>(Search(CastTo<T>, reach, inactive, nullptr));
    }
    template <class T>
    std::vector<Ref<T>> All(Reach reach, Inactive inactive) const {
        std::vector<void*> found;
        Search(CastTo<T>, reach, inactive, &found);
        std::vector<Ref<T>> refs;
        for (void* each : found) refs.emplace_back(static_cast<T*>(each));
        return refs;
    }
    /// Gives the first match, or appends every match to `all`.
    void* Search(Caster caster, Reach reach, Inactive inactive, std::vector<void*>* all) const;

    Component& Attach(const TypeInfo& type);
    void AttachRequired();
    void WakeNewComponents();
    /// Makes this object the last child of `newParent`, or else the last root of `newScene`.
    void Link(SceneObject* newParent, Scene* newScene);
    Shared<SceneObject> Unlink();
    std::vector<Shared<SceneObject>>& Siblings() const;
    /// Brings `activeInHierarchy` up to date below this object, and tells the components.
    void RefreshActive();
    /// Whether this object's own state changed.
    bool CollectActiveChanges(std::vector<Shared<Component>>& changed);
    void MarkTreeChanged();
    void ForEachInTree(const std::function<void(SceneObject&)>& visit);

    void SetLocal(Vec3 position, Quat rotation, Vec3 scale);
    void InvalidatePose();
    void RefreshPose() const;
    const SceneObject& Refreshed() const {
        if (poseStale) RefreshPose();
        return *this;
    }

    mutable Mat4 localToWorld;
    mutable Quat worldRotation;
    Vec3 localPosition, localScale = Vec3::one;
    Quat localRotation;
    mutable bool poseStale = true;
    bool activeSelf = true, activeInHierarchy = false, held = false, doomed = false;
    bool indexed = false, poseWatched = false;
    Layer layer;
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  ///< Set on roots only.
    std::vector<Shared<SceneObject>> children;
    std::vector<Shared<Component>> components;
    std::string name, tag;
    std::uint64_t id, contentId = 0;
    std::uint64_t treeRevision = 0;
    /// The notices that none of its components takes; a new component may take them again.
    std::uint8_t deafTo = 0;
};

}  // namespace engine
