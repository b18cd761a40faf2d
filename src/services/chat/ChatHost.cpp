/*
 * Decides who enters the chat and which channels they may follow, and drives the chat service from
 * one background thread. The gate puts both questions to the gatekeeper: Recognise at the door,
 * Admit for a channel. The thread hands new connections to the service and updates it until it is
 * told to stop.
 */
#include "services/chat/ChatHost.h"

#include <chrono>

namespace services {
namespace {

using namespace std::chrono_literals;

/// A text may wait this long; typing is slower.
constexpr auto UpdateInterval = 10ms;
/// What `Backend::Admit` calls every guest.
constexpr std::string_view GuestUser = "guest";
// NormaliseUserId lets no '#' through, so an id that it made cannot begin like this.
constexpr std::string_view GuestNamePrefix = "guest#";

}  // namespace

engine::ChatAdmission AccountChatGate::Admit(const engine::ChatCredentials& credentials) {
    // With no application id set, everyone is refused.
    if (appId.empty() || credentials.appId != appId)
        return {.refusal = "This application is not the one that this chat service serves."};
    const engine::Admission admission = accounts.Recognise({credentials.token, credentials.guestId, ""});
    if (admission.refusal) return {.refusal = admission.refusal};
    if (admission.user != GuestUser) return {.name = admission.user, .realm = admission.realm};
    if (!credentials.declaredName.starts_with(GuestNamePrefix))
        return {.refusal = "A guest's chat name begins with \"guest#\"."};
    return {.realm = admission.realm};
}

bool AccountChatGate::MaySubscribe(const engine::ChatCredentials& credentials, const std::string& channel) {
    return !accounts.Admit({credentials.token, credentials.guestId, channel}).refusal;
}

ChatHost::ChatHost(const engine::SecureListener::Options& options, engine::Gatekeeper& accounts, std::string appId,
                   engine::ChatService::Logger log)
    : gate(accounts, std::move(appId)),
      listener(options),
      service(gate, std::move(log)),
      thread([this](const std::stop_token& stop) { Run(stop); }) {}

// The thread is the last member, so it starts after the listener and the service exist, and is
// stopped and joined before they go.
ChatHost::~ChatHost() = default;

void ChatHost::Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        // The work counts towards the interval: after 3 ms of it the thread sleeps 7, after 12 ms
        // not at all.
        const auto next = std::chrono::steady_clock::now() + UpdateInterval;
        for (auto& connection : listener.Poll()) service.Accept(std::move(connection));
        service.Update();
        std::this_thread::sleep_until(next);
    }
}

}  // namespace services
