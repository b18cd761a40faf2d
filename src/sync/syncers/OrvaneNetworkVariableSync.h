#pragma once

#include "sdk/variables/NetworkVariables.h"
#include "sync/syncers/OrvaneNetworkSync.h"

namespace Orvane::Sync {

/// Carries one object's network variables, one of each type. It gets the authority itself before it writes, and
/// applies every change on every peer, the writer included.
class OrvaneNetworkVariableSync : public OrvaneNetworkSync<IOrvaneNetworkVariable> {
public:
    static void Describe(Type<OrvaneNetworkVariableSync>& type);

private:
    void ConnectTo(OrvaneNetworkIdentity& identity) override;
    void LocalToNetwork() override { Write(); }
    void NetworkToLocal() override;
    Task<> Write();

    void OnNetworkFloatChanged() { Apply<OrvaneNetworkFloat>(networkFloatSync); }
    void OnNetworkIntChanged() { Apply<OrvaneNetworkInt>(networkIntSync); }
    void OnNetworkBoolChanged() { Apply<OrvaneNetworkBool>(networkBoolSync); }
    void OnNetworkStringChanged() { Apply<OrvaneNetworkString>(networkStringSync); }

    template <class Variable, class Property>
    void Publish(Property& property) {
        if (const auto variable = FirstOfTypeOrDefault<Variable>()) property = variable->newSyncValue;
    }
    template <class Variable, class Property>
    void Apply(const Property& property) {
        if (const auto variable = FirstOfTypeOrDefault<Variable>()) variable->NetworkToLocal(property.Get());
    }

    Networked<Quantised<float>> networkFloatSync;
    Networked<int> networkIntSync;
    Networked<bool> networkBoolSync;
    Networked<FixedText<128>> networkStringSync;
};

}  // namespace Orvane::Sync
