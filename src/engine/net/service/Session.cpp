/*
 * Keeps the shared state of one session and relays changes between its members. Handle passes a
 * message to the On overload for its type, which checks it against the stored objects, changes
 * them and broadcasts the result. Messages collect in the members' packet builders until Update
 * flushes them, so it has to be called regularly. A root lists its nested objects by id, and the
 * size of each object is charged to its spawner until Erase refunds it.
 */
#include "engine/net/service/Session.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr size_t Megabyte = 1024 * 1024;
// With 2048 bytes of overhead each, this is room for at most 49152 objects, even if their state is
// empty.
constexpr size_t MaxBytesPerMember = 96 * Megabyte;
constexpr size_t MaxBacklogBeyondState = 64 * Megabyte;

/// What an object counts for, with room for its name, its pose and the bookkeeping.
size_t Footprint(size_t stateSize) {
    return stateSize + 2048;
}

}  // namespace

void Session::Add(Member& member, double time) {
    now = time;
    member.idBlock = FreeIdBlock();
    member.id = {++lastPlayer};
    // Sent before the newcomer joins the list, so it learns of itself from Welcome alone. Ids only
    // grow, and appending keeps members sorted for FindMember.
    Broadcast(wire::PlayerJoined{member.id});
    members.push_back(&member);

    wire::Welcome welcome{member.id, member.idBlock, Milliseconds(), {}};
    for (const Member* present : members) welcome.players.push_back(present->id);
    member.Send(welcome);

    std::vector<const SharedObject*> roots;
    for (const auto& [id, object] : objects) {
        if (object.root == id) roots.push_back(&object);
    }
    // The map runs by id, not by age. Nested objects are not listed, since they travel inside
    // their root's message.
    std::ranges::sort(roots, {}, &SharedObject::spawnOrder);
    for (const SharedObject* root : roots) member.Send(SpawnMessage(*root));
    for (const Member* present : members) {
        if (present->playerObject) member.Send(wire::PlayerObject{present->playerObject, 0, present->id});
    }
    member.Send(wire::Synced{});
}

uint32_t Session::FreeIdBlock() {
    for (uint32_t tries = 1; tries < wire::IdBlockCount; ++tries) {
        // Cycles through 1 to IdBlockCount - 1: with a count of 4 it would give 1, 2, 3, 1. Block
        // 0 is left to scene objects, and going on from the last block delays the reuse of ids.
        const uint32_t block = lastIdBlock = lastIdBlock % (wire::IdBlockCount - 1) + 1;
        // The first object at or above the block's start tells whether the block is in use.
        // Objects can outlive the member that spawned them.
        const auto next = objects.lower_bound({block << wire::IdBlockShift});
        const bool hasObjects = next != objects.end() && next->first.value >> wire::IdBlockShift == block;
        if (!hasObjects && std::ranges::count(members, block, &Member::idBlock) == 0) return block;
    }
    throw wire::ProtocolError("the session is full");
}

void Session::Remove(Member& member, double time) {
    now = time;
    // Comes first, so that the broadcast below skips the leaver and refunds touch only the
    // session's total.
    std::erase(members, &member);
    Erase(member.playerObject);

    std::vector<SharedObject*> orphans;
    for (auto& [id, object] : objects) {
        std::erase(object.requests, member.id);
        if (object.inputAuthority == member.id) object.inputAuthority = {};
        if (object.holder == member.id) {
            SettlePose(object);
            orphans.push_back(&object);
        }
    }
    Broadcast(wire::PlayerLeft{member.id});
    for (SharedObject* object : orphans) PassOn(*object);
}

bool Session::IsTooFarBehind(const Member& member) const {
    // A newcomer is sent the whole state at once, so the limit grows with it: with 10 megabytes
    // stored, a member may lag by 74.
    return member.connection.Backlog() > storedBytes + MaxBacklogBeyondState;
}

