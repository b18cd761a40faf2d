#include "scenarios/electrical/wiring/CableCollider.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/renderers/LineRenderer.h"

namespace Electrical {

void WireCurve::Describe(Type<WireCurve>& type) {
    type.Field("anchor0", &WireCurve::anchor0);
    type.Field("anchor1", &WireCurve::anchor1);
    type.Field("cableWidth", &WireCurve::cableWidth);
    type.Field("segments", &WireCurve::segments);
    type.Field("bendiness", &WireCurve::bendiness);
    type.Field("cableMaterial", &WireCurve::cableMaterial);
    type.Operation("UpdateCable", &WireCurve::UpdateCable);
}

void WireCurve::Setup() {
    if (line) return;
    line = Owner().GetOrAddComponent<LineRenderer>();
    line->SetWidths(cableWidth, cableWidth);
    if (cableMaterial) line->SetSharedMaterial(cableMaterial);
}

void WireCurve::UpdateCable() {
    Setup();
    if (!anchor0 || !anchor1) return;
    const Vec3 a = anchor0->Position(), d = anchor1->Position();
    const float reach = Distance(a, d) * bendiness;
    const Vec3 b = a + anchor0->Up() * reach, c = d + anchor1->Up() * reach;
    const int n = std::max(segments, 1);
    std::vector<Vec3> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        points.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
    line->worldSpace = true;
    line->points = std::move(points);
    drawnAt0 = a;
    drawnAt1 = d;
    drawnUp0 = anchor0->Up();
    drawnUp1 = anchor1->Up();
}

void WireCurve::OnLateFrame() {
    if (!anchor0 || !anchor1) return;
    const bool drawn = line && !line->points.empty();
    if (drawn && anchor0->Position() == drawnAt0 && anchor1->Position() == drawnAt1 && anchor0->Up() == drawnUp0 &&
        anchor1->Up() == drawnUp1)
        return;
    UpdateCable();
}

}  // namespace Electrical

namespace Orvane::Demo {

void CableCollider::Describe(Type<CableCollider>& type) {
    type.Field("minCollDistance", &CableCollider::minCollDistance);
    type.Field("maxCollCount", &CableCollider::maxCollCount);
    type.Operation("UpdateCollider", &CableCollider::UpdateCollider);
    type.Operation("RemoveColliders", &CableCollider::RemoveColliders);
}

void CableCollider::Setup() {
    if (std::exchange(isSetup, true)) return;
    drawCable = GetComponent<Electrical::WireCurve>();
}

void CableCollider::UpdateCollider() {
    if (!drawCable || !drawCable->Line()) return;
    const std::vector<Vec3> points = drawCable->Line()->points;
    const int P = static_cast<int>(points.size());
    if (P < 2) return;
    float L = 0;
    for (int i = 1; i < P; ++i) L += Distance(points[i - 1], points[i]);
    const float w = drawCable->cableWidth;
    if (w <= 0) return;
    double count = 0;
    if (maxCollCount == 0 && minCollDistance == 0) {
        count = std::ceil(L / w);
    } else if (maxCollCount == 0 && minCollDistance > 0) {
        count = std::ceil(L / (minCollDistance + w));
    } else if (minCollDistance == 0) {
        count = std::min<double>(maxCollCount, std::ceil(L / w));
    } else {
        count = std::min<double>(maxCollCount, std::ceil(L / w + minCollDistance));
    }
    const int n = static_cast<int>(std::max(0.0, std::min(count, 100000.0)));

    std::erase_if(lineColliders, [](const Ref<SphereCollider>& c) { return !c; });
    while (static_cast<int>(lineColliders.size()) < n) lineColliders.push_back(Owner().AddComponent<SphereCollider>());
    while (static_cast<int>(lineColliders.size()) > n) {
        lineColliders.back()->Remove();
        lineColliders.pop_back();
    }
    // Every collider of the row is placed, a single one on the first point.
    for (int i = 0; i < n; ++i) {
        const int index = n == 1 ? 0 : std::clamp(static_cast<int>(static_cast<long>(i) * (P - 1) / (n - 1)), 0, P - 1);
        lineColliders[i]->SetRadius(w / 2);
        lineColliders[i]->SetCenter(Owner().InverseTransformPoint(points[index]));
    }
}

void CableCollider::RemoveColliders() {
    for (const Ref<SphereCollider>& collider : lineColliders) {
        if (collider) collider->Remove();
    }
    lineColliders.clear();
}

}  // namespace Orvane::Demo
