#pragma once

#include "engine/net/Ids.h"
#include "engine/scene/Component.h"

namespace engine {

class NetworkRunner;
class Replica;

/// Makes its object one that all peers of a session share. The network components on it and below it belong to it,
/// down to the next `NetworkObject`, which has an id and an authority of its own.
///
/// While it is not spawned, questions give false, nobody or none, and requests do nothing.
class NetworkObject final : public Component {
public:
    static void Describe(Type<NetworkObject>& type);

    /// From just before the spawned callbacks until the despawned callbacks are over.
    bool IsSpawned() const { return bool(replica); }
    NetworkId NetId() const;
    Ref<NetworkRunner> Runner() const;

    /// It comes from a scene file, and is registered rather than spawned.
    bool IsSceneObject() const { return SceneGuid() != 0; }
    /// Equal on all peers that loaded the same scene.
    uint64_t SceneGuid() const { return Owner().ContentId(); }

    PlayerId StateAuthority() const;
    bool HasStateAuthority() const;
    /// Takes the authority from its holder, in a later frame. A player object is never handed over.
    void RequestStateAuthority();
    /// Takes effect here at once. What was written before still reaches everybody.
    void ReleaseStateAuthority();

    PlayerId InputAuthority() const;
    bool HasInputAuthority() const;
    /// Needs state authority, and does nothing without.
    void AssignInputAuthority(PlayerId player);

    /// Asks whoever registers the scene's objects to take this one although it is inactive.
    bool registerWhenInactive = false;

private:
    friend class Replica;

    void OnDestroy() override;

    Ref<Replica> replica;
};

}  // namespace engine
