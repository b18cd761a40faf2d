#pragma once

#include "engine/net/SharedHold.h"
#include "sdk/identity/IdRegistry.h"

namespace Quendral::Orvane {

/// Makes its object addressable on all peers, and is the SDK's only door to state authority. The host fills the three
/// hooks; without them the object behaves as if this peer held authority, so the same content runs offline.
class OrvaneNetworkIdentity : public Component {
public:
    static void Describe(Type<OrvaneNetworkIdentity>& type);

    static Ref<OrvaneNetworkIdentity> GetByID(std::uint32_t netId);
    static bool Exists(std::uint32_t netId) { return bool(GetByID(netId)); }
    static std::uint32_t GenerateUniqueID();
    /// The next look-up collects the identities of the scene anew.
    static void Flush() { allNetIds().Flush(); }

    void SpawnedDuringRuntime(std::uint32_t newNetId);

    bool HasAuthority() const { return !checkAuthorityDelegate || checkAuthorityDelegate(); }
    void RequestAuthority() { requestAuthorityDelegate(); }
    /// Asks once, and tells whether the authority came within that many seconds of game time.
    Task<bool> WaitForAuthority(double maxWaitTime = authorityWaitSeconds);
    /// Replaces a pending release. Does nothing while the authority is kept.
    void ReleaseAuthority(float releaseAuthorityAfterSeconds);
    bool KeepAuthority() const { return keepAuthority; }
    /// Keeping it cancels a pending release.
    void SetKeepAuthority(bool keep);
    void NotifyAuthorityChangeListeners() { OnAuthorityChanged.Raise(); }
    /// The identity's authority as the engine's shared holds reach it; a release gives it back at once.
    AuthorityAccess Access();

    /// Equal on all peers. A scene file may leave it out, and the object's place in the scene then gives it.
    std::uint32_t netId = 0;
    Event<> OnAuthorityChanged;
    Delegate<void()> requestAuthorityDelegate, clearAuthorityDelegate;
    Delegate<bool()> checkAuthorityDelegate;

private:
    friend class IdRegistry<OrvaneNetworkIdentity>;

    static constexpr bool namesBothDuplicates = true;
    static inline const Static<IdRegistry<OrvaneNetworkIdentity>> allNetIds;

    void Validate() override;
    void OnDisable() override;
    void OnDestroy() override;
    Routine ReleaseLater(float seconds);

    bool keepAuthority = false;
};

}  // namespace Quendral::Orvane
