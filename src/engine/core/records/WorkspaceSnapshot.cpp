/*
 * Compares workspace records for sameness as a user sees it, and turns a whole workspace into JSON
 * and back. Equality runs from the object record down through its optional drawing and note to the
 * single drawn points, each level asking the `Equals` of the one below. Conversion is left to
 * `JsonRecord`, with a check before reading and a step after it that completes the records.
 */
#include "engine/core/records/WorkspaceSnapshot.h"

#include <algorithm>

namespace {

using engine::Color, engine::Quat, engine::Vec3;

// Compares the sum of squares with the squared tolerance, which saves the square root: two points
// are close when their distance is below 1e-5. A gap of 2e-5 on one axis gives 4e-10 against 1e-10
// and fails.
template <class... Differences>
bool AreClose(Differences... differences) {
    return ((differences * differences) + ...) < 1e-5f * 1e-5f;
}

bool AreClose(Vec3 a, Vec3 b) {
    return AreClose(a.x - b.x, a.y - b.y, a.z - b.z);
}

bool AreClose(Color a, Color b) {
    return AreClose(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
}

template <class Part>
bool SameParts(const std::optional<Part>& a, const std::optional<Part>& b) {
    // Two absent parts are equal, but an absent part differs from a present one, even if that one
    // holds only defaults.
    return a && b ? a->Equals(*b) : !a && !b;
}

}  // namespace

namespace Orvane {

bool DrawPoint::Equals(const DrawPoint& other) const {
    return isNewLineOrigin == other.isNewLineOrigin && AreClose(localPosition, other.localPosition) &&
           drawPressure == other.drawPressure;
}

bool DrawProperties::Equals(const DrawProperties& other) const {
    // The member pointer is the predicate, called as a.Equals(b). Points are compared in order,
    // and lists of different length are unequal.
    return CurrentColor == other.CurrentColor && PointCount == other.PointCount &&
           std::ranges::equal(DrawPoints, other.DrawPoints, &DrawPoint::Equals);
}

bool StickyNoteProperties::Equals(const StickyNoteProperties& other) const {
    return text == other.text && color == other.color && size == other.size;
}

bool WorkspaceObjectProperties::Equals(const WorkspaceObjectProperties& other) const {
    return name == other.name && id == other.id && identifier == other.identifier && type == other.type &&
           CompareVector3(position, other.position, 1e-4f) && CompareQuaternion(rotation, other.rotation, 1e-4f) &&
           CompareVector3(scale, other.scale, 1e-3f) && isInteractable == other.isInteractable &&
           AreClose(color, other.color) && SameParts(drawProperties, other.drawProperties) &&
           SameParts(noteProperties, other.noteProperties);
}

bool WorkspaceObjectProperties::CompareVector3(Vec3 a, Vec3 b, float precision) {
    // Each axis is judged alone and the limit itself is excluded. A NaN in either vector makes the
    // result false.
    return std::abs(a.x - b.x) < precision && std::abs(a.y - b.y) < precision && std::abs(a.z - b.z) < precision;
}

bool WorkspaceObjectProperties::CompareQuaternion(Quat a, Quat b, float precision) {
    return CompareVector3({a.x, a.y, a.z}, {b.x, b.y, b.z}, precision) && std::abs(a.w - b.w) < precision;
}

WorkspaceContainer WorkspaceContainer::FromJson(const engine::Json& json) {
    // Has to come before the read: absent members keep their defaults there, so an object without
    // the list would come out as an empty workspace.
    if (!json["data"].IsArray()) json.Fail("expected a list named \"data\"");
    auto container = engine::JsonRecord::Read<WorkspaceContainer>(json);
    for (WorkspaceObjectProperties& record : container.data) {
        // A part made here keeps `isInitialized` false, which tells it from one filled from a live
        // object.
        if (!record.drawProperties) record.drawProperties.emplace();
        if (!record.noteProperties) record.noteProperties.emplace();
    }
    return container;
}

engine::Json WorkspaceContainer::ToJson() const {
    return engine::JsonRecord::Write(*this);
}

}  // namespace Orvane
