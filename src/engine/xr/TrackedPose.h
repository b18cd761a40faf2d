#pragma once

#include "engine/input/InputDevice.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives its object the pose of the head or a controller, before the physics steps and again before rendering. The
/// object's parent stands for the floor of the play area. While the device is away or hidden the object is left alone.
class TrackedPose : public Component {
public:
    enum class Source { Head, LeftHand, RightHand };
    enum class Tracking { RotationAndPosition, RotationOnly };

    static void Describe(Type<TrackedPose>& type);

    InputDevice Device() const;

    Source source = Source::Head;
    Tracking tracking = Tracking::RotationAndPosition;
    Ref<SceneObject> model;  ///< Optional; an object below this one that is active only while the device is connected.

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnBeforeRender() override { Follow(); }

    void Follow();
};

}  // namespace engine
