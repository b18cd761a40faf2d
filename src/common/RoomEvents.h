#pragma once

#include "common/Prelude.h"

namespace Orvane {

/// The room lifecycle's bus, which `RoomController` raises. It lives here so that lower floors can listen. Listeners in
/// scene 0 subscribe again for every room, because their subscriptions end with them.
struct RoomEvents {
    /// The session was shut down and the identity registries were flushed. Also at the start of every entry.
    static inline const Static<Event<>> OnRoomLeft;
    static inline const Static<Event<>> OnStartLoading;
    /// Just before the fade-out.
    static inline const Static<Event<>> OnRoomLeaving;
    /// The scene's objects are registered, and this peer is the first or only user.
    static inline const Static<Event<>> OnNewRoomLoaded;
    /// Last in every entry, on every peer, with the session's name; that ends in "-single" in a single-user room.
    static inline const Static<Event<const std::string&>> OnRoomLoaded;
    static inline const Static<Event<>> OnStartroomLoaded;
};

}  // namespace Orvane
