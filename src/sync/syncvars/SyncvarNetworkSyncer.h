#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedCollections.h"
#include "sync/syncvars/GenericVar.h"

namespace Orvane::Common::SyncVars {

/// The one network object of a shared session that carries the variables of every `NetworkVarSyncer`. A variable's
/// slot is its place in the order of discovery. A write carries all variables of its kind, and the last write stands.
class SyncvarNetworkSyncer : public NetworkComponent {
public:
    static void Describe(Type<SyncvarNetworkSyncer>& type);

    void Setup();

private:
    /// The variables of one kind.
    template <class Var>
    struct Vars : std::vector<Shared<Var>> {
        std::string_view localChange, networkChange;  ///< For the log.
    };

    void OnSpawned() override { Setup(); }
    void OnNetBoolArrayChanged() { Apply(boolVars, NetBoolArray); }
    void OnNetIntArrayChanged() { Apply(intVars, NetIntArray); }
    void OnNetFloatArrayChanged() { Apply(floatVars, NetFloatArray); }
    void OnNetStringArrayChanged() { Apply(stringVars, NetStringArray); }

    template <class Var, class Array>
    void Discover(const std::vector<Shared<Var>>& listed, Vars<Var>& vars, Array& array);
    template <class Var, class Array>
    void Apply(const Vars<Var>& vars, const Array& array);
    template <class Var, class Array>
    Task<> Write(const Vars<Var>* vars, Array* array);

    Vars<BoolVar> boolVars{{}, "OnLocalBoolVarChanged / Sync Local To Network", "OnNetBoolArrayChanged"};
    Vars<IntVar> intVars{{}, "OnLocalIntVarChanged / Sync Local To Network", "OnNetIntArrayChanged"};
    Vars<FloatVar> floatVars{{}, "OnLocalFloatVarChanged / Sync Local To Network", "OnNetFloatArrayChanged"};
    Vars<StringVar> stringVars{{}, "OnLocalStringVarChanged / Sync Local To Network", "OnNetStringArrayChanged"};
    bool isSetup = false, isCatchingUp = false;

    NetworkedArray<bool, 64> NetBoolArray;
    NetworkedArray<int, 32> NetIntArray;
    NetworkedArray<Quantised<float>, 32> NetFloatArray;
    NetworkedArray<FixedText<128>, 8> NetStringArray;
};

}  // namespace Orvane::Common::SyncVars
