/*
 * Small behaviours for scene objects: impact sounds, scaling, facing the camera, delayed and
 * looping audio, a blob shadow, a pulsing hologram, hovering, and steady turning and moving. They
 * do not call one another. Several read values in OnStart that later callbacks rely on, so those
 * callbacks need it to have run. Scaling and audio fades run as routines that advance once a frame
 * and finish by writing the exact end value; the other motions are worked out anew in each frame
 * or physics step.
 */
#include "training/demo/Behaviours.h"

#include "engine/core/math/Random.h"
#include "engine/render/Camera.h"

namespace Orvane::Demo {
namespace {

constexpr float quietestImpact = 0.3f;  // m/s

// Eases in and out: 0.25 gives 0.15625, 0.5 gives 0.5, and both ends are flat. The input is not
// clamped, so it has to lie in 0..1.
float Smoothstep(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void CollisionSoundController::Describe(Type<CollisionSoundController>& type) {
    type.Field("source", &CollisionSoundController::source).Required();
    type.Field("clips", &CollisionSoundController::clips);
    type.Field("maxCollisionSpeed", &CollisionSoundController::maxCollisionSpeed);
}

void CollisionSoundController::OnStart() {
    // Each impact overwrites the source's volume and pitch. Working from these saved values keeps
    // the changes from adding up from hit to hit.
    volumeBuffer = source->volume;
    pitchBuffer = source->pitch;
}

void CollisionSoundController::OnCollisionEnter(const Collision& hit) {
    const float speed = hit.relativeVelocity.Length();
    if (speed <= quietestImpact || !source || clips.empty()) return;
    source->volume = volumeBuffer;
    // Varies the pitch between 0.7 and 1.3 times the saved one, so that repeated hits do not sound
    // alike.
    source->pitch = pitchBuffer * (1 + Service<Random>().Range(-0.3f, 0.3f));
    // With a maximum of 5, a hit at 2 m/s plays at 0.4 of the saved volume, and one at 8 m/s is
    // capped to the full volume. The maximum is a divisor and must be above zero.
    source->volume *= std::min(speed, maxCollisionSpeed) / maxCollisionSpeed;
    source->PlayOnce(clips.front());
}

void ScaleAnimation::Describe(Type<ScaleAnimation>& type) {
    type.Field("animationTime", &ScaleAnimation::animationTime);
    type.Field("bigScale", &ScaleAnimation::bigScale);
    type.Field("smallScale", &ScaleAnimation::smallScale);
    type.Field("startScaledDown", &ScaleAnimation::startScaledDown);
    type.Operation("ScaleUp", &ScaleAnimation::ScaleUp);
    type.Operation("ScaleDown", &ScaleAnimation::ScaleDown);
}

void ScaleAnimation::OnStart() {
    // Both end scales are worked out once, so later changes to smallScale or bigScale have no
    // effect on them.
    small = Vec3::one * smallScale;
    big = Vec3::one * bigScale;
    if (startScaledDown) Owner().SetLocalScale(small);
}

void ScaleAnimation::ScaleUp() {
    // Skips the animation when the object is already there: the squared limit 1e-10 means a
    // distance of 0.00001, which allows for rounding.
    if ((Owner().LocalScale() - big).LengthSquared() >= 1e-10f) StartRoutine(Animate(small, big));
}

void ScaleAnimation::ScaleDown() {
    if ((Owner().LocalScale() - small).LengthSquared() >= 1e-10f) StartRoutine(Animate(big, small));
}

Routine ScaleAnimation::Animate(Vec3 from, Vec3 to) {
    // With an animationTime of 0 the loop is skipped, so nothing is divided by zero and the scale
    // jumps to its end.
    for (float elapsed = 0; elapsed < animationTime; elapsed += Time::Delta()) {
        Owner().SetLocalScale(Lerp(from, to, Smoothstep(elapsed / animationTime)));
        co_await NextFrame();
    }
    // The last step in the loop falls short of the end, so the exact scale is written here; the
    // tests in ScaleUp and ScaleDown rely on it.
    Owner().SetLocalScale(to);
}

void AllwaysFaceCamera::OnStart() {
    // Looked up once: without a main camera at this moment, OnFrame does nothing, and a later
    // change of main camera is not followed.
    if (const auto main = Camera::Main()) camera = main->Owner();
}

void AllwaysFaceCamera::OnFrame() {
    if (!camera) return;
    Owner().LookAt(camera->Position());
    // Keeps just the yaw of the look, so the object does not tilt towards a higher or lower
    // camera. The half turn points its opposite side at the camera: a yaw of 30 becomes 210.
    Owner().SetLocalEulerAngles({0, Owner().LocalEulerAngles().y + 180, 0});
}

void AudioDelayedStart::Describe(Type<AudioDelayedStart>& type) {
    type.Field("source", &AudioDelayedStart::source).Required();
    type.Field("minWaitTime", &AudioDelayedStart::minWaitTime);
    type.Field("maxWaitTime", &AudioDelayedStart::maxWaitTime);
}

void AudioDelayedStart::OnStart() {
    CallLater(Service<Random>().Range(minWaitTime, maxWaitTime), [this] {
        // The source may be gone by the time the wait ends, so it is checked here and not at the
        // start.
        if (source) source->Play();
    });
}

void BlobShadow::Describe(Type<BlobShadow>& type) {
    type.Field("caster", &BlobShadow::caster).Required();
    type.Field("useBoxColliderCenter", &BlobShadow::useBoxColliderCenter);
    type.Field("minScale", &BlobShadow::minScale);
    type.Field("maxScale", &BlobShadow::maxScale);
    type.Field("casterMinHeight", &BlobShadow::casterMinHeight);
    type.Field("casterMaxHeight", &BlobShadow::casterMaxHeight);
    type.Field("alphaBlendingThreshold", &BlobShadow::alphaBlendingThreshold);
    type.Field("trasparentMat", &BlobShadow::trasparentMat).Required();
    type.Field("opaqueMat", &BlobShadow::opaqueMat).Required();
}

void BlobShadow::OnStart() {
    // OnFrame divides by this height, so the two caster limits must differ.
    totalHeight = casterMaxHeight - casterMinHeight;
    // The shadow keeps its starting height and follows the caster in x and z alone.
    yCoord = Owner().Position().y;
    pos = caster->Position();
    Owner().SetPosition({pos.x, yCoord, pos.z});
    if (useBoxColliderCenter) coll = caster->GetComponent<BoxCollider>();
    meshRenderer = GetComponent<MeshRenderer>();
}

void BlobShadow::OnFrame() {
    if (!caster || !meshRenderer) return;
    // The collider's centre is in the caster's local space, hence the conversion. Without the
    // option or a box collider, coll is null and the caster's own position serves.
    pos = coll ? caster->LocalToWorld().TransformPoint(coll->Center()) : caster->Position();
    Owner().SetPosition({pos.x, yCoord, pos.z});
    const float above = caster->Position().y - casterMinHeight;
    const float h = above / totalHeight;
    if (h > alphaBlendingThreshold) {
        meshRenderer->SetSharedMaterial(trasparentMat);
    } else {
        // With limits 0 and 2 and a threshold of 0.5, a caster at height 0 gives the opaque look,
        // at 0.5 an even mix, and at 1 the transparent one, which meets the branch above without a
        // jump.
        meshRenderer->OwnMaterial()->Lerp(*trasparentMat, *opaqueMat,
                                          1 - above / (totalHeight * alphaBlendingThreshold));
    }
    // Goes from maxScale at the minimum height to minScale at the maximum: with 1 and 0.5, a
    // quarter of the way up gives 0.875. The clamp holds the size beyond both limits.
    Owner().SetLocalScale(Vec3::one * (maxScale + Clamp01(h) * (minScale - maxScale)));
}

void HologrammAnimation::Describe(Type<HologrammAnimation>& type) {
    type.Field("maxAlpha", &HologrammAnimation::maxAlpha);
    type.Field("minAlpha", &HologrammAnimation::minAlpha);
    type.Field("periodLength", &HologrammAnimation::periodLength);
    type.Field("material", &HologrammAnimation::material).Required();
}

void HologrammAnimation::OnEnable() {
    timer = 0;
    // The colour is copied here and just its alpha changes afterwards, so a new tint set on the
    // material while this is enabled is overwritten.
    color = material->GetColor();
}

void HologrammAnimation::OnPhysicsStep() {
    timer += Time::Delta();
    // Starts at maxAlpha, as the cosine of 0 is 1. The absolute value halves the cosine's cycle,
    // so one pulse takes pi times periodLength: about 3.14 s for a length of 1.
    color.a = minAlpha + (maxAlpha - minAlpha) * std::abs(std::cos(timer / periodLength));
    material->SetColor(color);
}

void HologrammAnimation::OnDisable() {
    // Leaves the material at full strength and not at whatever alpha the pulse had reached.
    color.a = maxAlpha;
    material->SetColor(color);
}

void HoverUpAndDown::Describe(Type<HoverUpAndDown>& type) {
    type.Field("frequency", &HoverUpAndDown::frequency);
    type.Field("amplitude", &HoverUpAndDown::amplitude);
}

void HoverUpAndDown::OnFrame() {
    Vec3 position = Owner().LocalPosition();
    // Taken from the clock and not added up, so the height does not drift. The frequency is in
    // radians a second: at 2, one swing takes about 3.14 s.
    position.y = baseHight + amplitude * std::sin(frequency * static_cast<float>(Time::Now()));
    Owner().SetLocalPosition(position);
}

void LoopAudio::Describe(Type<LoopAudio>& type) {
    type.Field("loop", &LoopAudio::loop).Required();
    type.Field("volume", &LoopAudio::volume);
    type.Field("audioFadeTime", &LoopAudio::audioFadeTime);
    type.Field("pitch", &LoopAudio::pitch);
    type.Operation("fadeIn", &LoopAudio::fadeIn);
    type.Operation("fadeOut", &LoopAudio::fadeOut);
}

void LoopAudio::OnStart() {
    source = Owner().AddComponent<AudioSource>([this](AudioSource& added) {
        added.clip = loop;
        added.spatialBlend = 1;
        added.pitch = pitch;
        added.loop = true;
    });
}

void LoopAudio::fadeIn() {
    if (!source) return;
    // Ends a fade still running, as two at once would both write the volume.
    StopAllRoutines();
    // Read before Play. A source already playing fades on from its present volume, so turning a
    // fade around makes no jump; a silent one begins at 0.
    const bool playing = source->IsPlaying();
    if (!playing) source->Play();
    StartRoutine(Fade(playing ? source->volume : 0, volume));
}

void LoopAudio::fadeOut() {
    if (!source) return;
    StopAllRoutines();
    StartRoutine(Fade(source->IsPlaying() ? source->volume : 0, 0));
}

Routine LoopAudio::Fade(float from, float to) {
    for (float elapsed = 0; elapsed < audioFadeTime; elapsed += Time::Delta()) {
        // Fading from 0.8 to 0 over 2 s, the volume after 0.5 s is 0.6.
        source->volume = from + Clamp01(elapsed / audioFadeTime) * (to - from);
        co_await NextFrame();
    }
    source->volume = to;
    // The exact comparison works because fadeOut passes a literal 0. A fade to silence thus also
    // ends playback, and the next fadeIn starts it again.
    if (to == 0) source->Stop();
}

}  // namespace Orvane::Demo

void Turn_Move::Describe(engine::Type<Turn_Move>& type) {
    type.Field("TurnX", &Turn_Move::TurnX);
    type.Field("TurnY", &Turn_Move::TurnY);
    type.Field("TurnZ", &Turn_Move::TurnZ);
    type.Field("MoveX", &Turn_Move::MoveX);
    type.Field("MoveY", &Turn_Move::MoveY);
    type.Field("MoveZ", &Turn_Move::MoveZ);
    type.Field("World", &Turn_Move::World);
}

void Turn_Move::OnFrame() {
    using namespace engine;
    const float dt = Time::Delta();
    // The fields are rates per second: a TurnY of 90 over a 0.02 s frame turns by 1.8 degrees.
    const Vec3 turn = Vec3(static_cast<float>(TurnX), static_cast<float>(TurnY), static_cast<float>(TurnZ)) * dt;
    const Vec3 move = Vec3(static_cast<float>(MoveX), static_cast<float>(MoveY), static_cast<float>(MoveZ)) * dt;
    SceneObject& object = Owner();
    if (World) {
        // Multiplying from the left turns about the world's axes; the other branch turns about the
        // object's own.
        object.SetRotation(Quat::Euler(turn) * object.Rotation());
        object.SetPosition(object.Position() + move);
    } else {
        object.Rotate(turn);
        // The rotation is read after the turn, so the step follows the new heading. Just the
        // rotation is applied, so the object's scale does not stretch the step.
        object.SetPosition(object.Position() + object.Rotation() * move);
    }
}
