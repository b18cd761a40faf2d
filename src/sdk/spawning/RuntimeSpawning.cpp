/*
 * Identifies templates by a 16-byte id parsed from GUID text, and makes and destroys their
 * instances through a spawn controller whose table lists that id. A local spawn or despawn raises
 * an event with the identity, while the Remote forms make the same change without raising it, so a
 * repeated change is not announced again. The spawner resolves its prefab's id once at start and
 * looks for a controller on each Spawn. The despawner shrinks what enters its trigger and then
 * goes through the spawnable's own Despawn.
 */
#include "sdk/spawning/RuntimeSpawning.h"

#include "engine/core/Finally.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"
#include "engine/physics/Collider.h"
#include "engine/scene/content/Builder.h"

namespace Orvane {

using SpawnController = OrvaneNetworkRuntimeSpawnController;

void OrvaneNetworkSpawnable::Describe(Type<OrvaneNetworkSpawnable>& type) {
    type.Requires<OrvaneNetworkIdentity>();
    type.Property("spawnableIdString", &OrvaneNetworkSpawnable::IdText, &OrvaneNetworkSpawnable::SetIdText).Required();
    type.Operation("Despawn", &OrvaneNetworkSpawnable::Despawn);
}

void OrvaneNetworkSpawnable::SetIdText(std::string text) {
    // The usual 36 characters lose their four dashes here, which leaves 32 hex digits for 16
    // bytes. Parsing comes before both assignments, so a bad text throws and leaves the previous
    // id and text in place.
    const auto parsed = Hash128::Parse(ReplaceAll(text, "-", ""));
    if (!parsed) throw Error("\"{}\" is no GUID", text);
    spawnableId = parsed->bytes;
    spawnableIdString = std::move(text);
}

std::optional<SpawnableId> OrvaneNetworkSpawnable::IdOf(const Template& file) {
    // The id can be read only from a built object, so it is remembered per template. A template
    // without a spawnable is not remembered and gets built again on the next call.
    static const Static<std::unordered_map<Ref<const Template>, SpawnableId>> known;
    if (const auto found = known().find(&file); found != known().end()) return found->second;
    Builder builder;
    const auto spawnable = builder.Build(file).GetComponent<OrvaneNetworkSpawnable>();
    return spawnable ? std::optional(known()[&file] = spawnable->spawnableId) : std::nullopt;
}

void OrvaneNetworkSpawnable::Despawn() {
    const auto controller = SpawnController::GetSpawnControllerForPrefab(spawnableId);
    if (controller) controller->DespawnOrvaneNetworkSpawnable(GetComponent<OrvaneNetworkIdentity>());
}

void OrvaneNetworkPrefabTable::Describe(Type<OrvaneNetworkPrefabTable>& type) {
    type.Field("orvaneNetworkSpawnables", &OrvaneNetworkPrefabTable::orvaneNetworkSpawnables);
}

Shared<Template> OrvaneNetworkPrefabTable::Find(const SpawnableId& id) const {
    for (const auto& entry : orvaneNetworkSpawnables) {
        // Empty entries are skipped, and the first match wins if two entries share an id. An entry
        // without a spawnable yields no id and so matches nothing.
        if (entry && OrvaneNetworkSpawnable::IdOf(*entry) == id) return entry;
    }
    return nullptr;
}

void SpawnController::Describe(Type<SpawnController>& type) {
    type.Field("prefabTable", &SpawnController::prefabTable);
}

Ref<SpawnController> SpawnController::GetSpawnControllerForPrefab(const SpawnableId& spawnableId) {
    for (const auto& controller : FindAll<SpawnController>()) {
        if (controller->prefabTable && controller->prefabTable->Find(spawnableId)) return controller;
    }
    return {};
}

Shared<Template> SpawnController::LookUp(const Shared<Template>& spawnable) {
    const auto id = spawnable ? OrvaneNetworkSpawnable::IdOf(*spawnable) : std::nullopt;
    const auto entry = prefabTable && id ? prefabTable->Find(*id) : nullptr;
    if (!prefabTable) {
        Log::Error(this, "The prefab table is missing!");
    } else if (!id) {
        // Reached for a null template and also for one whose top object has no spawnable.
        Log::Error(this, "Spawnable is null!");
    } else if (!entry) {
        Log::Error(this, "{} is not in the prefab table!", spawnable->name);
    }
    return entry;
}

Ref<OrvaneNetworkIdentity> SpawnController::SpawnPrefabRemote(const Shared<Template>& spawnable, const Pose& pose) {
    const auto entry = LookUp(spawnable);
    // The instance is made from the table's entry, not from the template passed in. The two can
    // differ as long as their ids are equal.
    return entry ? Instantiate(entry, {.pose = pose})->GetComponent<OrvaneNetworkIdentity>() : nullptr;
}

void SpawnController::SpawnPrefab(const Shared<Template>& spawnable, const Pose& pose) {
    if (const auto identity = SpawnPrefabRemote(spawnable, pose)) onLocallySpawned.Raise(identity);
}

void SpawnController::DespawnOrvaneNetworkSpawnable(Ref<OrvaneNetworkIdentity> identity) {
    if (!identity) return Log::Error(this, "Identity is null!");
    // Raised before the destruction, so that listeners still get a live object.
    onLocallyDespawned.Raise(identity);
    DespawnOrvaneNetworkSpawnableRemote(identity);
}

void SpawnController::DespawnOrvaneNetworkSpawnableRemote(Ref<OrvaneNetworkIdentity> identity) {
    if (identity) identity->Owner().Destroy();
}

void OrvaneNetworkRuntimeSpawner::Describe(Type<OrvaneNetworkRuntimeSpawner>& type) {
    type.Field("prefab", &OrvaneNetworkRuntimeSpawner::prefab);
    type.Field("spawnPoint", &OrvaneNetworkRuntimeSpawner::spawnPoint)
        .Tooltip("If null, will use the spawner object's transform.");
    type.Operation("Spawn", &OrvaneNetworkRuntimeSpawner::Spawn);
}

void OrvaneNetworkRuntimeSpawner::OnStart() {
    if (!spawnPoint) spawnPoint = Owner();
    if (!prefab) return Log::Error(this, "The prefab to spawn is missing!");
    spawnable = OrvaneNetworkSpawnable::IdOf(*prefab);
    if (!spawnable) Log::Error(this, "The prefab {} has no OrvaneNetworkSpawnable!", prefab->name);
}

void OrvaneNetworkRuntimeSpawner::Spawn(int count) {
    const auto controller = spawnable ? SpawnController::GetSpawnControllerForPrefab(*spawnable) : nullptr;
    if (!controller) return Log::Error(this, "The spawnable is in no prefab table of any spawn controller!");
    // One controller serves the whole batch. A count of zero or less spawns nothing.
    for (int i = 0; i < count; ++i) controller->SpawnPrefab(prefab, spawnPoint->WorldPose());
}

void OrvaneNetworkDespawner::Describe(Type<OrvaneNetworkDespawner>& type) {
    type.Field("decay", &OrvaneNetworkDespawner::decay).Unit("1/s");
}

void OrvaneNetworkDespawner::OnTriggerEnter(Collider& other) {
    const auto spawnable = other.GetComponentInParent<OrvaneNetworkSpawnable>();
    // Insertion succeeds just once per spawnable, so an object with several colliders, or one that
    // enters again while shrinking, does not get a second routine.
    if (spawnable && currentlyShrinkingSpawnables.insert(spawnable).second) StartRoutine(Shrink(spawnable));
}

Routine OrvaneNetworkDespawner::Shrink(Ref<OrvaneNetworkSpawnable> spawnable) {
    const Finally forget([&] { currentlyShrinkingSpawnables.erase(spawnable); });
    while (spawnable && spawnable->Owner().LocalScale().Length() > 0.01f) {
        SceneObject& object = spawnable->Owner();
        // Exponential decay makes the speed independent of the frame rate. At a decay of 25, one
        // frame of 0.02 s multiplies the scale by exp(-0.5), about 0.61, and two frames of 0.01 s
        // give the same. From a scale of (1, 1, 1), whose length is 1.73, the limit of 0.01 is
        // reached after about 0.2 s.
        object.SetLocalScale(object.LocalScale() * std::exp(-decay * Time::Delta()));
        co_await NextFrame();
    }
    // The object may have been destroyed by something else between two frames, which also ends the
    // loop above.
    if (spawnable) spawnable->Despawn();
}

}  // namespace Orvane
