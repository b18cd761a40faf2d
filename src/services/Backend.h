#pragma once

#include <memory>

#include "engine/core/Json.h"
#include "engine/http/Message.h"
#include "engine/net/service/Gatekeeper.h"
#include "services/Settings.h"

namespace services {

struct Route;
struct Store;

/// The REST API and the bundle server, without any network: `HttpsServer` feeds it in the program,
/// a simulation calls it directly. Every method may be called from any thread.
class Backend final : public engine::Gatekeeper {
public:
    /// Opens the data folder and seeds it from the content. Throws `std::exception` when either is unusable.
    explicit Backend(BackendSettings settings);
    ~Backend() override;

    /// `peer` is the sender's network address, by which attempts are limited. A request changes
    /// everything it should or nothing, and has been stored when this returns.
    engine::HttpResponse Handle(const engine::HttpRequest& request, const std::string& peer);
    /// The largest body that `Handle` accepts for this method and address, in bytes.
    size_t BodyLimit(const engine::HttpRequest& request) const;

    /// A session is a room, space or campus of the caller's organisation (alone or with "-" and a code after it),
    /// a workspace that the caller may read, or a seminar whose code the caller gave.
    /// Each organisation is a realm of its own.
    engine::Admission Admit(const engine::JoinRequest& request) override;
    engine::Admission Recognise(const engine::JoinRequest& request) override;

    /// The branding and guest permissions that the seed file gives to clients.
    const engine::Json& ClientSettings() const;

private:
    std::unique_ptr<Store> store;
    std::vector<Route> routes;
};

}  // namespace services
