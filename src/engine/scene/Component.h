#pragma once

#include "engine/core/Log.h"
#include "engine/core/time/Task.h"
#include "engine/core/time/Time.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

namespace detail {
std::vector<Component*> FindComponents(Caster caster, Inactive inactive, bool all);
}

/// Where `Component::FindIfUnset` looks: on the component's own object, on it and below, on it and above, or in all
/// loaded scenes.
enum class LookIn { Object, Children, Parents, Scenes };

/// Behaviour or data on a scene object. The constructor only sets defaults; work begins in `OnCreate`.
///
/// The steps below are private here because their empty bodies need no calling: override the ones you need. A step
/// that a type does not override costs nothing. An exception ends that one call and is logged.
class Component : public Object {
public:
    static void Describe(Type<Component>& type);

    /// The object it is on. Stays valid after destruction for as long as the component's memory does.
    SceneObject& Owner() const { return *owner; }
    const std::string& Name() const { return owner->Name(); }
    const TypeInfo& GetType() const { return *type; }
    /// Unique in this engine, and ascending in the order of creation.
    std::uint64_t Id() const { return id; }
    std::string Label() const override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// True from the start of `OnEnable` until just before `OnDisable`.
    bool IsActiveAndEnabled() const { return live; }
    /// Disables this component now and removes it at the frame's end. For the whole object use `Owner().Destroy()`.
    void Remove();

