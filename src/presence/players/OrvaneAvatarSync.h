#pragma once

#include "engine/net/NetworkComponent.h"
#include "presence/Prelude.h"

namespace Orvane {

/// Who a player is, as every peer sees it. The player's own peer writes it when the object is spawned and whenever
/// the local user changes; the other peers only read it.
class OrvaneAvatarSync : public NetworkComponent {
public:
    static void Describe(Type<OrvaneAvatarSync>& type);

    static constexpr const char* GuestSuffix = " (Gast)";

    /// The display name, with `GuestSuffix` for a guest.
    std::string GetPlayerName() const;
    std::string GetUniqueUsername() const;
    bool GetPlayerIsMuted() const { return IsSpawned() && PlayerIsMuted.Get(); }
    bool GetPlayerIsInGlobalChat() const { return IsSpawned() && PlayerIsInGlobalChat.Get(); }
    /// Only the player's own peer changes these.
    void SetPlayerIsMuted(bool value);
    void SetPlayerIsInGlobalChat(bool value);

    /// This peer has input authority: the local user's own avatar.
    bool isLocalPlayer() const { return IsSpawned() && HasInputAuthority(); }

    Networked<FixedText<32>> PlayerName;
    Networked<FixedText<32>> UniqueUsername;
    Networked<bool> PlayerIsGuest;
    Networked<bool> PlayerIsMuted;
    Networked<bool> PlayerIsInGlobalChat;

    /// On every peer, after any of the above changed.
    Event<> OnPlayerInfoChanged;

private:
    void OnSpawned() override;
    void WriteLocalUser();
    void Changed() { OnPlayerInfoChanged.Raise(); }
};

}  // namespace Orvane
