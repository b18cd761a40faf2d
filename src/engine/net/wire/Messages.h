#pragma once

#include <array>
#include <string>
#include <variant>

#include "engine/net/Ids.h"
#include "engine/net/wire/Bytes.h"

/// The session protocol. A packet is a channel byte and then messages; a message is its index in
/// `Message` and then its members in order.
namespace engine::wire {

inline constexpr uint32_t ProtocolVersion = 1;

/// The first byte of every packet. `Stream` carries streams that share a session's connection, such as voice
/// (see Streams.h).
enum class Channel : uint8_t { Session, Stream };

inline constexpr size_t MaxNameBytes = 512;
inline constexpr size_t MaxStateBytes = 128 * 1024;  ///< Of an object and those nested in it.
inline constexpr size_t MaxPoseBytes = 1024;
inline constexpr size_t MaxCallBytes = 16 * 1024;
inline constexpr size_t MaxNestedObjects = 64;

/// A member numbers the objects it spawns itself, within a block of ids that it gets on joining.
/// Block 0 belongs to the service, for scene objects.
inline constexpr int IdBlockShift = 20;
inline constexpr uint32_t IdBlockSize = 1u << IdBlockShift;
inline constexpr uint32_t IdBlockCount = 1u << (32 - IdBlockShift);

/// A connection on which nothing arrives for this many seconds is dead.
inline constexpr double SilenceLimit = 9;

using SceneKey = uint64_t;

/// The session time of a pose. Finer than a tick, because frames do not fall on ticks.
using Stamp = uint64_t;
inline constexpr int StampsPerSecond = 4 * NetworkTickRate;

/// Counts an object's changes of holder. What a holder sends names its term, so nothing from an
/// earlier term is accepted, however late it arrives.
using Term = uint32_t;

// From a client.

struct Join {
    uint32_t version = ProtocolVersion;
    std::string session;
    std::string token;
    std::string guestId;
};

struct Ping {
    uint64_t sentMs = 0;  ///< Milliseconds, on the sender's clock.
};

struct Request {
    NetworkId id;
};

/// Gives authority up, freely or in answer to Revoke.
struct Release {
    NetworkId id;
    Term term = 0;
};

/// The holder has run this many more calls; the service need not keep them for the next holder.
struct CallsHandled {
    NetworkId id;
    Term term = 0;
    uint32_t count = 0;
};

// From the service.

/// Followed by the session's objects and then Synced.
struct Welcome {
    PlayerId player;
    uint32_t idBlock = 0;
    uint64_t sessionMs = 0;  ///< Milliseconds since the session began.
    std::vector<PlayerId> players;
};

struct Synced {};

struct Goodbye {
    std::string reason;
};

struct Pong {
    uint64_t sentMs = 0;     ///< Milliseconds, on the sender's clock.
    uint64_t sessionMs = 0;  ///< Milliseconds since the session began.
};

struct PlayerJoined {
    PlayerId player;
};

struct PlayerLeft {
    PlayerId player;
};

struct Authority {
    NetworkId id;
    Term term = 0;
    PlayerId holder;
};

/// Asks the holder to release the object to `next`.
struct Revoke {
    NetworkId id;
    Term term = 0;
    PlayerId next;
};

/// The scene object that a client registers was despawned earlier in the session.
struct SceneObjectGone {
    SceneKey key{};
};

// In both directions.

struct SpawnPart {
    NetworkId id;
    uint8_t index = 0;  ///< Among the template's network objects, depth first.
    Term term = 0;
    PlayerId holder;
    PlayerId inputAuthority;
    uint32_t stateSize = 0;  ///< Bytes.
    Bytes state;             ///< A patch on zeros.
    Stamp poseStamp = 0;
    Bytes pose;
};

/// Without a template name it is the scene object `key`, whose id the service chooses.
struct Spawn {
    std::string templateName;
    SceneKey key{};
    std::array<float, 3> position{};
    std::array<float, 4> rotation{};
    std::vector<SpawnPart> parts;  ///< The root, then the objects nested in it.
};

struct Despawn {
    NetworkId id;
    Term term = 0;
};

struct Write {
    NetworkId id;
    Term term = 0;
    Bytes patch;
};

/// All transforms of an object. Travels as a datagram while they move, and once more reliably.
struct Pose {
    NetworkId id;
    Term term = 0;
    Stamp stamp = 0;  ///< Rises with every change.
    Bytes pose;
};

struct InputAuthority {
    NetworkId id;
    Term term = 0;
    PlayerId player;
};

struct PlayerObject {
    NetworkId id;
    Term term = 0;
    PlayerId player;
};

enum class Route : uint8_t { StateAuthority, Player, Others };

/// The service fills in `sender`, its roles and, on the way to a holder, `term`.
struct Call {
    NetworkComponentId component;
    uint8_t call = 0;
    Route route = Route::Others;
    PlayerId target;
    Bytes arguments;
    Term term = 0;
    PlayerId sender;
    bool fromStateAuthority = false;
    bool fromInputAuthority = false;
};

/// Join and Goodbye keep their places in every version, so that a mismatch can be explained.
using Message =
    std::variant<Join, Goodbye, Ping, Pong, Welcome, Synced, PlayerJoined, PlayerLeft, Spawn, Despawn, SceneObjectGone,
                 Write, Pose, Request, Revoke, Release, Authority, InputAuthority, PlayerObject, Call, CallsHandled>;

Bytes Encode(const Message& message);

/// Throws ProtocolError unless the whole packet is well formed and within the limits above.
std::vector<Message> DecodePacket(ByteView packet);

}  // namespace engine::wire
