/*
 * Animates and hides markers from per-frame callbacks, through three components that share no
 * state. One switches renderers by the distance of the player's head, one turns a mesh by a step
 * that follows a sine, and one slides a mesh between two objects along an eased back-and-forth
 * wave.
 */
#include "interaction/teleport/GazeAttractors.h"

#include "engine/scene/Search.h"
#include "interaction/movement/XRDesktopSwitcher.h"

namespace Tavorin {

void GazeAttractorHider::Describe(Type<GazeAttractorHider>& type) {
    type.Field("visibilityTriggerTransform", &GazeAttractorHider::visibilityTriggerTransform);
    type.Field("Renderers", &GazeAttractorHider::Renderers);
    type.Field("HideDistance", &GazeAttractorHider::HideDistance);
}

void GazeAttractorHider::OnCreate() {
    if (Renderers.empty()) Renderers = GetComponentsInChildren<MeshRenderer>();
}

// Asked anew on each frame, so a change between VR and desktop takes effect at once. If a switcher
// exists but its head is unset, the camera isn't tried: the result is null and `OnFrame` leaves
// the renderers as they are.
Ref<SceneObject> GazeAttractorHider::FindTrigger() const {
    if (visibilityTriggerTransform) return visibilityTriggerTransform;
    if (const auto switcher = XRDesktopSwitcher::Instance()) {
        return switcher->IsVRActive() ? switcher->localPlayerHeadVR : switcher->localPlayerHeadDesktop;
    }
    const auto cameras = FindAllByTag("MainCamera");
    return cameras.empty() ? nullptr : cameras.back();
}

void GazeAttractorHider::OnFrame() {
    const Ref<SceneObject> trigger = FindTrigger();
    if (!trigger) return;
    const SceneObject& place = Owner().Parent() ? *Owner().Parent() : Owner();
    const bool isFar = Distance(trigger->Position(), place.Position()) >= HideDistance;
    // Stores the new state and compares it with the old, so renderers are touched just when the
    // head crosses the distance. At exactly 1.5 of 1.5 metres the marker shows.
    if (std::exchange(visible, isFar) == isFar) return;
    for (const Ref<MeshRenderer>& renderer : Renderers) renderer->SetEnabled(visible);
}

void GazeAttractorRotator::Describe(Type<GazeAttractorRotator>& type) {
    type.Field("mesh", &GazeAttractorRotator::mesh).Required();
    type.Field("frequency", &GazeAttractorRotator::frequency);
    type.Field("minSpeed", &GazeAttractorRotator::minSpeed);
    type.Field("maxSpeed", &GazeAttractorRotator::maxSpeed);
    type.Field("rotationAxis", &GazeAttractorRotator::rotationAxis);
    type.Field("localSpace", &GazeAttractorRotator::localSpace).Tooltip("use the local axis for rotation");
}

void GazeAttractorRotator::OnCreate() {
    // Worked out once, so a later change of `rotationAxis` has no effect.
    rotationDirection = rotationAxis == RotationAxis::x   ? Vec3::left
                        : rotationAxis == RotationAxis::y ? Vec3::up
                                                          : Vec3::forward;
}

void GazeAttractorRotator::OnFrame() {
    // Maps the sine from -1..1 to 0..1. With 1.5 and 2 the spin starts at 1.75, since the sine of
    // 0 lands halfway.
    const float rotationSpeed = Lerp(minSpeed, maxSpeed, std::sin(timer) * 0.5f + 0.5f);
    const Quat turn = Quat::Euler(rotationDirection * rotationSpeed);
    mesh->SetRotation(localSpace ? mesh->Rotation() * turn : turn * mesh->Rotation());
    // This is the phase of the sine in radians: at a frequency of 3 a full swell takes about 2.1
    // seconds.
    timer += Time::Delta() * frequency;
}

void PingPong::Describe(Type<PingPong>& type) {
    type.Field("mesh", &PingPong::mesh).Required();
    type.Field("a", &PingPong::a).Required();
    type.Field("b", &PingPong::b).Required();
    type.Field("speed", &PingPong::speed);
    type.Field("stopMotion", &PingPong::stopMotion);
    type.Operation("SetStopMotion", &PingPong::SetStopMotion);
}

void PingPong::OnFrame() {
    if (stopMotion) return;
    // Stands still while the motion is stopped, so the object goes on from where it was instead of
    // jumping.
    myTime += Time::Delta();
    // The wave runs 0 to 1 and back. At speed 1 and time 1.25 it gives 0.75, which the smoothing
    // turns into about 0.84.
    const float share = SmoothStep(0, 1, engine::PingPong(static_cast<float>(myTime) * speed, 1));
    mesh->SetPosition(Lerp(a->Position(), b->Position(), share));
}

}  // namespace Tavorin
