#pragma once

#include "engine/render/Material.h"
#include "presence/Prelude.h"

namespace XR::Shared::Rig {

enum class RigPart : std::int32_t { None, Headset, LeftController, RightController, Undefined };

/// The pose values of one hand, each 0..1 but the pose number. Sent as six raw 32-bit words.
struct HandCommand {
    float thumbTouchedCommand = 0;  ///< The thumb rests on the stick or a face button.
    float indexTouchedCommand = 0;  ///< The index finger rests on the trigger.
    float gripCommand = 0;          ///< 0..1.
    float triggerCommand = 0;       ///< 0..1.
    std::int32_t poseCommand = 0;   ///< 0 is the free pose that the values above drive.
    float pinchCommand = 0;         ///< 0..1.
};
static_assert(sizeof(HandCommand) == 24);

/// One tick's input of a VR user: world poses of the play area, the hands and the headset, and both hands' values.
struct RigInput {
    Vec3 playAreaPosition;  ///< Metres, in the world, like the positions below.
    Quat playAreaRotation;
    Vec3 leftHandPosition;
    Quat leftHandRotation;
    Vec3 rightHandPosition;
    Quat rightHandRotation;
    Vec3 headsetPosition;
    Quat headsetRotation;
    HandCommand leftHandCommand, rightHandCommand;
};
static_assert(sizeof(RigInput) == 160);

struct UserStartInfo {
    static void Describe(Type<UserStartInfo>& type);

    std::string name, avatarURL;
};

/// A drawn hand that a networked hand drives.
class IHandRepresentation {
public:
    virtual ~IHandRepresentation() = default;
    virtual void SetHandCommand(const HandCommand& command) = 0;
    virtual SceneObject& HandObject() = 0;
    virtual void SetHandColor(Color color) = 0;
    virtual void SetHandMaterial(const engine::Shared<Material>& material) = 0;
    virtual void DisplayMesh(bool shouldDisplay) = 0;
    virtual bool IsMeshDisplayed() const = 0;
};

}  // namespace XR::Shared::Rig