void Session::Handle(Member& sender, wire::Message& message, Lane lane, double time) {
    now = time;
    if (auto* pose = std::get_if<wire::Pose>(&message))
        OnPose(sender, *pose, lane);
    else if (const auto* ping = std::get_if<wire::Ping>(&message))
        sender.datagrams.Add(wire::Encode(wire::Pong{ping->sentMs, Milliseconds()}));
    else if (lane == Lane::Reliable)
        std::visit([&](auto& body) { On(sender, body); }, message);
    else
        throw wire::ProtocolError("unexpected datagram");
}

void Session::Update(double time) {
    now = time;
    CutOffSilentHolders();
    SendMovedPoses();
    for (Member* member : members) {
        if (!member->missed.empty() && !member->IsSlow()) CatchUp(*member);
        member->Flush();
    }
}

// Throws before anything is stored. The service numbers scene objects itself, so only its counter
// is checked; other parts need unused ids from the sender's own block.
void Session::CheckSpawn(const Member& sender, const wire::Spawn& spawn) const {
    if (spawn.templateName.empty()) {
        if (lastSceneId + 1 >= wire::IdBlockSize) throw wire::ProtocolError("too many scene objects");
        return;
    }
    for (const wire::SpawnPart& part : spawn.parts) {
        if (part.id.value >> wire::IdBlockShift != sender.idBlock || objects.contains(part.id) ||
            std::ranges::count(spawn.parts, part.id, &wire::SpawnPart::id) > 1)
            throw wire::ProtocolError("object id is not free");
    }
}

void Session::On(Member& sender, wire::Spawn& spawn) {
    const bool fromScene = spawn.templateName.empty();
    // The first member to announce a scene object creates it. Erase leaves its key here, so a
    // later announcement is answered with SceneObjectGone and does not bring it back.
    if (const auto known = sceneObjects.find(spawn.key); fromScene && known != sceneObjects.end()) {
        if (!Find(known->second)) sender.Send(wire::SceneObjectGone{spawn.key});
        return;
    }
    CheckSpawn(sender, spawn);
    // The origin is kept without parts, because SpawnMessage builds them anew from the current
    // state.
    std::vector<wire::SpawnPart> parts = std::exchange(spawn.parts, {});
    size_t footprint = 0;
    for (wire::SpawnPart& part : parts) {
        // The state arrives as a patch against zeros, but is stored and charged at full size.
        wire::Bytes state(part.stateSize);
        wire::ApplyPatch(state, part.state);
        part.state = std::move(state);
        footprint += Footprint(part.stateSize);
    }
    Charge(sender.id, footprint);
    if (fromScene) sceneObjects[spawn.key] = parts[0].id = {++lastSceneId};

    // This reference is used while the loop inserts more objects, so the container must not move
    // its elements.
    SharedObject& root = objects[parts[0].id];
    root.origin = std::move(spawn);
    root.spawnOrder = ++spawnCount;
    for (wire::SpawnPart& part : parts) {
        SharedObject& object = objects[part.id];
        object.id = part.id;
        object.root = parts[0].id;
        object.index = part.index;
        object.spawner = object.holder = sender.id;
        object.inputAuthority = FindMember(part.inputAuthority) ? part.inputAuthority : PlayerId{};
        object.state = std::move(part.state);
        object.pose = std::move(part.pose);
        if (&object != &root) root.nested.push_back(part.id);
    }
    // The sender of a scene object must hear it too, to learn the id chosen above. Otherwise it
    // already has its copy.
    Broadcast(SpawnMessage(root), fromScene ? PlayerId{} : sender.id);
}

wire::Spawn Session::SpawnMessage(const SharedObject& root) const {
    wire::Spawn spawn = root.origin;
    const auto add = [&](const SharedObject& object) {
        spawn.parts.push_back({object.id, object.index, object.term, object.holder, object.inputAuthority,
                               uint32_t(object.state.size()), wire::MakePatchFromZero(object.state), object.poseStamp,
                               object.pose});
    };
    add(root);
    for (NetworkId id : root.nested) add(objects.at(id));
    return spawn;
}

