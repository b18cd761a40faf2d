#pragma once

#include "engine/core/math/Curve.h"
#include "presence/avatars/AvatarLoader.h"

namespace engine {
class FullBodyIK;
struct TwistSolver;
}  // namespace engine

namespace Orvane {

/// Loads the avatar at `avatarUrl` when it starts, for rooms and tests that show one fixed avatar.
class LoadServiceAvatar : public Component {
public:
    static void Describe(Type<LoadServiceAvatar>& type);

    /// An address or an id.
    std::string avatarUrl;
    std::string avatarName = "MyAvatar";
    Ref<SceneObject> characterController;  ///< Optional; the model then stands 1 m below it.

protected:
    /// Names and places the model. Only called with a model.
    virtual void AvatarLoadedCallback(const AvatarLoadResult& model, float targetSize);

private:
    void OnStart() override;
    Task<> Load();

    AvatarLoader loader;
};

/// Fits a full-body model to a tracked head and hands: the body solver, its calibration, stretchy limbs and relaxed
/// forearms.
class LoadServiceAvatarIK : public LoadServiceAvatar {
public:
    static void Describe(Type<LoadServiceAvatarIK>& type);

    /// With `targetSize` 0 the model is scaled to the head's height, otherwise to that height in metres.
    void Setup_BodyIK(const AvatarLoadResult& model, float targetSize) { AvatarLoadedCallback(model, targetSize); }
    static Curve MakeStretchCurve(float rest, float max);
    static TwistSolver MakeTwistSolver(Ref<SceneObject> transform, Ref<SceneObject> parent, Ref<SceneObject> child);

    Ref<SceneObject> centerEyeAnchor;
    Vec3 headAnchorPositionOffset;  ///< Metres, in the head's space.
    Vec2 headAnchorRotationOffset;  ///< Degrees about x and y.
    Ref<SceneObject> leftHandAnchor, rightHandAnchor;
    Vec3 handAnchorPositionOffset, handAnchorRotationOffset;
    float armScale = 1, handScale = 0.9f;                 ///< Factors of the model's size.
    float armStretchRest = 0.05f, armStretchMax = 0.25f;  ///< Factors of the arm's length.
    float legStretchRest = 0.05f, legStretchMax = 0.2f;   ///< Factors of the leg's length.

    Ref<FullBodyIK> ik;
    Vec3 lastHeadPosition;  ///< Metres, in the world.

protected:
    void AvatarLoadedCallback(const AvatarLoadResult& model, float targetSize) override;

private:
    void OnFrame() override;

    bool headSeen = false;
};

/// Loads the avatar at `downloadURL` in the best quality when it starts, and leaves it where the loader put it.
class AvatarTestLoading : public Component {
public:
    static void Describe(Type<AvatarTestLoading>& type);

    std::string downloadURL;

private:
    void OnStart() override;

    AvatarLoader loader;
};

}  // namespace Orvane
