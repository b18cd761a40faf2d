/*
 * Keeps replicas and scene objects paired, whether an object is spawned here, arrives from another
 * peer or already stands in a loaded scene. On each path replicas are first entered under their
 * ids, then bound to objects, and only then announced. Local spawns are announced at once, while
 * arrivals gather in a shared list until AnnounceArrived runs. Scene objects are matched by key,
 * whether the registration or the spawn message comes first.
 */
#include "engine/net/client/Replicator.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

using NetworkObjects = std::vector<Ref<NetworkObject>>;

// Null when the source holds something other than a template, so callers must check the result.
Shared<Template> LoadTemplate(std::string_view source) {
    return std::dynamic_pointer_cast<Template>(Service<Library>().LoadSource(source));
}

/// The instance's network objects, its own first. A template that is not meant for the network is refused before any
/// of its code runs, since another peer may have named it.
NetworkObjects InstantiateNetworked(const Template& original, const std::optional<Pose>& pose) {
    NetworkObjects objects;
    const auto collect = [&](SceneObject& root) {
        if (!root.GetComponent<NetworkObject>()) throw Error("{} has no NetworkObject at its top", original.name);
        // Inactive objects count too: a nested object's position in this list is the index that
        // peers exchange, so skipping some would shift the rest.
        objects = root.GetComponentsInChildren<NetworkObject>(Inactive::Include);
    };
    Instantiate(original, {.pose = pose, .setUp = collect});
    return objects;
}

std::vector<wire::SpawnPart> DescribeAll(const NetworkObjects& objects) {
    std::vector<wire::SpawnPart> parts;
    size_t stateSize = 0;
    for (const auto& object : objects) stateSize += parts.emplace_back(Replica::Describe(*object)).stateSize;
    // Checked before any replica exists, so Spawn has only the instance to undo. The text
    // completes the sentence that Spawn begins with the template's name.
    if (stateSize > wire::MaxStateBytes || parts.size() > wire::MaxNestedObjects) throw Error("it is too large");
    return parts;
}

}  // namespace

Shared<Replica> Replicator::Find(NetworkId id) const {
    const auto found = replicas.find(id);
    return found == replicas.end() ? nullptr : found->second;
}

// Remove leaves the player's entry in place, so the id may outlive its object; Find then returns
// null.
Shared<Replica> Replicator::PlayerObject(PlayerId player) const {
    const auto found = playerObjects.find(player);
    return found == playerObjects.end() ? nullptr : Find(found->second);
}

// An id is this peer's block in the high bits and a running count below, which wraps and skips ids
// still in use. With a shift of 2 and 4 ids to a block, block 3 would give 12 to 15, then 12 again
// if it is free. A full round without a free id throws.
NetworkId Replicator::NewId() {
    for (uint32_t tries = 0; tries < wire::IdBlockSize; ++tries) {
        const NetworkId id{idBlock << wire::IdBlockShift | spawnCount++ % wire::IdBlockSize};
        if (!replicas.contains(id)) return id;
    }
    throw Error("this peer has spawned too many objects");
}

std::vector<Shared<Replica>> Replicator::AddReplicas(const std::vector<wire::SpawnPart>& parts) {
    std::vector<Shared<Replica>> added;
    for (const wire::SpawnPart& part : parts) {
        if (!part.id || replicas.contains(part.id)) throw wire::ProtocolError("object id is not free");
        const auto replica = std::make_shared<Replica>(*this, part);
        // The list is still empty for the first part, so the top object collects the ids of the
        // others and not its own. Remove relies on this to take the nested ones along.
        if (!added.empty()) added[0]->nested.push_back(part.id);
        added.push_back(replicas[part.id] = replica);
    }
    return added;
}

