#pragma once

#include "rooms/Prelude.h"

namespace Orvane {

namespace Common {

/// Marks where players arrive. It stands on the floor.
class PlayerSpawnLocation : public Component {
public:
    static void Describe(Type<PlayerSpawnLocation>& type);

    /// Somewhere within the radius, facing as the marker does.
    Pose GetStartPose() const;

    float spawnRadius = 1;  ///< Metres.
};

class PlayerCircleSpawnLocation : public PlayerSpawnLocation {};
class PlayerFixedSpawnLocation : public PlayerSpawnLocation {};

}  // namespace Common

/// Puts the live rig on a start pose of the room, and again when it has fallen out of the world. Of a few poses drawn
/// it takes one with room to stand, clear of placed objects and furniture, and of those the one furthest from the
/// other players. Where the markers' discs are too small for that, it tries places beside them, in a row across the
/// way they face, so that arrivals stand side by side facing the room rather than one in front of the other.
class PlayerSpawner : public Component {
public:
    static void Describe(Type<PlayerSpawner>& type);

    void SetPlayerToStartPosition();
    /// Once the others of the session are seen: arrives again if one of them stands closer than `personalSpace`, or
    /// else as `KeepClearOfObjects` says.
    void KeepClearOfOthers();
    /// Once the room's placed objects are there: arrives again if one of them stands where the player arrived, and
    /// the player has not moved on since.
    void KeepClearOfObjects();
    const Pose& LastPlayerSpawnPose() const { return lastPlayerSpawnPose; }

    Ref<SceneObject> localPlayer;          ///< For scenes without an `XRDesktopSwitching`.
    float _respawnHeightThreshold = -100;  ///< Metres above the world's origin.
    float personalSpace = 1;               ///< Metres between two heads, along the floor.

private:
    void OnCreate() override;
    void OnLateFrame() override;
    /// Along the floor, to the nearest head of another player; infinity when alone. Seen along `facing`, one who
    /// stands ahead or behind, within the view, counts at a third of the distance: at arm's length there they
    /// fill the view.
    static float RoomToOthers(Vec3 point, Vec3 facing = {});
    /// Whether a body fits on the floor there, beside nothing solid but players.
    bool HasRoomToStand(Vec3 point) const;
    /// Part of this player's rig or of another player.
    bool IsOwnOrPlayer(const SceneObject& object) const;
    /// Of a random start pose: whether it is free, and how far the others are.
    std::pair<bool, float> Merit(const Pose& pose) const;
    /// Beside a random marker, across the way it faces, one row place after another further out.
    Pose SideStep(int place) const;

    Ref<SceneObject> _vrRig, _desktopRig;
    Pose lastPlayerSpawnPose;
};

}  // namespace Orvane
