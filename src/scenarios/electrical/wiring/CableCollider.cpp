/*
 * Covers a drawn cable with sphere colliders placed on points of its line. UpdateCollider derives
 * a count from the line's length and the cable's width, grows or shrinks the existing row to that
 * count, then repositions each sphere. It relies on Setup having found the DrawCable, and its
 * early returns leave the current row untouched.
 */
#include "scenarios/electrical/wiring/CableCollider.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/renderers/LineRenderer.h"
#include "training/common/Cable.h"

namespace Orvane::Demo {

void CableCollider::Describe(Type<CableCollider>& type) {
    type.Field("minCollDistance", &CableCollider::minCollDistance);
    type.Field("maxCollCount", &CableCollider::maxCollCount);
    type.Operation("UpdateCollider", &CableCollider::UpdateCollider);
    type.Operation("RemoveColliders", &CableCollider::RemoveColliders);
}

void CableCollider::Setup() {
    // The exchange sets the flag and returns its old value, so repeated calls do nothing.
    if (std::exchange(isSetup, true)) return;
    drawCable = GetComponent<Orvane::Common::DrawCable>();
}

void CableCollider::UpdateCollider() {
    if (!drawCable || !drawCable->Line()) return;
    const std::vector<Vec3> points = drawCable->Line()->points;
    const int P = static_cast<int>(points.size());
    if (P < 2) return;
    float L = 0;
    for (int i = 1; i < P; ++i) L += Distance(points[i - 1], points[i]);
    const float w = drawCable->CableWidth();
    if (w <= 0) return;
    // Spheres are as wide as the cable, so with both settings 0 a line of 1.1 and width 0.25 gets
    // ceil(4.4) = 5. A distance of 0.25 lowers that to ceil(2.2) = 3.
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
    // Limited while still a double, because converting an out-of-range value to int is undefined.
    const int n = static_cast<int>(std::max(0.0, std::min(count, 100000.0)));

    // Colliders destroyed elsewhere are dropped first, so they are neither counted nor
    // dereferenced below.
    std::erase_if(lineColliders, [](const Ref<SphereCollider>& c) { return !c; });
    while (static_cast<int>(lineColliders.size()) < n) lineColliders.push_back(Owner().AddComponent<SphereCollider>());
    while (static_cast<int>(lineColliders.size()) > n) {
        lineColliders.back()->Remove();
        lineColliders.pop_back();
    }
    // Every collider of the row is placed, a single one on the first point.
    for (int i = 0; i < n; ++i) {
        // Spreads the row over point indices, ends included: 5 colliders on 11 points take 0, 2,
        // 5, 7 and 10. A single collider is split off because n - 1 would be zero.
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
