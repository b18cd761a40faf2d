#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "sync/Prelude.h"

namespace Orvane::Demo {

/// Plays an impact sound whose loudness follows the speed of the impact, slightly detuned each time.
class CollisionSoundController : public Component {
public:
    static void Describe(Type<CollisionSoundController>& type);

    Ref<AudioSource> source;
    std::vector<Shared<AudioClip>> clips;
    float maxCollisionSpeed = 0;  ///< Metres per second at which the sound is at its full volume.

private:
    void OnStart() override;
    void OnCollisionEnter(const Collision& hit) override;

    float volumeBuffer = 1, pitchBuffer = 1;  ///< Factors of the clip's volume and pitch.
};

/// Pops its object between two uniform scales.
class ScaleAnimation : public Component {
public:
    static void Describe(Type<ScaleAnimation>& type);

    /// Each starts a new animation from the other end, unless the scale is already there; a running one goes on.
    void ScaleUp();
    void ScaleDown();

    float animationTime = 0;             ///< Seconds.
    float bigScale = 0, smallScale = 0;  ///< Factors of the object's scale.
    bool startScaledDown = false;

private:
    void OnStart() override;
    Routine Animate(Vec3 from, Vec3 to);

    Vec3 small, big;
};

/// Stays upright and turns its front (its -z side) to the main camera.
class AllwaysFaceCamera : public Component {
public:
    static void Describe(Type<AllwaysFaceCamera>& type) { type.Order(1); }

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<SceneObject> camera;
};

/// Starts a sound after a random wait.
class AudioDelayedStart : public Component {
public:
    static void Describe(Type<AudioDelayedStart>& type);

    Ref<AudioSource> source;
    float minWaitTime = 0, maxWaitTime = 0;  ///< Seconds of game time.

private:
    void OnStart() override;
};

/// A flat shadow under a floating caster: largest and darkest when the caster is low.
class BlobShadow : public Component {
public:
    static void Describe(Type<BlobShadow>& type);

    Ref<SceneObject> caster;
    bool useBoxColliderCenter = false;
    float minScale = 0, maxScale = 0;                ///< Factors of the object's scale.
    float casterMinHeight = 0, casterMaxHeight = 0;  ///< Metres, in the world.
    float alphaBlendingThreshold = 0.5f;             ///< Share of the height range above which the shadow is faint.
    Shared<Material> trasparentMat, opaqueMat;

private:
    void OnStart() override;
    void OnFrame() override;

    float yCoord = 0, totalHeight = 0;  ///< Metres.
    Vec3 pos;                           ///< Metres, in the parent's space.
    Ref<MeshRenderer> meshRenderer;
    Ref<BoxCollider> coll;
};

/// Lets a hologram's material breathe between two alphas.
class HologrammAnimation : public Component {
public:
    static void Describe(Type<HologrammAnimation>& type);

    float maxAlpha = 0, minAlpha = 0;  ///< 0..1.
    float periodLength = 0;            ///< Seconds per radian of the pulse.
    Shared<Material> material;

private:
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    float timer = 0;  ///< Seconds.
    Color color;
};

/// Bobs its object up and down about where it was enabled.
class HoverUpAndDown : public Component {
public:
    static void Describe(Type<HoverUpAndDown>& type);

    float frequency = 1;  ///< Radians per second.
    float amplitude = 1;  ///< Metres.

private:
    void OnEnable() override { baseHight = Owner().LocalPosition().y; }
    void OnFrame() override;

    float baseHight = 0;  ///< Metres.
};

/// A looping spatial sound that fades in and out.
class LoopAudio : public Component {
public:
    static void Describe(Type<LoopAudio>& type);

    void fadeIn();
    void fadeOut();

    Shared<AudioClip> loop;
    float volume = 0;         ///< Factor, 0..1.
    float audioFadeTime = 0;  ///< Seconds.
    float pitch = 1;          ///< Factor of the recorded pitch.

private:
    void OnStart() override;
    Routine Fade(float from, float to);

    Ref<AudioSource> source;
};

}  // namespace Orvane::Demo

/// Turns and moves its object at a constant rate.
class Turn_Move : public engine::Component {
public:
    static void Describe(engine::Type<Turn_Move>& type);

    int TurnX = 0, TurnY = 0, TurnZ = 0;  ///< Degrees per second.
    int MoveX = 0, MoveY = 0, MoveZ = 0;  ///< Metres per second.
    bool World = false;

private:
    void OnFrame() override;
};
