/*
 * Each late frame draws a line as a quadratic Bézier curve from this object to the target, bent by
 * a middle point that carries over from frame to frame. SetColor moves that point straight to the
 * midpoint and starts a routine that fades the emission colour over the following frames. Both
 * paths share the line renderer, which Setup looks up when none is assigned yet.
 */
#include "presence/avatars/InteractionBeam.h"

#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/ParticleEmitter.h"

namespace Orvane {

void InteractionBeam::Describe(Type<InteractionBeam>& type) {
    type.Field("target", &InteractionBeam::target);
    type.Field("lineRenderer", &InteractionBeam::lineRenderer);
    type.Field("curveResolution", &InteractionBeam::curveResolution);
    type.Field("lerpRate", &InteractionBeam::lerpRate);
    type.Field("hoverColor", &InteractionBeam::hoverColor);
    type.Field("grabColor", &InteractionBeam::grabColor);
    type.Field("handParticles", &InteractionBeam::handParticles);
    type.Operation("SetColor", &InteractionBeam::SetColor);
    // After the arm has reached, so the curve leaves the hand where it is drawn.
    type.Order(100);
}

void InteractionBeam::Setup() {
    lineRenderer = GetComponent<LineRenderer>();
    // Every point starts at the object's own position, so the line has no length until the first
    // curve is drawn.
    if (lineRenderer) lineRenderer->points.assign(size_t(std::max(2, curveResolution)), Owner().Position());
}

void InteractionBeam::OnStart() {
    if (!lineRenderer) Setup();
}

void InteractionBeam::OnLateFrame() {
    // Without a target the line keeps the points it last had.
    if (!target) return;
    const Vec3 start = Owner().Position(), end = target->Position(), mid = (start + end) * 0.5f;
    // At a rate of 5, a frame of 0.02 s closes a tenth of the gap. The clamp makes a frame longer
    // than 0.2 s land on the midpoint instead of overshooting it.
    intermediateTargetPosition += (mid - intermediateTargetPosition) * Clamp01(Time::Delta() * lerpRate);
    const Vec3 back = start - intermediateTargetPosition;
    Owner().SetRotation(Quat::Look(back.Length() <= 1e-5f ? Vec3::zero : back.Normalized(), Vec3::up));
    DrawBezierCurve(start, intermediateTargetPosition, end);
}

void InteractionBeam::DrawBezierCurve(Vec3 start, Vec3 control, Vec3 end) {
    if (!lineRenderer) return;
    const int count = std::max(2, curveResolution);
    lineRenderer->points.resize(size_t(count));
    // Dividing by count - 1 puts the last point exactly on the target: 20 points give t = 0, 1/19
    // and so on up to 1. The minimum of 2 keeps the divisor above zero.
    for (int i = 0; i < count; ++i)
        lineRenderer->points[size_t(i)] = CalculateBezierPoint(float(i) / float(count - 1), start, control, end);
}

Vec3 InteractionBeam::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    // The weights add up to 1; t = 0.5 gives 0.25, 0.5 and 0.25, so the curve is drawn toward the
    // control point without reaching it.
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void InteractionBeam::SetColor(bool isGrabbed) {
    if (!lineRenderer) Setup();
    if (target) intermediateTargetPosition = (Owner().Position() + target->Position()) * 0.5f;
    if (Owner().ActiveInHierarchy()) StartRoutine(LerpEmissionColor(isGrabbed ? grabColor : hoverColor, 0.5f));
}

Routine InteractionBeam::LerpEmissionColor(Color goal, float duration) {
    if (!lineRenderer) co_return;
    const Shared<Material> material = lineRenderer->OwnMaterial();
    // Starting from the colour the material has now avoids a jump when an earlier fade stopped
    // partway.
    const Color from = material->GetColor(property::emission);
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        material->SetColor(property::emission, Lerp(from, goal, Clamp01(elapsed / duration)));
        co_await NextFrame();
    }
    // The loop ends once the duration is reached, before writing the full goal, so the exact
    // colour is set here.
    material->SetColor(property::emission, goal);
}

}  // namespace Orvane
