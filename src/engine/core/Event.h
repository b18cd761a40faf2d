#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

using SubscriptionId = std::uint32_t;

/// A code event. Listeners run in subscription order, over the list as it stood when the event was raised. The same
/// listener may be subscribed twice. A subscription ends with its owner. An exception skips the remaining listeners
/// and reaches whoever raised the event.
///
///     door->OnOpened.Subscribe(this, &Lamp::SwitchOn);
template <class... Args>
class Event {
public:
    /// `listener` is a method of `owner` or any callable; it takes all of the arguments or none.
    template <class Owner, class F>
    SubscriptionId Subscribe(Owner* owner, F listener) {
        return Add({owner, listener}, detail::KeyOf(listener));
    }
    SubscriptionId Subscribe(Delegate<void(Args...)> listener) { return Add(std::move(listener), {}); }

    /// Ends the latest subscription of this method, if there is one.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Unsubscribe(Owner* owner, Method method) {
        if (!listeners) return;
        const auto found = std::find_if(listeners->rbegin(), listeners->rend(), [&](const Listener& listener) {
            return listener.call.IsOwnedBy(Ref<Owner>(owner).AsObject()) && listener.method == detail::KeyOf(method);
        });
        if (found != listeners->rend()) Unsubscribe(found->id);
    }
    void Unsubscribe(SubscriptionId id) {
        std::erase_if(Edit(), [id](const Listener& listener) { return listener.id == id; });
    }
    void UnsubscribeAll(const Object* owner) {
        std::erase_if(Edit(), [owner](const Listener& listener) { return listener.call.IsOwnedBy(owner); });
    }
    void Clear() { listeners.reset(); }

    void Raise(Args... args) const {
        const auto snapshot = listeners;
        if (!snapshot) return;
        for (const Listener& listener : *snapshot) listener.call(args...);
    }

    bool HasListeners() const {
        return listeners && std::ranges::any_of(*listeners, [](const Listener& each) { return bool(each.call); });
    }

private:
    struct Listener {
        Delegate<void(Args...)> call;
        detail::MethodKey method;
        SubscriptionId id;
    };

    SubscriptionId Add(Delegate<void(Args...)> call, detail::MethodKey method) {
        auto& list = Edit();
        if (list.size() == list.capacity()) std::erase_if(list, [](const Listener& each) { return !each.call; });
        list.push_back({std::move(call), method, ++lastId});
        return lastId;
    }

    std::vector<Listener>& Edit() {
        if (!listeners) listeners = std::make_shared<std::vector<Listener>>();
        if (listeners.use_count() > 1) listeners = std::make_shared<std::vector<Listener>>(*listeners);
        return *listeners;
    }

    Shared<std::vector<Listener>> listeners;
    SubscriptionId lastId = 0;
};

}  // namespace engine