void Session::On(Member& sender, wire::Despawn& despawn) {
    if (FindHeld(sender, despawn.id, despawn.term)) {
        Erase(despawn.id);
        Broadcast(despawn, sender.id);
    } else if (const SharedObject* object = Find(despawn.id); object && object->root == object->id) {
        // The sender was cut off before it knew, and has thrown away its copy.
        if (!sender.IsSlow()) sender.Send(SpawnMessage(*object));
    }
}

// Sends nothing; telling the members is up to the caller. Nested objects go first, and each takes
// its id out of the root's list, which ends the loop. An unknown id is ignored.
void Session::Erase(NetworkId id) {
    SharedObject* object = Find(id);
    if (!object) return;
    while (!object->nested.empty()) Erase(object->nested.back());
    std::erase(Find(object->root)->nested, id);
    for (Member* member : members) {
        member->missed.erase(id);
        if (member->playerObject == id) member->playerObject = {};
    }
    // Calls and state size are still needed here, so the object leaves the map last. The refund
    // goes to the spawner, who was charged, whoever holds the object now.
    ForgetCalls(*object, object->calls.size());
    Refund(object->spawner, Footprint(object->state.size()));
    handOverDeadlines.erase(id);
    objects.erase(id);
}

void Session::On(Member& sender, wire::PlayerObject& claim) {
    SharedObject* root = FindHeld(sender, claim.id, claim.term);
    // A player object goes when its player leaves, so nobody may name another's object as theirs.
    if (!root || root->spawner != sender.id || root->origin.templateName.empty()) return;
    // Drops waiting requests and a pending hand-over for parts the sender holds. Parts held by
    // someone else are not pinned.
    const auto pin = [&](SharedObject& object) {
        object.staysWithHolder = object.holder == sender.id;
        if (object.staysWithHolder) {
            object.requests.clear();
            handOverDeadlines.erase(object.id);
        }
    };
    pin(*root);
    for (NetworkId id : root->nested) pin(objects.at(id));
    sender.playerObject = claim.id;
    Broadcast(wire::PlayerObject{claim.id, claim.term, sender.id}, sender.id);
}

void Session::On(Member& sender, wire::InputAuthority& assignment) {
    if (SharedObject* object = FindHeld(sender, assignment.id, assignment.term)) {
        object->inputAuthority = FindMember(assignment.player) ? assignment.player : PlayerId{};
        Broadcast(wire::InputAuthority{object->id, object->term, object->inputAuthority}, sender.id);
    }
}

// The player must be a member. Throws before either total changes.
void Session::Charge(PlayerId player, size_t bytes) {
    Member& member = *FindMember(player);
    if (member.storedBytes + bytes > MaxBytesPerMember) throw wire::ProtocolError("too much stored state");
    member.storedBytes += bytes;
    storedBytes += bytes;
}

void Session::Refund(PlayerId player, size_t bytes) {
    storedBytes -= bytes;
    // The spawner may have left while its object lives on.
    if (Member* member = FindMember(player)) member->storedBytes -= bytes;
}

SharedObject* Session::Find(NetworkId id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

// Null also for the right holder with another term, so a message from an earlier term has no
// effect.
SharedObject* Session::FindHeld(const Member& sender, NetworkId id, wire::Term term) {
    SharedObject* object = Find(id);
    return object && object->holder == sender.id && object->term == term ? object : nullptr;
}

// A binary search, which relies on members being in ascending order of id.
Member* Session::FindMember(PlayerId id) {
    const auto found = std::ranges::lower_bound(members, id, {}, &Member::id);
    return found != members.end() && (*found)->id == id ? *found : nullptr;
}

void Session::Broadcast(const wire::Message& message, PlayerId except) {
    const wire::Bytes encoded = wire::Encode(message);
    for (Member* member : members) {
        if (member->id != except) member->reliable.Add(encoded);
    }
}

}  // namespace engine
