#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Object.h"

namespace engine {

/// Holds everything that would otherwise be global. `Engine` is one; a server or a tool can use a bare one.
/// Code finds its state through the thread's current context, so any number of them take turns on one thread.
class Context {
public:
    /// The new context becomes the current one.
    Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context();

    /// Throws if this thread has none.
    static Context& Current() { return current ? *current : ThrowNoContext(); }
    static bool HasCurrent() { return current != nullptr; }
    void MakeCurrent() { current = this; }

    /// Makes a context current until the end of a block.
    class Scope {
    public:
        explicit Scope(Context& context) : previous(std::exchange(current, &context)) {}
        Scope(const Scope&) = delete;
        ~Scope() { current = previous; }

    private:
        Context* previous;
    };

    /// The context's one `T`, default-constructed at first use unless it was provided.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        if constexpr (std::is_default_constructible_v<T>) {
            return *static_cast<T*>(Create(SlotOf<T>(), [] { return std::make_shared<T>(); }));
        } else {
            throw Error("This engine was given no {}", TypeName<T>());
        }
    }

    /// Null if `T` was neither provided nor used yet.
    template <class T>
    T* Find() const {
        return static_cast<T*>(At(SlotOf<T>()));
    }

    /// Hands in a device, transport or other dependency under its interface `T`.
    template <class T>
    T& Provide(std::type_identity_t<Shared<T>> value) {
        return *static_cast<T*>(Store(SlotOf<T>(), std::move(value)));
    }

protected:
    /// Destroys the stored values, newest first.
    void Clear();

private:
    template <class T>
    friend class Static;

    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot();
        return slot;
    }

    static std::size_t NewSlot();
    [[noreturn]] static Context& ThrowNoContext();
    void* At(std::size_t slot) const { return slot < slots.size() ? slots[slot].get() : nullptr; }
    void* Create(std::size_t slot, const std::function<Shared<void>()>& make);
    void* Store(std::size_t slot, Shared<void> value);

    static inline constinit thread_local Context* current = nullptr;

    std::vector<Shared<void>> slots;
    std::vector<std::size_t> creationOrder;
};

/// The current engine's one `T`; see `Context::Get`.
template <class T>
T& Service() {
    return Context::Current().Get<T>();
}

template <class T>
T* FindService() {
    return Context::Current().Find<T>();
}

/// A static variable that every engine has its own copy of. Calling it gives that copy:
///
///     static inline const Static<bool> InStartroom{true};
///     if (InStartroom()) InStartroom() = false;
template <class T>
class Static {
public:
    Static() : make([] { return std::make_shared<T>(); }) {}
    explicit Static(T initial) : make([initial] { return std::make_shared<T>(initial); }) {}

    T& operator()() const {
        Context& context = Context::Current();
        void* value = context.At(slot);
        return *static_cast<T*>(value ? value : context.Create(slot, make));
    }

private:
    std::size_t slot = Context::NewSlot();
    std::function<Shared<void>()> make;
};

}  // namespace engine
