#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/motion/MotionTrack.h"

namespace engine {

/// Carries its object's pose and local scale from the state authority to the other peers, where it glides. On the
/// object of the `NetworkObject` the pose is the world's; further down, the local one. A network object nested in
/// another one sends its pose in the parent it was nested in while it stays there, so that it costs nothing while it
/// only rides along.
///
/// A move without state authority stays on this peer, and lasts as long as such a write of a property.
class NetworkTransform : public NetworkComponent {
public:
    static void Describe(Type<NetworkTransform>& type);

    /// What is drawn: `interpolationTarget`, or else the object itself. `OnNetworkRender` may move it for one frame.
    SceneObject& InterpolationTarget() const { return interpolationTarget ? *interpolationTarget : Owner(); }

    /// Moves the object to a world pose without gliding there on the other peers.
    void Teleport(const Pose& pose);

    /// A child that holds the visuals. With one, the object itself takes the latest known pose and only the child
    /// glides. Below another networked transform that has one, it needs one too.
    Ref<SceneObject> interpolationTarget;

protected:
    /// The last state that this peer sent or received.
    const TransformState& Latest() const { return track.Latest(); }

    virtual TransformState Capture() const;
    /// A state came from the network, or this peer has gained or lost the authority.
    virtual void OnStateApplied() {}

private:
    friend class ObjectMotion;

    void Validate() override;
    void OnNetworkRender() override;

    void Attach();
    /// The present pose in the space that a state says.
    Pose PoseIn(const TransformState& state) const;
    /// The world pose of a state's pose.
    Pose WorldPoseOf(const TransformState& state) const;
    /// Makes the present state the latest. False if it is that already.
    bool Record();
    void ChangeRole();
    void Jump(const TransformState& state);
    void Receive(double tick, const TransformState& state);
    void Place(const TransformState& state);
    void NotePlace();
    void Follow();
    void UndoStrayMove();
    void Draw();

    MotionTrack track;
    bool inWorldSpace = true;
    Ref<NetworkTransform> above;
    /// For a nested network object: the parent inside the other network object that it was nested in.
    Ref<SceneObject> nestedIn;
    Pose targetRest;   ///< The interpolation target's pose relative to the object.
    Pose lag;          ///< From where the object is to where it is drawn, in world space.
    Pose placedPose;   ///< The local pose and scale as the network left them.
    Vec3 placedScale;  ///< Local, a factor per axis.
    std::optional<double> strayedAt;
    uint8_t teleports = 0;
    bool wasGliding = false;
};

}  // namespace engine
