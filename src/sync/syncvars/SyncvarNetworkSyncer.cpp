/*
 * Shares listed variables between the players of a session through four networked arrays, with one
 * slot for each variable. Setup assigns the slots and subscribes to the variables. From then on a
 * local change goes through Write into the array, and a change of the array goes through Apply
 * into the variables.
 */
#include "sync/syncvars/SyncvarNetworkSyncer.h"

#include "engine/core/Finally.h"
#include "engine/scene/Search.h"
#include "sync/SharedAuthorityExtensions.h"

namespace Orvane::Common::SyncVars {

void SyncvarNetworkSyncer::Describe(Type<SyncvarNetworkSyncer>& type) {
    using Self = SyncvarNetworkSyncer;
    type.Field("NetBoolArray", &Self::NetBoolArray).OnChange(&Self::OnNetBoolArrayChanged);
    type.Field("NetIntArray", &Self::NetIntArray).OnChange(&Self::OnNetIntArrayChanged);
    type.Field("NetFloatArray", &Self::NetFloatArray).OnChange(&Self::OnNetFloatArrayChanged);
    type.Field("NetStringArray", &Self::NetStringArray).OnChange(&Self::OnNetStringArrayChanged);
}

void SyncvarNetworkSyncer::Setup() {
    // A second run would give each variable another slot and another subscription.
    if (std::exchange(isSetup, true)) return Log::Info("Setup ignored, already set up.");
    Log::Info("Setting up VarSyncer as client");
    for (const auto& lists : FindAll<NetworkVarSyncer>()) {
        Log::Info("Found NetworkVarSyncer on Object: {}", lists->Name());
        Discover(lists->boolSyncVars, boolVars, NetBoolArray);
        Discover(lists->intSyncVars, intVars, NetIntArray);
        Discover(lists->floatSyncVars, floatVars, NetFloatArray);
        Discover(lists->stringSyncVars, stringVars, NetStringArray);
    }
    // The holder is finished, since Discover has put its values into the arrays.
    if (HasStateAuthority()) return;

    // Apply changes variables that are already subscribed. The flag keeps those changes from
    // coming back as writes, for which a newcomer would request the authority.
    isCatchingUp = true;
    const Finally caughtUp([this] { isCatchingUp = false; });
    OnNetBoolArrayChanged();
    OnNetIntArrayChanged();
    OnNetFloatArrayChanged();
    OnNetStringArrayChanged();
}

template <class Var, class Array>
void SyncvarNetworkSyncer::Discover(const std::vector<Shared<Var>>& listed, Vars<Var>& vars, Array& array) {
    for (const auto& var : listed) {
        // An empty entry takes no slot: if a list {a, null, b} comes first, b gets slot 1. Peers
        // must discover the variables in the same order, as the arrays carry values without names.
        if (!var) continue;
        // Ends the whole list, so the entries after this one stay local too.
        if (std::ssize(vars) == array.Size())
            return Log::Error(this, "There is no slot left for {}; it stays local.", var->name);
        if (HasStateAuthority()) array.Set(vars.size(), var->Value());
        vars.push_back(var);
        var->onValueChanged.Subscribe(this, [this, &vars, &array] {
            if (IsSpawned() && !isCatchingUp) Write(&vars, &array);
        });
    }
}

template <class Var, class Array>
void SyncvarNetworkSyncer::Apply(const Vars<Var>& vars, const Array& array) {
    Log::Info("{}", vars.networkChange);
    // A copy, because on the holder each change writes the variables that are not yet applied back into the array.
    const auto values = array.Get();  // NOLINT(performance-unnecessary-copy-initialization)
    for (std::size_t slot = 0; slot < vars.size(); ++slot) vars[slot]->ChangeValue(values[slot]);
}

template <class Var, class Array>
Task<> SyncvarNetworkSyncer::Write(const Vars<Var>* vars, Array* array) {
    Log::Info("{}", vars->localChange);
    co_await WaitForStateAuthority(NetObject());
    // The object may have gone during the wait. The values are read only now, so changes made
    // while waiting are sent as well.
    if (!IsSpawned()) co_return;
    for (std::size_t slot = 0; slot < vars->size(); ++slot) array->Set(slot, (*vars)[slot]->Value());
    co_await RealSeconds(0.01);
    if (IsSpawned()) NetObject()->ReleaseStateAuthority();
}

}  // namespace Orvane::Common::SyncVars
