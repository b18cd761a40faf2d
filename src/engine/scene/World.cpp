/*
 * Indexes components by type and objects by tag, starts waiting components, and tears down what
 * was doomed. Admit fills the indexes, which hold plain pointers, so Release and Dismantle must
 * take their entries out before an object goes. Enlist queues a component for RunStarts, which
 * calls OnStart and enters it in the list of each step it takes part in. DestroyDoomed first runs
 * the destroy steps and only then unlinks and frees.
 */
#include "engine/scene/World.h"

namespace engine {
namespace {

template <class List>
void SortByExecutionOrder(List& components) {
    const auto order = [](const auto& component) { return component->GetType().order; };
    // The stable sort leaves components of equal order in the sequence they came in.
    if (!std::ranges::is_sorted(components, {}, order)) std::ranges::stable_sort(components, {}, order);
}

}  // namespace

void World::Admit(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& object) {
        object.indexed = true;
        Retag(object, object.tag);
        for (const auto& component : object.components) Admit(*component);
    });
}

void World::Admit(Component& component) {
    const auto [entry, isNew] = byType.try_emplace(component.type);
    // The first component of a type also creates a specimen, on which Find tries its casts. The
    // bucket's address is stored beside it, so byType must not move its values.
    if (isNew) specimens.emplace_back(component.type->create(), &entry->second);
    entry->second.emplace_hint(entry->second.end(), component.id, &component);  // Ids grow, so mostly at the end.
    component.indexed = true;
}

void World::Retag(SceneObject& object, const std::string& tag) {
    if (!object.tag.empty()) byTag[object.tag].erase(object.id);
    if (!tag.empty()) byTag[tag].emplace(object.id, &object);
}

void World::Refresh(std::vector<Shared<Component>> components) {
    SortByExecutionOrder(components);
    for (const auto& component : components) component->Refresh();
}

void World::Enlist(Component& component) {
    if (!std::exchange(component.waiting, true)) waiting.emplace_back(component);
}

// Empties the list entries instead of erasing them, so the other components' slots stay valid.
// Compact closes the gaps.
void World::Delist(Component& component) {
    for (Component**& slot : component.slots) {
        if (slot) *std::exchange(slot, nullptr) = nullptr;
    }
}

void World::RunStarts() {
    // OnStart may enlist further components. They land in the fresh list and are started by
    // another pass of this loop.
    while (!waiting.empty()) {
        auto batch = std::exchange(waiting, {});
        std::erase(batch, nullptr);
        SortByExecutionOrder(batch);
        for (const auto& component : batch) {
            if (component->live && !std::exchange(component->started, true)) {
                Guarded(component.Get(), [&] { component->OnStart(); });
            }
            // Cleared only after OnStart, so enlisting itself from there does not queue the
            // component twice.
            component->waiting = false;
            for (int step = 0; component->live && step < Component::stepCount; ++step) {
                // A set bit leaves the step out: with idleSteps at binary 010, step 1 gets no
                // entry.
                if (component->idleSteps >> step & 1) continue;
                // Appending to a deque leaves its elements where they are, so slots handed out
                // earlier still point at their entries.
                component->slots[step] = &steps[step][component->type->order].emplace_back(component.Get());
            }
        }
    }
}

void World::Compact(std::deque<Component*>& list, Component::Step step) {
    list.resize(std::remove(list.begin(), list.end(), nullptr) - list.begin());
    // Closing gaps shifts entries: in [A, null, B], B moves from index 2 to 1, so its slot must be
    // pointed there.
    for (Component*& entry : list) entry->slots[step] = &entry;
}

void World::RunDestroyStep(Component& component) {
    // Clearing the flag before the call keeps OnDestroy from running twice, and a component that
    // was never created gets no call.
    if (std::exchange(component.created, false)) Guarded(&component, [&] { component.OnDestroy(); });
}

