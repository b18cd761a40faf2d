#pragma once

#include "sdk/identity/OrvaneNetworkIdentity.h"

namespace Quendral::Orvane {

/// A component whose local changes a host syncer carries to the other peers.
class IOrvaneNetworkUpdateSender {
public:
    virtual OrvaneNetworkIdentity& identity() const = 0;

    /// Set by the syncer when it binds; empty offline.
    Delegate<void()> sendUpdateDelegate;

protected:
    ~IOrvaneNetworkUpdateSender() = default;
};

/// Another component of the same object, looked up at first use. Syncers reach adapters on inactive objects too,
/// whose creation step has not run.
template <class T>
class Beside {
public:
    T& Of(const Component& neighbour) const {
        if (!found) found = neighbour.GetComponent<T>();
        return *found;
    }

private:
    mutable Ref<T> found;
};

/// The base of the adapters that share the state of one interactable.
class OrvaneNetworkComponent : public Component, public IOrvaneNetworkUpdateSender {
public:
    static void Describe(Type<OrvaneNetworkComponent>& type) { type.Requires<OrvaneNetworkIdentity>(); }

    OrvaneNetworkIdentity& identity() const override { return _identity.Of(*this); }

protected:
    OrvaneNetworkComponent() = default;

    /// Waits for authority if need be and sends. False, with a warning, if it did not come.
    Task<bool> SendWithAuthority();

private:
    Beside<OrvaneNetworkIdentity> _identity;
};

}  // namespace Quendral::Orvane
