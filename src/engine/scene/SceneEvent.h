#pragma once

#include "engine/core/Event.h"
#include "engine/scene/types/Type.h"

namespace engine {

/// An event that scene files can wire as well as code. The wired calls run first, in the order written:
///
///     "OnOpened": [{ "target": "/Hall lamp", "call": "SetActive", "with": true }]
///
/// A clone keeps the wiring, but not the listeners that code added.
template <class... Args>
class SceneEvent : private Event<Args...> {
public:
    using Event<Args...>::Subscribe;
    using Event<Args...>::Unsubscribe;
    using Event<Args...>::UnsubscribeAll;
    using Event<Args...>::Clear;  ///< Leaves the wired calls.

    void Raise(Args... args) const {
        if (const auto snapshot = wired) {
            std::any raised;
            if constexpr (sizeof...(Args) == 1) raised.emplace<detail::Carried<Args>...>(args...);
            for (const WiredCall& call : *snapshot) call.Invoke(raised);
        }
        Event<Args...>::Raise(args...);
    }

    bool HasListeners() const { return (wired && !wired->empty()) || Event<Args...>::HasListeners(); }

private:
    friend struct Codec<SceneEvent>;

    Shared<const std::vector<WiredCall>> wired;
};

template <class... Args>
struct Codec<SceneEvent<Args...>> {
    static void Read(SceneEvent<Args...>& event, const Json& json, Reader& reader) {
        const std::type_info* raised = &typeid(void);
        if constexpr (sizeof...(Args) == 1) ((raised = &typeid(detail::Carried<Args>)), ...);
        event.wired = std::make_shared<std::vector<WiredCall>>(reader.ReadCalls(json, *raised));
    }
    static Json Write(const SceneEvent<Args...>&) { return {}; }
    static void Remap(SceneEvent<Args...>& event, const CloneMap& clones) {
        event.Clear();
        if (!event.wired) return;
        const auto calls = std::make_shared<std::vector<WiredCall>>(*event.wired);
        for (WiredCall& call : *calls) call.Remap(clones);
        event.wired = calls;
    }
};

}  // namespace engine
