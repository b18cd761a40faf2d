/*
 * Turns weighted clip samples into poses through channels, each standing for one property of one
 * object or for one blend shape. `Add` gathers the samples of a clip in a channel's sum and
 * weight, `EndLayer` folds these into its value, and `Write` hands the value to the scene and sets
 * it back to rest for the next frame. Samples take no effect until `EndLayer` has run.
 */
#include "engine/anim/PoseMixer.h"

namespace engine {
namespace {

using enum Track::Property;

using Targets = std::unordered_map<std::string_view, Ref<SceneObject>>;

/// The shallowest descendant of each name, and the root as "".
Targets TargetsBelow(SceneObject& root) {
    Targets targets{{"", root}};
    std::vector<SceneObject*> open{&root};
    // The list grows while it is walked, which gives breadth-first order, so `try_emplace` keeps
    // the shallowest of equal names.
    for (std::size_t next = 0; next < open.size(); ++next) {
        for (int i = 0; i < open[next]->ChildCount(); ++i) {
            SceneObject* child = open.emplace_back(&open[next]->Child(i));
            targets.try_emplace(child->Name(), child);
        }
    }
    return targets;
}

Vec4 Combined(Track::Property property, Vec4 rest, Vec4 change) {
    if (property == Rotation) return ToVec4(ToQuat(rest) * ToQuat(change));
    return property == Scale ? ToVec4(rest.XYZ() * change.XYZ()) : rest + change;
}

/// A quaternion and its negative are the same rotation, but only those on one side can be summed.
Vec4 Summed(Track::Property property, Vec4 sum, Vec4 value, float weight) {
    // An empty sum gives a dot product of 0, so the first value keeps its sign and sets the side
    // for those that follow.
    return sum + value * (property == Rotation && Dot(ToQuat(sum), ToQuat(value)) < 0 ? -weight : weight);
}

}  // namespace

Vec4 PoseMixer::Read(const Channel& channel) {
    switch (channel.property) {
    case Position: return ToVec4(channel.object->LocalPosition());
    case Rotation: return ToVec4(channel.object->LocalRotation());
    case Scale: return ToVec4(channel.object->LocalScale());
    case BlendShape: return {channel.renderer->BlendShapeWeight(channel.blendShape)};
    }
    return {};
}

int PoseMixer::Bind(Ref<SceneObject> target, const Track& track) {
    Channel channel{target, track.property};
    if (!channel.object) return -1;
    if (track.property == BlendShape) {
        channel.renderer = channel.object->GetComponent<SkinnedMeshRenderer>();
        if (!channel.renderer || !channel.renderer->mesh) return -1;
        channel.blendShape = channel.renderer->mesh->FindBlendShape(track.blendShape);
        if (channel.blendShape < 0) return -1;
    }
    const auto [entry, added] =
        channelIndices.try_emplace({channel.object->Id(), track.property, channel.blendShape}, channels.size());
    // Clips that animate the same property share one channel, whose rest value stays as it was
    // before the mixer first wrote to it.
    if (added) {
        channel.rest = channel.value = Read(channel);
        channels.push_back(std::move(channel));
    }
    return entry->second;
}

void PoseMixer::Add(SceneObject& root, const AnimationClip& clip, float time, float weight) {
    std::vector<int>& bound = bindings[&clip];
    // True on the first call for a clip with tracks. Failed tracks are stored as -1, so the sizes
    // match from then on and the search is not repeated.
    if (bound.size() != clip.tracks.size()) {
        const Targets targets = TargetsBelow(root);
        bound.clear();
        for (const Track& track : clip.tracks) {
            const auto named = targets.find(track.target);
            bound.push_back(Bind(named != targets.end() ? named->second : root.FindChild(track.target), track));
        }
    }
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        if (bound[i] < 0) continue;
        Channel& channel = channels[bound[i]];
        const Vec4 key = clip.tracks[i].Sample(time);
        channel.sum = Summed(channel.property, channel.sum,
                             clip.relative ? Combined(channel.property, channel.rest, key) : key, weight);
        channel.weight += weight;
    }
}

void PoseMixer::EndLayer() {
    for (Channel& channel : channels) {
        if (channel.weight <= 0) continue;
        // A layer weight of 0.25 leaves 0.75 for the value of the layers before; from 1 upwards
        // nothing of it is left.
        channel.value = Summed(channel.property, channel.sum, channel.value, std::max(0.f, 1 - channel.weight));
        if (channel.property == Rotation) channel.value = ToVec4(ToQuat(channel.value).Normalized());
        channel.sum = {};
        channel.weight = 0;
    }
}

void PoseMixer::Write() {
    for (Channel& channel : channels) {
        // The reset comes before the checks, so a property that no clip animates in the next frame
        // returns to rest.
        const Vec4 value = std::exchange(channel.value, channel.rest);
        if (!channel.object || (channel.property == BlendShape && !channel.renderer)) continue;
        if (value == Read(channel) || !ToQuat(value).IsFinite()) continue;
        switch (channel.property) {
        case Position: channel.object->SetLocalPosition(value.XYZ()); break;
        case Rotation: channel.object->SetLocalRotation(ToQuat(value)); break;
        case Scale: channel.object->SetLocalScale(value.XYZ()); break;
        case BlendShape: channel.renderer->SetBlendShapeWeight(channel.blendShape, value.x); break;
        }
    }
}

void PoseMixer::Release() {
    // Each `Write` leaves the values at rest, so this one restores the rest pose, provided that no
    // `EndLayer` came in between.
    Write();
    *this = {};
}

}  // namespace engine
