#pragma once

#include "engine/core/Delegate.h"
#include "engine/net/link/Connection.h"

namespace engine {

/// How this engine reaches the session service and who it says it is: `Service<SessionAccess>()`.
struct SessionAccess {
    Shared<Dialer> dialer;
    /// Asked at every join.
    Delegate<std::string()> token;
    std::string guestId;
};

}  // namespace engine
