/*
 * Joins the states of an object's transforms into one byte string and splits it again on arrival.
 * The bytes carry neither count nor names, so peers must list the components in the same order.
 * `Capture` refreshes the shared pose from the transforms, while `Receive` replaces it and passes
 * the decoded states on to them.
 */
#include "engine/net/motion/ObjectMotion.h"

namespace engine {
namespace {

/// As many as always fit into one datagram.
constexpr size_t MaxTransforms = 16;

}  // namespace

std::vector<Ref<NetworkTransform>> ObjectMotion::Attach(const NetworkComponents& components) {
    std::vector<Ref<NetworkTransform>> found;
    for (const Ref<NetworkComponent>& component : components) {
        if (const auto transform = component.As<NetworkTransform>()) found.emplace_back(transform)->Attach();
    }
    if (found.size() > MaxTransforms) throw Error("it has more than {} networked transforms", MaxTransforms);
    return found;
}

wire::Bytes ObjectMotion::Of(const NetworkComponents& components) {
    wire::Bytes bytes;
    for (const auto& transform : Attach(components)) transform->Capture().AppendTo(bytes);
    return bytes;
}

void ObjectMotion::Bind(const NetworkComponents& components, bool inPlace) {
    transforms = Attach(components);
    // When the transforms already stand where the pose says, the empty list makes the loop below
    // do nothing.
    const std::vector<TransformState> states = inPlace ? std::vector<TransformState>() : Decode(pose);
    for (size_t i = 0; i < states.size(); ++i) transforms[i]->Jump(states[i]);
}

std::vector<TransformState> ObjectMotion::Decode(wire::ByteView bytes) const {
    std::vector<TransformState> states;
    try {
        // It is all or nothing: if the last of three states is cut short, the first two are
        // discarded as well.
        for (wire::Reader in(bytes); states.size() < transforms.size();) states.push_back(TransformState::Read(in));
    } catch (const wire::ProtocolError&) {
        // Another peer wrote it, and must not be able to end this one's session.
        states.clear();
    }
    return states;
}

bool ObjectMotion::Capture() {
    bool moved = false;
    // `|=` does not stop at the first true, so every live transform records even after one has
    // moved.
    for (const auto& transform : transforms) moved |= transform && transform->Record();
    if (!moved) return false;
    wire::Bytes captured;
    // A transform that is gone still writes a default state, which keeps the later ones in their
    // places.
    for (const auto& transform : transforms) (transform ? transform->Latest() : TransformState()).AppendTo(captured);
    // `exchange` returns the previous pose and only copies `captured`, which can therefore still
    // be compared with it.
    return std::exchange(pose, captured) != captured;
}

void ObjectMotion::Receive(wire::Stamp stamp, wire::Bytes received) {
    if (stamp <= receivedStamp) return;
    receivedStamp = stamp;
    pose = std::move(received);
    const double tick = double(stamp) * NetworkTickRate / wire::StampsPerSecond;
    const std::vector<TransformState> states = Decode(pose);
    for (size_t i = 0; i < states.size(); ++i)
        if (transforms[i]) Guarded(transforms[i].Get(), [&] { transforms[i]->Receive(tick, states[i]); });
}

void ObjectMotion::ChangeRole() {
    for (const auto& transform : transforms)
        if (transform) Guarded(transform.Get(), [&] { transform->ChangeRole(); });
}

}  // namespace engine
