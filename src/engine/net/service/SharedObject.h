#pragma once

#include "engine/net/wire/Messages.h"

namespace engine {

/// What the service knows of a network object. State and pose are opaque to it.
struct SharedObject {
    NetworkId id;
    NetworkId root;  ///< Its own id unless it is nested.
    uint8_t index = 0;
    std::vector<NetworkId> nested;
    wire::Spawn origin;  ///< Of a root, without parts.
    uint64_t spawnOrder = 0;
    PlayerId spawner;

    PlayerId holder;
    wire::Term term = 0;
    PlayerId inputAuthority;
    bool staysWithHolder = false;  ///< Part of a player object.
    std::vector<PlayerId> requests;

    /// Calls for the holder that no holder has confirmed; the first `callsSent` went out in this term.
    std::vector<wire::Call> calls;
    size_t callsSent = 0;

    wire::Bytes state;
    wire::Bytes pose;
    wire::Stamp poseStamp = 0;        ///< As the members see it.
    wire::Stamp holderPoseStamp = 0;  ///< As the holder sent it in this term.
    PlayerId poseWriter;
    bool poseIsSettled = true;  ///< The members were sent the latest pose reliably.
    bool poseIsQueued = false;  ///< It waits to go out as a datagram.

    wire::Pose PoseMessage() const { return {id, term, poseStamp, pose}; }
};

}  // namespace engine
