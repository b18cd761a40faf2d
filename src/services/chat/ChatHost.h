#pragma once

#include <thread>

#include "engine/chat/ChatService.h"
#include "engine/net/secure/SecureListener.h"
#include "engine/net/service/Gatekeeper.h"

namespace services {

/// Lets into the chat whoever may join sessions, under the account's own name; a guest keeps the "guest#" name it
/// chose. A channel is open to those who may join the session of the same name. Only clients that present the
/// deployment's application id get in.
class AccountChatGate : public engine::ChatGate {
public:
    /// `accounts` must outlive the gate.
    AccountChatGate(engine::Gatekeeper& accounts, std::string appId) : accounts(accounts), appId(std::move(appId)) {}

    engine::ChatAdmission Admit(const engine::ChatCredentials& credentials) override;
    bool MaySubscribe(const engine::ChatCredentials& credentials, const std::string& channel) override;

private:
    engine::Gatekeeper& accounts;
    std::string appId;
};

/// Serves the chat over TLS, on a thread of its own, for as long as it lives.
class ChatHost {
public:
    /// `accounts` must outlive the host; it and `log` are called on the host's thread.
    /// Throws std::runtime_error when the certificate is unusable or the port is taken.
    ChatHost(const engine::SecureListener::Options& options, engine::Gatekeeper& accounts, std::string appId,
             engine::ChatService::Logger log = {});
    ~ChatHost();

    uint16_t Port() const { return listener.Port(); }

private:
    void Run(const std::stop_token& stop);

    AccountChatGate gate;
    engine::SecureListener listener;
    engine::ChatService service;
    std::jthread thread;
};

}  // namespace services
