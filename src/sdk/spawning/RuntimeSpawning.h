#pragma once

#include "engine/scene/content/Template.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"

namespace Orvane {

using SpawnableId = std::array<unsigned char, 16>;

/// Marks a template that can be made while a room runs. The host shares each instance with the other peers.
class OrvaneNetworkSpawnable : public Component {
public:
    static void Describe(Type<OrvaneNetworkSpawnable>& type);

    /// Nothing if the template's top object is no spawnable.
    static std::optional<SpawnableId> IdOf(const Template& file);

    void Despawn();

    SpawnableId spawnableId{};  ///< Written as "spawnableIdString", in the usual form of a GUID.

private:
    std::string IdText() const { return spawnableIdString; }
    void SetIdText(std::string text);

    std::string spawnableIdString;
};

/// The templates that may be spawned in a scene.
class OrvaneNetworkPrefabTable : public Asset {
public:
    static void Describe(Type<OrvaneNetworkPrefabTable>& type);

    Shared<Template> Find(const SpawnableId& id) const;

    std::vector<Shared<Template>> orvaneNetworkSpawnables;
};

/// Makes and destroys instances locally, and tells the host about it. The "Remote" forms are the host's way of
/// repeating that on the other peers.
class OrvaneNetworkRuntimeSpawnController : public Component {
public:
    static void Describe(Type<OrvaneNetworkRuntimeSpawnController>& type);

    /// The first active one whose table lists the template.
    static Ref<OrvaneNetworkRuntimeSpawnController> GetSpawnControllerForPrefab(const SpawnableId& spawnableId);

    void SpawnPrefab(const Shared<Template>& spawnable, const Pose& pose);
    Ref<OrvaneNetworkIdentity> SpawnPrefabRemote(const Shared<Template>& spawnable, const Pose& pose);
    void DespawnOrvaneNetworkSpawnable(Ref<OrvaneNetworkIdentity> identity);
    void DespawnOrvaneNetworkSpawnableRemote(Ref<OrvaneNetworkIdentity> identity);

    Shared<OrvaneNetworkPrefabTable> prefabTable;
    Event<Ref<OrvaneNetworkIdentity>> onLocallySpawned;
    /// Before the object is destroyed.
    Event<Ref<OrvaneNetworkIdentity>> onLocallyDespawned;

private:
    Shared<Template> LookUp(const Shared<Template>& spawnable);
};

/// A dispenser.
class OrvaneNetworkRuntimeSpawner : public Component {
public:
    static void Describe(Type<OrvaneNetworkRuntimeSpawner>& type);

    void Spawn(int count);

    Shared<Template> prefab;
    Ref<SceneObject> spawnPoint;  ///< Its own object, unless set.

private:
    void OnStart() override;

    std::optional<SpawnableId> spawnable;
};

/// A bin: shrinks the spawnables that enter its trigger volume, and then despawns them.
class OrvaneNetworkDespawner : public Component {
public:
    static void Describe(Type<OrvaneNetworkDespawner>& type);

    float decay = 25;  ///< Per second.

private:
    void OnTriggerEnter(Collider& other) override;
    Routine Shrink(Ref<OrvaneNetworkSpawnable> spawnable);

    std::unordered_set<Ref<OrvaneNetworkSpawnable>> currentlyShrinkingSpawnables;
};

}  // namespace Orvane
