#pragma once

#include <array>
#include <cstring>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

namespace detail {

/// Identifies a method, so that it can be unsubscribed by name.
using MethodKey = std::array<char, 2 * sizeof(void*)>;

template <class Method>
MethodKey KeyOf(Method method) {
    MethodKey key{};
    if constexpr (std::is_member_function_pointer_v<Method>) std::memcpy(key.data(), &method, sizeof method);
    return key;
}

/// Calls a method of `owner` or any other callable, leaving the arguments out if it takes none.
template <class Owner, class F, class... Args>
decltype(auto) Call(Owner* owner, F& function, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<std::remove_const_t<F>>) {
        if constexpr (std::is_invocable_v<F&, Owner*, Args...>) {
            return (owner->*function)(std::forward<Args>(args)...);
        } else {
            return (owner->*function)();
        }
    } else if constexpr (std::is_invocable_v<F&, Args...>) {
        return function(std::forward<Args>(args)...);
    } else {
        return function();
    }
}

}  // namespace detail

template <class Signature>
class Delegate;

/// One callback, optionally tied to an owner. It reads as empty once that owner is destroyed, and calling an empty
/// one does nothing (and gives `R{}`), so a late reply never reaches a dead object:
///
///     client.GetUser({this, &Menu::ShowUser}, {this, [this](const std::string& error) { ... }});
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// Without an owner: whatever the function captures must outlive the delegate.
    template <class F>
        requires(!std::same_as<F, Delegate> && std::is_invocable_r_v<R, F&, Args...>)
    Delegate(F function) : function(std::make_shared<Function>(std::move(function))) {}

    /// `function` is a method of `owner` or any callable; it takes all of the arguments or none.
    template <class Owner, class F>
    Delegate(Owner* owner, F function) : owner(Ref<Owner>(owner).AsObject()), owned(true) {
        this->function = std::make_shared<Function>([owner, function](Args... args) mutable -> R {
            return static_cast<R>(detail::Call(owner, function, std::forward<Args>(args)...));
        });
    }

    explicit operator bool() const { return function && *function && (!owned || owner); }

    R operator()(Args... args) const {
        if (!*this) return R();
        const auto running = function;  // The callback may replace this delegate.
        return (*running)(std::forward<Args>(args)...);
    }

    bool IsOwnedBy(const Object* object) const { return owned && owner.Get() == object; }

private:
    using Function = std::function<R(Args...)>;

    Shared<Function> function;
    Ref<const Object> owner;
    bool owned = false;
};

}  // namespace engine
