#pragma once

#include "common/Prelude.h"

namespace Tavorin {
class GestureController;
}

namespace Orvane {

/// The pose values of one hand, as the rig sends them.
struct GestureCommand {
    float thumb = 0, index = 0, grip = 0, trigger = 0, pinch = 0;  ///< 0..1.
    int pose = 0;
};

/// A networked hand of a player's rig, as the gesture blending sees it; the rig's hand implements it.
class AvatarGestureHand {
public:
    virtual ~AvatarGestureHand() = default;

    virtual bool IsRightHand() const = 0;
    /// Only the local user's rig has one.
    virtual bool HasLocalHardwareHand() const = 0;
    /// What the hardware hand made of the controller input this frame.
    virtual GestureCommand ReadHandCommand() const = 0;
    virtual void WriteHandCommand(const GestureCommand& command) = 0;
    /// Shows the command on the local hand at once.
    virtual void RenderHand() = 0;
};

/// Eases the hand values that the local rig sends towards fixed poses while its controller points or holds the hand
/// flat, so the avatar's fingers show those gestures on every peer.
class OrvaneGestureToAvatarController : public Component {
public:
    static void Describe(Type<OrvaneGestureToAvatarController>& type);

    /// The values to send this frame: `old` eased towards the gesture's pose (or the hand's own values for other
    /// gestures) by `blend` (0..1). The pose number is never eased.
    static GestureCommand Blend(const GestureCommand& old, const GestureCommand& own, int gesture, float blend);

    Ref<Component> networkHand;  ///< On this object; it is an `AvatarGestureHand`.
    bool isRight = false;
    Ref<Tavorin::GestureController> controller;
    float transitionDuration = 0.2f;  ///< Seconds.
    float transitionTime = 0;         ///< Seconds.
    int currentGesture = 0;
    float thumbOld = 0, indexOld = 0, gripOld = 0, triggerOld = 0, pinchOld = 0;  ///< 0..1.

private:
    void OnStart() override;
    void OnLateFrame() override;

    AvatarGestureHand* Hand() const { return dynamic_cast<AvatarGestureHand*>(networkHand.Get()); }
};

}  // namespace Orvane