    template <class T>
    Ref<T> GetComponent() const {
        return owner->GetComponent<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return owner->GetComponents<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return owner->GetComponentInChildren<T>(inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return owner->GetComponentsInChildren<T>(inactive);
    }
    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return owner->GetComponentInParent<T>(inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return owner->GetComponentsInParent<T>(inactive);
    }

    /// A reference that content may leave empty: if it is, it gets the first `T` found in `where`. So a component
    /// that is usually wired by hand also works beside, below or anywhere near what it needs.
    template <class T>
    Ref<T>& FindIfUnset(Ref<T>& field, LookIn where, Inactive inactive = Inactive::Skip) const {
        if (field) return field;
        switch (where) {
        case LookIn::Object: field = GetComponent<T>(); break;
        case LookIn::Children: field = GetComponentInChildren<T>(inactive); break;
        case LookIn::Parents: field = GetComponentInParent<T>(inactive); break;
        case LookIn::Scenes: {
            const auto found = detail::FindComponents(CastTo<T>, inactive, false);
            if (!found.empty()) field = dynamic_cast<T*>(found.front());
            break;
        }
        }
        return field;
    }

    /// Runs the routine to its first wait. It goes on while this component is disabled, and ends when the object is
    /// deactivated. On an inactive object it is refused with an error line.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls after `delay` seconds of game time, even if the object was deactivated meanwhile.
    RoutineHandle CallLater(double delay, std::function<void()> call) {
        return CallRepeating(delay, infinity, std::move(call));
    }
    RoutineHandle CallRepeating(double delay, double period, std::function<void()> call);
    void CancelCalls();

protected:
    /// Asks for `OnPoseChanged`.
    void WatchPose();

private:
    friend class Builder;
    friend class Notify;
    friend class SceneObject;
    friend class World;

    enum Step { frameStep, lateStep, physicsStep, beforeRenderStep, stepCount };
    enum Notice : std::uint8_t { triggerStay = 1, collisionStay = 2 };

    /// After all fields of a scene or template were read, before anything is created. Throw to refuse the file.
    virtual void Validate() {}
    /// Once, when the object is first active, even if this component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first step of an enabled component.
    virtual void OnStart() {}
    virtual void OnPhysicsStep() { Idle(physicsStep); }
    virtual void OnFrame() { Idle(frameStep); }
    virtual void OnLateFrame() { Idle(lateStep); }
    virtual void OnBeforeRender() { Idle(beforeRenderStep); }
    virtual void OnDisable() {}
    /// At the frame's end, if `OnCreate` ran. References to the objects that go with it still work.
    virtual void OnDestroy() {}

    // The rest reach every created component of an active object, enabled or not.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) { deafTo |= triggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) { deafTo |= collisionStay; }
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnJointBreak(float /*force*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// This object or one of its ancestors got another parent.
    virtual void OnParentChanged() {}
    /// A direct child came, went or changed its place.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}
    /// The application is about to end; everything still exists.
    virtual void OnQuit() {}

    /// The world pose or scale is changing. It comes in the middle of that change, so only make a note; and it comes
    /// again only after the new pose was read.
    virtual void OnPoseChanged() {}

    void Idle(Step step);
    /// Runs the creation, enable or disable step if the flags call for it.
    void Refresh();

    Shared<SceneObject> owner;
    const TypeInfo* type = nullptr;
    std::uint64_t id = 0;
    std::vector<RoutineHandle> routines, calls;
    std::array<Component**, stepCount> slots{};  ///< Where the world lists it for each step.
    std::uint8_t idleSteps = 0;
    /// The notices of every physics step that it does not take, and is no longer sent.
    std::uint8_t deafTo = 0;
    bool enabled = true, created = false, live = false, started = false, waiting = false, doomed = false;
    bool creating = false, indexed = false, watchesPose = false;
};

/// How the engine's systems reach the private callbacks of an object's components.
class Notify {
public:
    static void TriggerEnter(SceneObject& object, Collider& other) { Send(object, &Component::OnTriggerEnter, other); }
    static void TriggerStay(SceneObject& object, Collider& other) {
        Send(object, &Component::OnTriggerStay, Component::triggerStay, other);
    }
    static void TriggerExit(SceneObject& object, Collider& other) { Send(object, &Component::OnTriggerExit, other); }
    static void CollisionEnter(SceneObject& object, const Collision& hit) {
        Send(object, &Component::OnCollisionEnter, hit);
    }
    static void CollisionStay(SceneObject& object, const Collision& hit) {
        Send(object, &Component::OnCollisionStay, Component::collisionStay, hit);
    }
    static void CollisionExit(SceneObject& object, const Collision& hit) {
        Send(object, &Component::OnCollisionExit, hit);
    }
    static void JointBreak(SceneObject& object, float force) { Send(object, &Component::OnJointBreak, force); }
    static void MouseEnter(SceneObject& object) { Send(object, &Component::OnMouseEnter); }
    static void MouseOver(SceneObject& object) { Send(object, &Component::OnMouseOver); }
    static void MouseExit(SceneObject& object) { Send(object, &Component::OnMouseExit); }
    static void MouseDown(SceneObject& object) { Send(object, &Component::OnMouseDown); }
    static void MouseDrag(SceneObject& object) { Send(object, &Component::OnMouseDrag); }
    static void MouseUp(SceneObject& object) { Send(object, &Component::OnMouseUp); }
    static void BecameVisible(SceneObject& object) { Send(object, &Component::OnBecameVisible); }
    static void BecameInvisible(SceneObject& object) { Send(object, &Component::OnBecameInvisible); }
    static void ParentChanged(SceneObject& object) { Send(object, &Component::OnParentChanged); }
    static void ChildrenChanged(SceneObject& object) { Send(object, &Component::OnChildrenChanged); }
    static void LayerChanged(SceneObject& object) { Send(object, &Component::OnLayerChanged); }
    static void Quit(SceneObject& object) { Send(object, &Component::OnQuit); }

    /// False once every component on the object has shown that it does not take stays in a trigger.
    static bool TakesTriggerStay(const SceneObject& object) { return !(object.deafTo & Component::triggerStay); }

private:
    template <class Callback, class... Args>
    static void Send(SceneObject& object, Callback callback, Args&... args) {
        Send(object, callback, std::uint8_t{0}, args...);
    }

    /// Skips the components that have shown that they do not take `notice`, and the object once all of them have.
    template <class Callback, class... Args>
    static void Send(SceneObject& object, Callback callback, std::uint8_t notice, Args&... args) {
        if (object.deafTo & notice) return;
        const std::uint64_t revision = object.TreeRevision();
        bool taken = false;
        for (std::size_t i = 0, count = object.Components().size(); i < count && object.ActiveInHierarchy(); ++i) {
            Component& component = *object.Components()[i];
            taken |= !component.created;
            if (!component.created || component.doomed || (component.deafTo & notice)) continue;
            Guarded(&component, [&] { (component.*callback)(args...); });
            taken |= !(component.deafTo & notice);
        }
        if (!taken && object.ActiveInHierarchy() && object.TreeRevision() == revision) object.deafTo |= notice;
    }
};

}  // namespace engine
