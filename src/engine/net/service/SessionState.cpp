/*
 * Applies what holders write to the stored objects and passes it on to the other members. Property
 * changes go out reliably at once, while moving poses are queued and go out together as datagrams
 * until a reliable one settles them. For a slow member only the gap is noted in `missed`; CatchUp
 * later closes it with the current values, so the steps in between are not sent.
 */
#include <algorithm>

#include "engine/net/service/Session.h"

namespace engine {

void Session::On(Member& sender, wire::Write& write) {
    SharedObject* object = FindHeld(sender, write.id, write.term);
    if (!object) return;
    const wire::ByteRange changed = wire::ApplyPatch(object->state, write.patch);
    const wire::Bytes encoded = wire::Encode(write);
    for (Member* member : members) {
        if (member == &sender) continue;
        // Once a member has a gap, later changes only add to it until CatchUp, even if the member
        // is no longer slow.
        if (member->IsSlow() || member->missed.contains(write.id))
            member->missed[write.id].state.Include(changed);
        else
            member->reliable.Add(encoded);
    }
}

void Session::OnPose(Member& sender, wire::Pose& pose, Lane lane) {
    SharedObject* object = FindHeld(sender, pose.id, pose.term);
    if (!object) return;
    // Datagrams can arrive out of order, so an older pose must not replace a newer one.
    if (pose.stamp > object->holderPoseStamp) {
        // A stamp from the far future would make every later holder's poses look old.
        const auto latest = wire::Stamp((now - startedAt + 1) * wire::StampsPerSecond);
        object->holderPoseStamp = pose.stamp;
        // Rises with every accepted pose, even if a new holder's stamps start lower. From 500 with
        // `latest` at 600, a stamp of 480 gives 501, 520 gives 520 and 9000 gives 600.
        object->poseStamp = std::max(object->poseStamp + 1, std::min(pose.stamp, latest));
        object->pose = std::move(pose.pose);
        object->poseWriter = sender.id;
        object->poseIsSettled = false;
        if (!object->poseIsQueued) moved.push_back(object->id);
        object->poseIsQueued = true;
    }
    // Done even if the stamp was not newer: the last pose sent again reliably settles it.
    if (lane == Lane::Reliable) SettlePose(*object);
}

void Session::SettlePose(SharedObject& object) {
    if (object.poseIsSettled) return;
    object.poseIsSettled = true;
    const wire::Bytes encoded = wire::Encode(object.PoseMessage());
    for (Member* member : members) {
        if (member->id == object.poseWriter) continue;
        if (member->IsSlow())
            member->missed[object.id].pose = true;
        else
            member->reliable.Add(encoded);
    }
}

void Session::SendMovedPoses() {
    std::vector<std::pair<PlayerId, wire::Bytes>> poses;
    for (NetworkId id : moved) {
        // The object may be gone since it was queued.
        if (SharedObject* object = Find(id)) {
            object->poseIsQueued = false;
            if (!object->poseIsSettled) poses.emplace_back(object->poseWriter, wire::Encode(object->PoseMessage()));
        }
    }
    moved.clear();
    for (Member* member : members) {
        for (const auto& [writer, encoded] : poses) {
            if (writer != member->id) member->datagrams.Add(encoded);
        }
    }
}

void Session::CatchUp(Member& member, NetworkId id) {
    const auto entry = member.missed.extract(id);
    if (!entry) return;
    // Throws if the object does not exist, so no entry in `missed` may outlive its object.
    const SharedObject& object = objects.at(id);
    if (const wire::ByteRange range = entry.mapped().state; !range.IsEmpty())
        member.Send(wire::Write{id, object.term, wire::MakePatchOfRange(object.state, range)});
    if (entry.mapped().pose) member.Send(object.PoseMessage());
}

void Session::CatchUp(Member& member) {
    while (!member.missed.empty()) CatchUp(member, member.missed.begin()->first);
}

}  // namespace engine
