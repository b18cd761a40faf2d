#pragma once

#include "engine/net/NetworkTransform.h"
#include "engine/net/state/ObjectState.h"
#include "engine/net/wire/Messages.h"

namespace engine {

/// The networked transforms of one object, which travel together as one pose.
class ObjectMotion {
public:
    ObjectMotion(wire::Stamp stamp, wire::Bytes pose) : pose(std::move(pose)), receivedStamp(stamp) {}

    /// The present pose of the components' transforms. Throws if there are too many.
    static wire::Bytes Of(const NetworkComponents& components);

    /// Moves the transforms to the shared pose, unless that has just been taken from them.
    void Bind(const NetworkComponents& components, bool inPlace);
    void Unbind() { transforms.clear(); }
    bool HasTransforms() const { return !transforms.empty(); }

    const wire::Bytes& SharedPose() const { return pose; }
    /// Makes the present pose the shared one. False if it is that already.
    bool Capture();
    /// Ignores a pose that is older than the last, or malformed.
    void Receive(wire::Stamp stamp, wire::Bytes received);
    /// After this peer has gained or lost the authority.
    void ChangeRole();

private:
    static std::vector<Ref<NetworkTransform>> Attach(const NetworkComponents& components);
    /// Empty for a pose that does not fit the transforms.
    std::vector<TransformState> Decode(wire::ByteView bytes) const;

    std::vector<Ref<NetworkTransform>> transforms;
    wire::Bytes pose;
    wire::Stamp receivedStamp;
};

}  // namespace engine
