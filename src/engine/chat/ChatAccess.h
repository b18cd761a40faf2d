#pragma once

#include "engine/core/Delegate.h"
#include "engine/net/link/Connection.h"

namespace engine {

/// How this engine reaches the chat service and who it says it is: `Service<ChatAccess>()`.
struct ChatAccess {
    Shared<Dialer> dialer;
    /// Asked at every connect; empty for a guest.
    Delegate<std::string()> token;
    std::string guestId;
    /// The application id that the deployment's chat service expects.
    std::string appId;
};

}  // namespace engine
