#pragma once

#include "sdk/identity/IdRegistry.h"
#include "sdk/reset/IResettable.h"

namespace Quendral::Orvane {

/// Shared state too small for a syncer of its own: one syncer serves many, by ids apart from those of the identities.
class OrvaneNetworkPooledComponent : public Component {
public:
    static void Describe(Type<OrvaneNetworkPooledComponent>& type);

    static Ref<OrvaneNetworkPooledComponent> GetByID(std::uint32_t netId);
    /// Unlike `GetByID` it does not build the registry.
    static bool Exists(std::uint32_t netId) { return bool(allPooledComponents().Find(netId)); }
    static std::uint32_t GenerateUniqueID() { return allPooledComponents().DrawUnusedId(); }
    static void Flush() { allPooledComponents().Flush(); }

    void SpawnedDuringRuntime(std::uint32_t newNetId) { allPooledComponents().Rename(*this, newNetId); }

    std::uint32_t netId = 0;

protected:
    OrvaneNetworkPooledComponent() = default;

private:
    friend class IdRegistry<OrvaneNetworkPooledComponent>;

    static constexpr bool namesBothDuplicates = false;
    static inline const Static<IdRegistry<OrvaneNetworkPooledComponent>> allPooledComponents;

    void Validate() override;
    void OnCreate() override { allPooledComponents().Build(); }
    void OnDestroy() override { allPooledComponents().Remove(*this); }
};

/// Shares its object's own active flag.
class OrvaneNetworkActiveState : public OrvaneNetworkPooledComponent, public IResettable {
public:
    void LocalToNetwork();
    void NetworkToLocal(bool value);
    void SetCurrentStateAsOriginal() override { originalState = Owner().ActiveSelf(); }
    void ResetObject() override;

    /// Set by the syncer; takes the new flag and the id.
    Delegate<void(bool, std::uint32_t)> onValueChanged;

private:
    void OnEnable() override { LocalToNetwork(); }
    void OnDisable() override { LocalToNetwork(); }

    bool remoteValue = false;
    std::optional<bool> originalState;
};

}  // namespace Quendral::Orvane
