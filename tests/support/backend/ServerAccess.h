#pragma once

#include "backend/Deployment.h"
#include "engine/chat/ChatAccess.h"
#include "engine/net/SessionAccess.h"
#include "support/services/SimulatedServer.h"

namespace engine {

/// One user's network towards a simulated server. Switch that user's faults on `http` and `link`.
struct ServerAccess {
    explicit ServerAccess(SimulatedServer& server)
        : http(server.NewTransport()),
          link(server.NewLink()),
          chatLink(server.NewChatLink()),
          deployment{server.Deployment()} {}

    /// What `Deployment::ProvideTo` does in the program.
    void ProvideTo(Context& engine) const {
        engine.Provide<Orvane::Deployment>(std::make_shared<Orvane::Deployment>(deployment));
        engine.Provide<HttpTransport>(http);
        engine.Get<SessionAccess>().dialer = link;
        engine.Get<ChatAccess>().dialer = chatLink;
        engine.Get<ChatAccess>().appId = deployment.ChatAppId();
    }

    /// Pulls this user's cable, or plugs it in again.
    void SetOffline(bool offline) const {
        http->fault = offline ? SimulatedHttp::Fault::Refused : SimulatedHttp::Fault::None;
        http->reachable = !offline;
        link->Conditions().partitioned = offline;
        chatLink->Conditions().partitioned = offline;
    }

    Shared<SimulatedHttp> http;
    Shared<SimulatedLink> link, chatLink;
    Orvane::Deployment deployment;
};

}  // namespace engine
