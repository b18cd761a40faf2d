#pragma once

#include "engine/scene/types/Codec.h"

namespace engine {

namespace detail {

/// How a parameter travels through a scene event: objects as references, views as texts, the rest by value.
template <class P, class Plain = std::remove_cvref_t<P>>
using Carried = std::conditional_t<std::is_lvalue_reference_v<P> && !std::is_copy_constructible_v<Plain>, Ref<Plain>,
                                   std::conditional_t<std::is_same_v<Plain, std::string_view>, std::string, Plain>>;

template <class P>
decltype(auto) Unpack(const std::any& value) {
    if constexpr (std::is_same_v<Carried<P>, Ref<std::remove_cvref_t<P>>>) {
        return *std::any_cast<const Carried<P>&>(value);
    } else {
        return std::any_cast<const Carried<P>&>(value);
    }
}

template <class T, class V>
struct FieldOf final : MemberInfo {
    explicit FieldOf(V T::* member) : member(member) { kind = &KindOf<V>(); }
    std::any Get(void* owner) const override { return std::make_any<V>(static_cast<T*>(owner)->*member); }
    void Set(void* owner, const std::any& value) const override {
        static_cast<T*>(owner)->*member = std::any_cast<const V&>(value);
    }

    V T::* member;
};

template <class T, class Getter, class Setter>
struct PropertyOf final : MemberInfo {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;

    PropertyOf(Getter getter, Setter setter) : getter(getter), setter(setter) { kind = &KindOf<V>(); }
    std::any Get(void* owner) const override { return std::make_any<V>(std::invoke(getter, *static_cast<T*>(owner))); }
    void Set(void* owner, const std::any& value) const override {
        std::invoke(setter, *static_cast<T*>(owner), std::any_cast<const V&>(value));
    }

    Getter getter;
    Setter setter;
};

template <class T, class F, class... P>
struct OperationOf final : MemberInfo {
    static_assert(sizeof...(P) <= 1, "A scene event can pass one argument at most");

    explicit OperationOf(F function) : function(function) {
        isOperation = true;
        ((kind = &KindOf<Carried<P>>()), ...);
    }
    void Set(void* owner, [[maybe_unused]] const std::any& value) const override {
        static_assert(!std::is_same_v<std::invoke_result_t<F, T&, P...>, class Routine>, "A routine must be started");
        std::invoke(function, *static_cast<T*>(owner), Unpack<P>(value)...);
    }
    std::string Run(void* owner) const override {
        if constexpr (sizeof...(P) > 0) {
            return MemberInfo::Run(owner);
        } else {
            using R = std::invoke_result_t<F, T&>;
            static_assert(!std::is_same_v<R, class Routine>, "A routine must be started");
            T& self = *static_cast<T*>(owner);
            if constexpr (std::is_void_v<R>) {
                std::invoke(function, self);
                return {};
            } else if constexpr (std::is_convertible_v<R, std::string>) {
                return std::string(std::invoke(function, self));
            } else if constexpr (fmt::is_formattable<R>::value) {
                return fmt::format("{}", std::invoke(function, self));
            } else {
                std::invoke(function, self);
                return {};
            }
        }
    }

    F function;
};

}  // namespace detail

/// What a component, asset or record fills in its `static void Describe(Type<T>& type)`. That one description serves
/// scene files, cloning, event wiring, the inspector, replication and the content check.
///
/// A type with a described base names it with `Base`. One that adds nothing needs no `Describe` of its own.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info(info) {}

    template <class B>
    void Base() {
        info.base = &TypeOf<B>();
        info.toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        if (info.order == 0) info.order = info.base->order;
        for (const auto& requirement : info.base->requirements) info.requirements.push_back(requirement);
    }

    /// A value set at design time. A member type with a static `DescribeMember(type, name, member)`, such as a
    /// networked property, takes the declaration over.
    template <class V, class Owner>
    decltype(auto) Field(std::string_view name, V Owner::* member) {
        if constexpr (requires { typename V::DescribesItself; }) {
            return V::DescribeMember(*this, name, static_cast<V T::*>(member));
        } else {
            return Add(name, new detail::FieldOf<T, V>(member));
        }
    }

    /// A field behind a pair of methods. While a file is read, the setter runs before the creation step.
    template <class Getter, class Setter>
    MemberInfo& Property(std::string_view name, Getter getter, Setter setter) {
        return Add(name, new detail::PropertyOf<T, Getter, Setter>(getter, setter));
    }

    /// Something that scene events can call: a method with at most one parameter...
    template <class R, class Owner, class... P>
    void Operation(std::string_view name, R (Owner::*method)(P...)) {
        Add(name, new detail::OperationOf<T, decltype(method), P...>(method));
    }
    template <class R, class Owner, class... P>
    void Operation(std::string_view name, R (Owner::*method)(P...) const) {
        Add(name, new detail::OperationOf<T, decltype(method), P...>(method));
    }
    /// ...or, for overloads and default arguments, `+[](T& self, int value) { ... }`.
    template <class R, class... P>
    void Operation(std::string_view name, R (*function)(T&, P...)) {
        Add(name, new detail::OperationOf<T, decltype(function), P...>(function));
    }

    /// Types with a lower order are created, started and stepped first. The default is 0.
    void Order(int order) { info.order = order; }

    /// An object with this component gets a `C` too, if it has none.
    template <class C>
    void Requires() {
        info.requirements.push_back({&TypeOf<C>, CastTo<C>});
    }

    /// Attaches data that a higher floor reads back from `TypeInfo::extensions`.
    void Extend(std::any extension) { info.extensions.push_back(std::move(extension)); }

private:
    MemberInfo& Add(std::string_view name, MemberInfo* member) {
        member->name = name;
        return *info.members.emplace_back(member);
    }

    TypeInfo& info;
};

class Component;

namespace detail {

template <class T, class Described>
void RunDescribe(Type<T>& type, void (*describe)(Type<Described>&)) {
    if constexpr (std::is_same_v<T, Described>) {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) type.template Base<Component>();
        describe(type);
    } else {
        type.template Base<Described>();
    }
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo info;
        info.name = detail::DottedName(TypeName<T>());
        info.id = &typeid(T);
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
            info.create = [] { return Shared<Object>(static_cast<Object*>(new T())); };
        }
        Type<T> type(info);
        detail::RunDescribe(type, &T::Describe);
        return info;
    }();
    return info;
}

template <class T>
bool TypeInfo::Is() const {
    return Is(TypeOf<T>());
}

}  // namespace engine