void World::DestroyDoomed() {
    // Destroy steps may doom more objects or components, so this repeats until both lists stay
    // empty.
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        const auto objects = std::exchange(doomedObjects, {});
        const auto removed = std::exchange(doomedComponents, {});

        // Every destroy step runs before anything is freed, so that they can still reach each other.
        std::vector<Ref<Component>> ending = removed;
        for (const auto& root : objects) {
            if (!root) continue;
            root->ForEachInTree([&](SceneObject& object) {
                for (const auto& component : object.components) ending.emplace_back(*component);
            });
        }
        for (const auto& component : ending) {
            if (component) RunDestroyStep(*component);
        }

        for (const auto& component : removed) {
            if (!component) continue;
            // Keeps the component alive after its owner's list lets go of it, until Release is
            // done.
            const Shared<Object> held = component->shared_from_this();
            std::erase(component->owner->components, held);
            component->owner->MarkTreeChanged();
            Release(*component);
        }
        for (const auto& root : objects | std::views::reverse) {
            // Empty if it was already dismantled as part of another doomed tree.
            if (!root) continue;
            const Ref<SceneObject> parent = root->parent;
            Dismantle(*root);
            if (parent) Notify::ChildrenChanged(*parent);
        }
    }
}

void World::Release(Component& component) {
    RunDestroyStep(component);  // For one that another's destroy step moved into a doomed tree.
    component.doomed = true;
    component.StopAllRoutines();
    component.CancelCalls();
    if (component.indexed) byType[component.type].erase(component.id);
    component.MarkDestroyed();
}

void World::Dismantle(SceneObject& root) {
    // The local reference keeps the object alive once its parent has given it up. Each child
    // unlinks itself in the same way, which shrinks the list and ends the loop below.
    const Shared<SceneObject> held = root.Unlink();
    while (!root.children.empty()) Dismantle(*root.children.back());
    for (const auto& component : std::exchange(root.components, {})) Release(*component);
    if (std::exchange(root.indexed, false)) Retag(root, "");
    root.MarkDestroyed();
}

// An inactive object still counts under Include unless it or an ancestor is doomed, which takes a
// walk up to the root.
bool World::Counts(const SceneObject& object, Inactive inactive) {
    if (object.activeInHierarchy || inactive == Inactive::Skip) return object.activeInHierarchy;
    return !object.doomed && (!object.parent || Counts(*object.parent, inactive));
}

std::vector<Component*> World::Find(Caster caster, Inactive inactive, bool all) {
    // Each caster remembers its matching buckets and how many specimens it has tried. After 5 of 7
    // types, the next search casts only the 2 new ones.
    Matches& known = matches[caster];
    for (; known.typesSeen < specimens.size(); ++known.typesSeen) {
        const auto& [specimen, bucket] = specimens[known.typesSeen];
        if (caster(*specimen)) known.buckets.push_back(bucket);
    }
    std::vector<Component*> found;
    for (const Bucket* bucket : known.buckets) {
        for (const auto& [id, component] : *bucket) {
            if (component->doomed || !Counts(*component->owner, inactive)) continue;
            found.push_back(component);
            // Without `all`, each bucket gives its oldest match. If two buckets give ids 9 and 4,
            // the sort below puts 4 in front, where the caller takes it.
            if (!all) break;
        }
    }
    if (known.buckets.size() > 1) std::ranges::sort(found, {}, &Component::id);
    return found;
}

std::vector<Ref<SceneObject>> World::FindTagged(std::string_view tag, Inactive inactive, bool all) const {
    std::vector<Ref<SceneObject>> found;
    const auto tagged = byTag.find(tag);
    if (tagged == byTag.end()) return found;
    for (const auto& [id, object] : tagged->second) {
        if (Counts(*object, inactive)) found.emplace_back(object);
        if (!all && !found.empty()) break;
    }
    return found;
}

Component* World::FindByTypeName(std::string_view name, Inactive inactive) const {
    Component* first = nullptr;
    for (const auto& [type, bucket] : byType) {
        if (type->name != name && type->ShortName() != name) continue;
        for (const auto& [id, component] : bucket) {
            // Types can share a short name, so the lowest id across all matching buckets wins,
            // whatever order byType has.
            if (!component->doomed && Counts(*component->owner, inactive) && (!first || id < first->id))
                first = component;
        }
    }
    return first;
}

}  // namespace engine
