#pragma once

#include "engine/net/NetworkRunner.h"

namespace engine {

/// A networked reference to a `NetworkObject` or a `NetworkComponent`. It reads as empty while the target is not
/// spawned on this peer, and a target that is not spawned is written as none.
template <class T>
class NetworkedRef : public Networked<NetworkComponentId> {
public:
    Ref<T> Get() const { return Resolve(Networked::Get()); }
    Ref<T> operator->() const { return Get(); }
    explicit operator bool() const { return bool(Get()); }
    /// Inside the change callback: the target that was reported before this one.
    Ref<T> Previous() const { return Resolve(Networked::Previous()); }

    void Set(Ref<T> target) { Networked::Set(target ? NetworkComponentId{target->NetId()} : NetworkComponentId()); }
    NetworkedRef& operator=(Ref<T> target) {
        Set(target);
        return *this;
    }

private:
    Ref<T> Resolve(NetworkComponentId id) const {
        if constexpr (std::is_same_v<T, NetworkObject>) {
            return Runner().Find(id.object);
        } else {
            return Runner().Find(id).template As<T>();
        }
    }
};

}  // namespace engine
