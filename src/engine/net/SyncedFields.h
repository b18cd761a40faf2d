#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/state/StateCodec.h"
#include "engine/scene/types/Type.h"

namespace engine {

class Component;

/// The part of a component's state that a network object elsewhere carries for it, as its `Describe` declared it
/// with `SyncedFields`: the fields in order, each read on the state authority and handed to the others.
struct SyncedFieldsInfo {
    struct Field {
        std::string name;
        size_t size = 0;  ///< Bytes in the carried record.
        std::function<void(void* self, uint8_t* bytes)> store;
        std::function<void(void* self, const uint8_t* bytes)> load;
    };

    /// Bytes of the whole record.
    size_t Size() const;
    /// What the authority sends: every field, in order.
    void Store(void* self, uint8_t* bytes) const;
    /// What another peer receives: every field in order, then the delivery step.
    void Load(void* self, const uint8_t* bytes) const;

    std::vector<Field> fields;
    std::function<void(void* self)> afterDelivery;  ///< Empty for none.
};

/// Declares, in a component's `Describe`, the state that a syncer carries for it, so that the syncer needs no copy of
/// its own. `Kind` is a kind of networked state (`StateCodec`): a number, a flag, a plain struct, `Quantised<T>`.
///
///     SyncedFields(type).Field<float>("totalTurnAngle", &Dial::Angle,
///     &Dial::SetTargetAngle).AfterDelivery(&Dial::Ease);
///
/// The getter runs on the state authority; the setter, and then the delivery step, on every other peer.
template <class T>
class SyncedFields {
public:
    explicit SyncedFields(Type<T>& type) : info(std::make_shared<SyncedFieldsInfo>()) { type.Extend(info); }

    template <class Kind, class Getter, class Setter>
    SyncedFields& Field(std::string name, Getter getter, Setter setter) {
        info->fields.push_back({
            .name = std::move(name),
            .size = StateCodec<Kind>::size,
            .store =
                [getter](void* self, uint8_t* bytes) {
                    const ValueOf<Kind> value = std::invoke(getter, *static_cast<T*>(self));
                    StateCodec<Kind>::Store(value, bytes);
                },
            .load =
                [setter](void* self, const uint8_t* bytes) {
                    std::invoke(setter, *static_cast<T*>(self), StateCodec<Kind>::Load(bytes));
                },
        });
        return *this;
    }

    /// A method without parameters that runs after all fields of a delivery were set.
    template <class Method>
    SyncedFields& AfterDelivery(Method method) {
        info->afterDelivery = [method](void* self) { std::invoke(method, *static_cast<T*>(self)); };
        return *this;
    }

private:
    Shared<SyncedFieldsInfo> info;
};

/// A component's carried record: each level of its type that declares synced fields, with the address that level
/// describes.
class SyncedRecord {
public:
    /// Empty for a component that declares none.
    explicit SyncedRecord(Component& component);

    explicit operator bool() const { return !levels.empty(); }
    size_t Size() const;
    void Store(uint8_t* bytes) const;
    void Load(const uint8_t* bytes) const;

private:
    std::vector<std::pair<const SyncedFieldsInfo*, void*>> levels;
};

}  // namespace engine
