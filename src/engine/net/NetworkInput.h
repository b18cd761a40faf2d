#pragma once

#include "engine/net/NetworkComponent.h"

namespace engine {

/// Carries the per-tick input of the player with input authority over its object to the peer that holds the object:
/// how a host moves what its clients steer. Each tick in which the player's runner raised `OnInput`, the records that
/// can travel go to the holder, where `GetInput` finds the latest of them until the next arrives. Where the player
/// holds the object themselves, as in a shared session, it sends nothing.
class NetworkInput : public NetworkComponent {
public:
    static void Describe(Type<NetworkInput>& type);

    /// The latest record of that type from the player, as bytes; null before the first.
    const std::string* Arrived(std::string_view key) const;
    /// The player whose input arrived last; none before.
    PlayerId Sender() const { return sender; }

private:
    void OnBeforeNetworkTick() override;
    void RPC_Input(const std::string& records);

    std::map<std::string, std::string, std::less<>> arrived;
    PlayerId sender;
};

}  // namespace engine