Ref<NetworkObject> Replicator::Spawn(const Template& original, const SpawnOptions& options) {
    // Loading the source must lead back to this very template, or other peers would build
    // something else from the name.
    if (original.Source().size() > wire::MaxNameBytes || LoadTemplate(original.Source()).get() != &original)
        throw Error("{} cannot be spawned: other peers find only templates with a file of their own", original.name);
    const NetworkObjects objects = InstantiateNetworked(original, options.pose);
    UnsentSpawn spawn{{.templateName = original.Source()}};
    try {
        // Instantiating has run the template's own code, which may have ended the session.
        if (ended) throw Error("the session has ended");
        std::vector<wire::SpawnPart> parts = DescribeAll(objects);
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i].id = NewId();
            parts[i].index = uint8_t(i);
            parts[i].holder = localPlayer;
            parts[i].inputAuthority = HasPlayer(options.inputAuthority) ? options.inputAuthority : PlayerId();
        }
        spawn.parts = AddReplicas(parts);
    } catch (const Error& error) {
        objects[0]->Owner().Destroy();
        throw Error("{} cannot be spawned: {}", original.name, error.what());
    }
    SetPlace(spawn.message, objects[0]->Owner().WorldPose());
    // Queued before the callbacks below, so that whatever they send or spawn comes after this
    // spawn. The copy shares its replicas, so the state taken at the frame's end includes what the
    // callbacks change.
    outbox.emplace_back(spawn);
    for (size_t i = 0; i < objects.size(); ++i) {
        spawn.parts[i]->isUnsent = true;
        spawn.parts[i]->Bind(*objects[i], true);
    }
    if (options.beforeSpawned) Guarded(objects[0].Get(), [&] { options.beforeSpawned(*objects[0]); });
    // All parts are bound by now, so a callback of the first can already reach the others.
    for (const Shared<Replica>& part : spawn.parts) part->Announce();
    return objects[0];
}

void Replicator::On(wire::Spawn& spawn) {
    const std::vector<Shared<Replica>> parts = AddReplicas(spawn.parts);
    // An empty template name marks a scene object, which is found by its key and not instantiated.
    if (spawn.templateName.empty()) {
        // Kept even if nobody waits for the key, since a scene loaded later looks it up in
        // RegisterSceneObjects.
        sceneIds[spawn.key] = parts[0]->Id();
        if (const auto waiting = registering.extract(spawn.key); waiting && waiting.mapped())
            BindSceneObject(parts[0], *waiting.mapped());
        return;
    }
    // A template that fails here costs only its own objects, not the session. The replicas stay
    // listed, and Remove copes with one that has no object.
    try {
        InstantiateArrived(spawn, parts);
    } catch (const Error& error) {
        Log::Error(&runner, "{} cannot be spawned here: {}", spawn.templateName, error.what());
    }
}

void Replicator::InstantiateArrived(const wire::Spawn& spawn, const std::vector<Shared<Replica>>& parts) {
    const Shared<Template> original = LoadTemplate(spawn.templateName);
    if (!original) throw Error("there is no such template");
    const auto& [x, y, z, w] = spawn.rotation;
    const Pose pose{{spawn.position[0], spawn.position[1], spawn.position[2]}, {x, y, z, w}};
    const NetworkObjects objects = InstantiateNetworked(*original, pose);
    try {
        for (size_t i = 0; i < parts.size() && !ended; ++i) {
            // Parts with indexes 0 and 2 bind to the first and third object of the instance; the
            // second stays unbound and is destroyed below.
            if (spawn.parts[i].index >= objects.size()) throw Error("it lacks a nested object");
            parts[i]->Bind(*objects[spawn.parts[i].index], false);
        }
    } catch (const Error&) {
        objects[0]->Owner().Destroy();
        throw;
    }
    // A nested object without a part was despawned before this peer joined.
    for (const auto& object : objects)
        if (!object->IsSpawned()) object->Owner().Destroy();
    arrived.insert(arrived.end(), parts.begin(), parts.end());
}

void Replicator::AnnounceArrived() {
    // The list is emptied before the callbacks run, as one of them may register scene objects,
    // which appends to it and announces again.
    for (const Shared<Replica>& replica : std::exchange(arrived, {})) replica->Announce();
}

