#pragma once

#include <deque>
#include <map>

#include "engine/scene/Component.h"

namespace engine {

/// The scene runtime's bookkeeping: who gets which step, who is of which type, who goes at the frame's end.
/// Only engine/scene uses it.
class World {
public:
    std::uint64_t NewId() { return ++lastId; }

    /// Makes an object with everything below it, or one component, findable.
    void Admit(SceneObject& root);
    void Admit(Component& component);
    void Retag(SceneObject& object, const std::string& tag);
    /// Creates, enables or disables these components as their flags ask, in execution order.
    static void Refresh(std::vector<Shared<Component>> components);

    void Enlist(Component& component);
    static void Delist(Component& component);
    void RunStarts();
    void RunPhysicsSteps() { Run<Component::physicsStep, &Component::OnPhysicsStep>(); }
    void RunFrameSteps() { Run<Component::frameStep, &Component::OnFrame>(); }
    void RunLateSteps() { Run<Component::lateStep, &Component::OnLateFrame>(); }
    void RunBeforeRenderSteps() { Run<Component::beforeRenderStep, &Component::OnBeforeRender>(); }

    void Doom(SceneObject& object) { doomedObjects.emplace_back(object); }
    void Doom(Component& component) { doomedComponents.emplace_back(component); }
    void DestroyDoomed();
    /// Frees a tree without running any step.
    void Dismantle(SceneObject& root);

    /// In the order of creation; just the first unless `all`.
    std::vector<Component*> Find(Caster caster, Inactive inactive, bool all);
    std::vector<Ref<SceneObject>> FindTagged(std::string_view tag, Inactive inactive, bool all) const;
    Component* FindByTypeName(std::string_view name, Inactive inactive) const;

private:
    using Bucket = std::map<std::uint64_t, Component*>;
    struct Matches {
        std::vector<const Bucket*> buckets;
        std::size_t typesSeen = 0;
    };
    /// By execution order. A deque, because components point at their entries.
    using StepList = std::map<int, std::deque<Component*>>;

    template <Component::Step step, void (Component::*callback)()>
    void Run() {
        RunStarts();
        for (auto& [order, list] : steps[step]) {
            bool gaps = false;
            for (Component* component : list) {
                gaps |= !component;
                if (component) Guarded(component, [component] { (component->*callback)(); });
            }
            if (gaps) Compact(list, step);
        }
    }
    static void Compact(std::deque<Component*>& list, Component::Step step);
    static bool Counts(const SceneObject& object, Inactive inactive);
    static void RunDestroyStep(Component& component);
    void Release(Component& component);

    std::uint64_t lastId = 0;
    std::array<StepList, Component::stepCount> steps;
    std::vector<Ref<Component>> waiting, doomedComponents;
    std::vector<Ref<SceneObject>> doomedObjects;
    std::unordered_map<const TypeInfo*, Bucket> byType;
    std::vector<std::pair<Shared<Object>, const Bucket*>>
        specimens;  ///< One idle value of each type, to test casts on.
    std::unordered_map<Caster, Matches> matches;
    std::map<std::string, std::map<std::uint64_t, SceneObject*>, std::less<>> byTag;
};

}  // namespace engine
