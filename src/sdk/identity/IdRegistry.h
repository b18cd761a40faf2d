#pragma once

#include "engine/core/math/Random.h"
#include "engine/scene/Search.h"
#include "sdk/Prelude.h"

namespace Quendral::Orvane {

/// The id of a scene object whose file states none: the same on every peer. 0 for an object made at run time.
inline std::uint32_t NetIdFromContent(const SceneObject& object) {
    return static_cast<std::uint32_t>(object.ContentId());
}

/// The components of type `T` by their `netId`, inactive ones included. Every id counts, 0 too: copies made at run time
/// share the id of their template (0 when it gives none) until they are renamed, like any other duplicate.
template <class T>
class IdRegistry {
public:
    bool IsBuilt() const { return entries.has_value(); }
    void Flush() { entries.reset(); }

    /// Collects the scene's components, unless that was done since the last flush. The first one of an id wins.
    void Build() {
        if (entries) return;
        Log::Info("Setting up allNetId cache.");
        entries.emplace();
        for (const Ref<T>& component : FindAll<T>(Inactive::Include)) {
            const Ref<T> holder = Find(component->netId);
            if (!holder) {
                Add(*component);
                continue;
            }
            Log::Error(component, "Duplicate NetId found - one of these object will not be synced!");
            if (T::namesBothDuplicates) Log::Error(holder, "The other one.");
        }
    }

    Ref<T> Find(std::uint32_t netId) const {
        if (!entries) return {};
        const auto found = entries->find(netId);
        return found == entries->end() ? nullptr : found->second;
    }

    std::uint32_t DrawUnusedId() const {
        for (;;) {
            if (const std::uint32_t id = Service<Random>().Next(); !Find(id)) return id;
        }
    }

    /// Gives a component that was made at run time its id, unless that is taken.
    void Rename(T& component, std::uint32_t netId) {
        if (const Ref<T> holder = Find(netId)) {
            Log::Error(&component,
                       "Duplicate NetId found after runtime spawning - one of these object will not be synced!");
            return Log::Error(holder, "The other one.");
        }
        Remove(component);
        component.netId = netId;
        entries ? Add(component) : Build();
    }

    /// Leaves the entry of another component with the same id alone.
    void Remove(const T& component) {
        if (Find(component.netId) == &component) entries->erase(component.netId);
    }

private:
    void Add(T& component) { (*entries)[component.netId] = component; }

    std::optional<std::unordered_map<std::uint32_t, Ref<T>>> entries;
};

}  // namespace Quendral::Orvane