void Replicator::RegisterSceneObjects(const std::vector<Ref<NetworkObject>>& objects) {
    for (const Ref<NetworkObject>& object : objects) {
        if (!object || object->IsSpawned()) continue;
        Guarded(object.Get(), [&] {
            const wire::SceneKey key = object->SceneGuid();
            if (!key) throw Error("Only objects of a scene file can be registered");
            const auto known = sceneIds.find(key);
            // An unknown key is sent out and the object waits in registering. A known key with a
            // living replica is bound now. A known key without one means that the object was
            // despawned earlier, so the local copy goes too.
            if (known == sceneIds.end()) {
                Send(wire::Spawn{.key = key, .parts = {Replica::Describe(*object)}});
                registering[key] = object;
            } else if (const Shared<Replica> replica = Find(known->second)) {
                BindSceneObject(replica, *object);
            } else {
                object->Owner().Destroy();
            }
        });
    }
    if (embedded) TakeSceneObjectsAtOnce();
    AnnounceArrived();
}

// Lets the embedded service answer the queued registrations now, so that their objects can be
// bound before RegisterSceneObjects returns. Only spawns are taken from the inbox; other messages
// stay there in their order.
void Replicator::TakeSceneObjectsAtOnce() {
    SendOutbox();
    Exchange();
    // Alone in a session, a peer is sent no other spawns than these.
    std::erase_if(client->Inbox(), [this](wire::Message& message) {
        auto* spawn = std::get_if<wire::Spawn>(&message);
        if (spawn) On(*spawn);
        return spawn != nullptr;
    });
}

void Replicator::BindSceneObject(const Shared<Replica>& replica, NetworkObject& object) {
    try {
        // The first object with a key keeps the replica; a later one is logged and stays
        // unspawned.
        if (replica->Bound()) throw Error("another object has the same Guid");
        replica->Bind(object, false);
        arrived.push_back(replica);
    } catch (const Error& error) {
        Log::Error(&object, "The scene object cannot be spawned: {}", error.what());
    }
}

// Affects only an object that still waits for its registration; other keys are ignored.
void Replicator::On(wire::SceneObjectGone& gone) {
    if (const auto waiting = registering.extract(gone.key); waiting && waiting.mapped())
        waiting.mapped()->Owner().Destroy();
}

void Replicator::Despawn(NetworkId id) {
    const Shared<Replica> replica = Find(id);
    // Remove sets isLeaving before it unbinds, so a despawn repeated from a callback sends no
    // second message.
    if (!replica || replica->isLeaving) return;
    replica->Commit();
    Send(wire::Despawn{id, replica->term});
    Remove(id);
}

void Replicator::Remove(NetworkId id) {
    // This share keeps the replica alive after it is erased from the map below.
    const Shared<Replica> replica = Find(id);
    if (!replica) return;
    replica->isLeaving = true;
    const Ref<NetworkObject> object = replica->Bound();
    // Nested objects go first. One that was despawned earlier is no longer found, and its call
    // returns at once.
    for (const NetworkId part : replica->nested) Remove(part);
    replica->Unbind();
    replicas.erase(id);
    // When a session ends its scene stays whole.
    if (object && !(ended && object->IsSceneObject())) object->Owner().Destroy();
}

void Replicator::SetPlayerObject(NetworkId id) {
    const Shared<Replica> replica = Find(id);
    // The id's high bits must be this peer's own block, which shows that the object was spawned
    // here; holding it is not enough.
    if (!replica || !replica->IsHeld() || id.value >> wire::IdBlockShift != idBlock)
        throw Error("A player object must be spawned and held by its player");
    replica->StayWithHolder();
    // Nested objects have replicas of their own, so each must be told separately; those already
    // despawned are skipped.
    for (const NetworkId part : replica->nested)
        if (const Shared<Replica> nested = Find(part)) nested->StayWithHolder();
    playerObjects[localPlayer] = id;
    Send(wire::PlayerObject{id, replica->term, localPlayer});
}

}  // namespace engine
