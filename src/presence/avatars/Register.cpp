/*
 * Passes the avatar assets and components to the type registry from a single function. The classes
 * are template arguments of four Add calls, grouped roughly by purpose: lists and offsets, rigs
 * and loaders, face and hands, desktop animation. A class added to one of these calls also needs
 * its header among the includes below.
 */
#include "presence/avatars/Register.h"

#include "presence/avatars/AvatarFace.h"
#include "presence/avatars/AvatarGestures.h"
#include "presence/avatars/AvatarHands.h"
#include "presence/avatars/AvatarList.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/AvatarThumbnailBehaviour.h"
#include "presence/avatars/DesktopArm.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/avatars/InteractionBeam.h"
#include "presence/avatars/LoadServiceAvatar.h"

namespace Orvane {

void RegisterAvatars(engine::Registry& types) {
    types.Add<BuiltInAvatarList, AvatarList, JointOffsets>();
    types.Add<AvatarManager, AvatarToPlayerRig, AvatarRigReferences, LoadServiceAvatar, LoadServiceAvatarIK,
              AvatarTestLoading, AvatarThumbnailBehaviour>();
    types.Add<AvatarBlendShapeController, TransferJointRotation, AvatarHandAnimationTransfer,
              ChangeVisibilityOnDistance, OrvaneGestureToAvatarController>();
    types.Add<AvatarDesktopAnimationController, DesktopAvatarIKTarget, HandTargetPositioner, IKLimitEnforcer,
              InteractionBeam>();
}

}  // namespace Orvane
