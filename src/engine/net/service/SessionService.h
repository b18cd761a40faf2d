#pragma once

#include <functional>
#include <map>

#include "engine/net/link/Connection.h"
#include "engine/net/service/Gatekeeper.h"

namespace engine {

/// Holds the state of any number of sessions and passes changes between their members. It has no
/// thread, socket or clock of its own.
class SessionService {
public:
    using Logger = std::function<void(const std::string& line)>;

    /// The gatekeeper and what `log` uses must outlive the service. `log` is told of joins, leaves and refusals.
    explicit SessionService(Gatekeeper& gatekeeper, Logger log = {});
    /// Tells the members that the service stops.
    ~SessionService();

    void Accept(std::unique_ptr<Connection> connection);

    /// Handles what has arrived and sends what follows from it. `now` is in seconds and never falls.
    void Update(double now);

    size_t SessionCount() const;

    /// For a service that serves only its own process, where nobody is to be kept from flooding it
    /// and no link can die.
    void TrustClients() { trusting = true; }

private:
    struct Client;
    struct Room;

    void Serve(Client& client, double now);
    void Handle(Client& client, const Packet& packet, double now);
    void HandleStream(Client& client, const Packet& packet);
    void Join(Client& client, const JoinRequest& request, double now);
    void Drop(Client& client, const std::string& reason, double now);
    void Dismiss(Client& client, const std::string& reason);

    Gatekeeper& gatekeeper;
    Logger log;
    bool trusting = false;
    std::vector<std::unique_ptr<Client>> clients;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms;  ///< By realm and name.
};

}  // namespace engine
