#pragma once

#include "engine/input/InputDevice.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// Gives the hand anchor the pose that suits the make of the connected controller.
class ControllerOffset : public Component {
public:
    enum class Hand { Left, Right };

    static void Describe(Type<ControllerOffset>& type);

    void UpdateControllerOffset(const InputDevice& device);

    Hand hand = Hand::Left;
    Ref<SceneObject> handAnchor;
    /// Optional; the anchor copies the local pose of one of them.
    Ref<SceneObject> picoHandOffset, oculusHandOffset, waveHandOffset;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    Ref<SceneObject> OffsetFor(const InputDevice& device) const;
};

}  // namespace Tavorin
