#pragma once

#include <optional>
#include <string>

namespace engine {

/// What a client presents when it joins. All of it is untrusted.
struct JoinRequest {
    std::string token;
    std::string guestId;
    std::string session;
};

struct Admission {
    /// Why the client may not join, in words for its user. Absent lets it in.
    std::optional<std::string> refusal{};
    /// Who joins, as the log names them.
    std::string user{};
    /// Sessions of one name in different realms are different sessions.
    std::string realm{};
};

/// Decides who may join which session.
class Gatekeeper {
public:
    virtual ~Gatekeeper() = default;

    /// Runs on the service's thread and holds up all sessions meanwhile. An exception refuses the client.
    virtual Admission Admit(const JoinRequest& request) = 0;
    /// Only who the client is, for a service that has no sessions; the request's session is ignored.
    virtual Admission Recognise(const JoinRequest& request) { return Admit(request); }
};

/// Admits everybody: for a service that only its own process can reach.
class OpenGate : public Gatekeeper {
public:
    Admission Admit(const JoinRequest&) override { return {}; }
};

}  // namespace engine
