#include "training/Register.h"

#include "training/demo/Behaviours.h"
#include "training/demo/PhysicsAndTiming.h"
#include "training/demo/ToyCircuit.h"
#include "training/demo/Variants.h"
#include "training/fsm-actions/NetworkActions.h"

namespace Orvane {

void RegisterTraining(Registry& types) {
    types.Add<::Fsm::Actions::SyncState, ::Fsm::Actions::SyncFsmStateAction, ::Fsm::Actions::OrvaneNetworkReset>();
    types.Add<Demo::ElectricalCable, Demo::ElectricalConsumer, Demo::ElectricalSwitch, Demo::ElectricalSource,
              Demo::LightController>();
    types.Add<Demo::CollisionSoundController, Demo::ScaleAnimation, Demo::AllwaysFaceCamera, Demo::AudioDelayedStart,
              Demo::BlobShadow, Demo::HologrammAnimation, Demo::HoverUpAndDown, Demo::LoopAudio, ::Turn_Move>();
    types.Add<Demo::PullableJoystick, Demo::OverrideVelocity, Demo::RequestAuthorityOnContact,
              Demo::SessionRequestAuthority, Demo::DelayBoolVarChange, Demo::Throwable, Demo::VelocityEstimator>();
    types.Add<Demo::OutlineWithoutChildrenFix, Demo::VRButtonFixForSpriteChanging>();
}

}  // namespace Orvane
