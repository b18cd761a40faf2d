#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace engine {

class NetworkRunner;
class ObjectState;

/// What replication sees of a `Networked` member.
class NetworkedProperty {
public:
    NetworkedProperty() = default;
    NetworkedProperty(const NetworkedProperty&) = delete;
    NetworkedProperty& operator=(const NetworkedProperty&) = delete;

    virtual size_t StateSize() const = 0;
    virtual void Store(uint8_t* bytes) const = 0;
    virtual void Load(const uint8_t* bytes) = 0;

protected:
    ~NetworkedProperty() = default;

    bool IsSpawned() const { return bool(state); }
    void RequireSpawned() const {
        if (!state) ThrowNotSpawned();
    }
    void MarkWritten();
    const uint8_t* PreviousBytes() const;
    NetworkRunner& Runner() const;

private:
    friend class ObjectState;

    [[noreturn]] static void ThrowNotSpawned();

    Ref<ObjectState> state;
    size_t slot = 0;
};

/// A networked property as its type's description holds it. `self` is the address of the describing type.
struct PropertyDeclaration {
    std::function<NetworkedProperty&(void* self)> locate;
    std::function<void(void* self)> onChange;
};

/// What `type.Field` gives for a networked property.
template <class T>
class PropertyOptions {
public:
    explicit PropertyOptions(PropertyDeclaration& declaration) : declaration(declaration) {}

    /// A method without parameters. It runs after every real change, on all peers and never inside the write; and after
    /// `OnSpawned` if the first value differs from zero or from the template's.
    template <class Method>
    void OnChange(Method method) {
        declaration.onChange = [method](void* self) { (static_cast<T*>(self)->*method)(); };
    }

private:
    PropertyDeclaration& declaration;
};

}  // namespace engine
