/*
 * Ties an object to its network id and to the authority hooks of the host. Look-ups by id go
 * through a shared registry that is built on demand and again after a flush. Authority is
 * requested at once but given back by a routine, so that a later release, or a decision to keep
 * it, can still cancel the pending one.
 */
#include "sdk/identity/OrvaneNetworkIdentity.h"

#include "interaction/grab/Grabbable.h"

namespace Quendral::Orvane {

void OrvaneNetworkIdentity::Describe(Type<OrvaneNetworkIdentity>& type) {
    type.Field("netId", &OrvaneNetworkIdentity::netId).Unique();
    type.Property("keepAuthority", &OrvaneNetworkIdentity::KeepAuthority, &OrvaneNetworkIdentity::SetKeepAuthority)
        .Tooltip("Don't drop authority when changes stop happening.");
    type.Operation("RequestAuthority", &OrvaneNetworkIdentity::RequestAuthority);
    type.Operation("ReleaseAuthority", &OrvaneNetworkIdentity::ReleaseAuthority);
}

Ref<OrvaneNetworkIdentity> OrvaneNetworkIdentity::GetByID(std::uint32_t netId) {
    allNetIds().Build();
    return allNetIds().Find(netId);
}

std::uint32_t OrvaneNetworkIdentity::GenerateUniqueID() {
    // Without a built registry every drawn id would look unused.
    allNetIds().Build();
    return allNetIds().DrawUnusedId();
}

void OrvaneNetworkIdentity::SpawnedDuringRuntime(std::uint32_t newNetId) {
    // Built first so that `Rename` can see who holds the new id and refuse it if taken.
    allNetIds().Build();
    allNetIds().Rename(*this, newNetId);
}

Task<bool> OrvaneNetworkIdentity::WaitForAuthority(double maxWaitTime) {
    // With no request hook there is nothing to wait for, so offline callers go on at once.
    if (!requestAuthorityDelegate) co_return true;
    const Ref<OrvaneNetworkIdentity> self = this;
    co_return co_await AwaitAuthority(
        [self] {
            if (self) self->RequestAuthority();
        },
        [self] { return self && self->HasAuthority(); }, maxWaitTime);
}

void OrvaneNetworkIdentity::ReleaseAuthority(float releaseAuthorityAfterSeconds) {
    // Runs before the checks, so even a call that releases nothing cancels a pending release.
    StopAllRoutines();
    if (keepAuthority || !clearAuthorityDelegate || !Owner().ActiveInHierarchy()) return;
    StartRoutine(ReleaseLater(releaseAuthorityAfterSeconds));
}

Routine OrvaneNetworkIdentity::ReleaseLater(float seconds) {
    if (!HasAuthority()) co_return;
    const auto grabbable = GetComponent<Tavorin::Grabbable>();
    while (grabbable && grabbable->IsEasingIn()) co_await NextFrame();
    // The delay starts after the easing: half a second of easing and 2 seconds given make 2.5 in
    // all.
    co_await Seconds(seconds);
    // Checked again, as authority may have been lost during the waits.
    if (HasAuthority() && !keepAuthority) clearAuthorityDelegate();
}

void OrvaneNetworkIdentity::SetKeepAuthority(bool keep) {
    keepAuthority = keep;
    if (keep) StopAllRoutines();
}

void OrvaneNetworkIdentity::Validate() {
    if (netId == 0) netId = NetIdFromContent(Owner());
}

void OrvaneNetworkIdentity::OnDisable() {
    // Cleared first, since `ReleaseAuthority` starts no release while authority is kept.
    keepAuthority = false;
    ReleaseAuthority(0);
}

void OrvaneNetworkIdentity::OnDestroy() {
    allNetIds().Remove(*this);
    requestAuthorityDelegate = clearAuthorityDelegate = nullptr;
    checkAuthorityDelegate = nullptr;
}

AuthorityAccess OrvaneNetworkIdentity::Access() {
    const Ref<OrvaneNetworkIdentity> self = this;
    return {
        .holds = [self] { return self && self->HasAuthority(); },
        .request =
            [self] {
                if (self) self->RequestAuthority();
            },
        .release =
            [self] {
                if (self) self->ReleaseAuthority(0);
            },
        .keep =
            [self](bool keep) {
                if (self) self->SetKeepAuthority(keep);
            },
    };
}

}  // namespace Quendral::Orvane
