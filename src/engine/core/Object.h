#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Names.h"

namespace engine {

class Object;

namespace detail {

/// Outlives its object for as long as anything refers to it. Main thread only.
struct Life {
    Object* object = nullptr;  ///< Null once the object counts as destroyed.
    std::uint32_t references = 0;
};

class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(Life* life) : life(life) {
        if (life) ++life->references;
    }
    LifeHandle(const LifeHandle& other) : LifeHandle(other.life) {}
    LifeHandle(LifeHandle&& other) noexcept : life(std::exchange(other.life, nullptr)) {}
    LifeHandle& operator=(LifeHandle other) noexcept {
        std::swap(life, other.life);
        return *this;
    }
    ~LifeHandle() {
        if (life && --life->references == 0) Free(life);
    }

    Object* Get() const { return life ? life->object : nullptr; }
    const void* Identity() const { return life; }
    void End() { life->object = nullptr; }

private:
    static void Free(Life* life);

    Life* life = nullptr;
};

[[noreturn]] void ThrowEmptyReference();

}  // namespace detail

/// Assets and other values with several owners.
template <class T>
using Shared = std::shared_ptr<T>;

/// Anything that can be the target of a `Ref`, subscribe to an event or own a task.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// What the log calls this object.
    virtual std::string Label() const { return {}; }

    /// True where references to it read as empty although its memory is still held, as inside its tasks.
    bool IsDestroyed() const { return !life.Get(); }

protected:
    void MarkDestroyed() { life.End(); }

private:
    template <class T>
    friend class Ref;

    detail::LifeHandle life;
};

/// A reference that cannot dangle: it reads as empty once its target is destroyed, and using an empty one throws.
/// References to a destroyed target still compare by identity. `T` is an `Object`, or an interface of one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : target(target) {
        if constexpr (std::derived_from<U, Object>) {
            if (target) life = static_cast<const Object*>(target)->life;
        } else if (auto* object = dynamic_cast<const Object*>(target)) {
            life = object->life;
        }
    }

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : target(other.Get()), life(other.life) {}

    /// The target, or null. Do not keep the pointer across a frame.
    T* Get() const { return life.Get() ? target : nullptr; }
    explicit operator bool() const { return life.Get() != nullptr; }

    T* operator->() const {
        if (!life.Get()) detail::ThrowEmptyReference();
        return target;
    }
    T& operator*() const { return *operator->(); }

    /// The same target as another type; empty if it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(life.Get());
    }

    Object* AsObject() const { return life.Get(); }
    const void* Identity() const { return life.Identity(); }

    bool operator==(std::nullptr_t) const { return !*this; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == other.Identity();
    }
    template <class U>
    bool operator==(U* other) const {
        return other ? *this == Ref<U>(other) : !*this;
    }

private:
    template <class U>
    friend class Ref;

    T* target = nullptr;
    detail::LifeHandle life;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const { return std::hash<const void*>()(ref.Identity()); }
};
