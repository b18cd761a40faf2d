/*
 * Computes and draws cables between two scene objects. For a short cable, Cable asks
 * CurveCalculation for fresh points, which go to DrawCable and from there to a line renderer.
 * LongCable instead strings several curves together, splits or removes segments at its two ends as
 * the anchors move, and joins all their points into one line. Its list runs from `anchor1` at the
 * front to `anchor0` at the back, and each curve in it runs the same way, which the growing,
 * shrinking and drawing code relies on.
 */
#include "training/common/Cable.h"

#include "engine/scene/content/ContentFault.h"

namespace Orvane::Common {

void CurveCalculation::Describe(Type<CurveCalculation>& type) {
    type.Field("anchor0", &CurveCalculation::anchor0);
    type.Field("anchor1", &CurveCalculation::anchor1);
    type.Field("maxSegments", &CurveCalculation::maxSegments);
    type.Field("minSegments", &CurveCalculation::minSegments);
    type.Field("maxSegmentsLength", &CurveCalculation::maxSegmentsLength);
    type.Field("segmentsCurve", &CurveCalculation::segmentsCurve);
    type.Field("baseBendiness", &CurveCalculation::baseBendiness);
    type.Field("maxBendiness", &CurveCalculation::maxBendiness);
    type.Field("movementThreshold", &CurveCalculation::movementThreshold);
    type.Field("updateSelf", &CurveCalculation::updateSelf);
    type.Operation("UpdateCurve", &CurveCalculation::UpdateCurve);
}

void CurveCalculation::Validate() {
    // Both empty is a cable whose ends are given by code.
    if (bool(anchor0) != bool(anchor1)) ContentFault("{} is a cable without an end", Label());
}

void CurveCalculation::Setup() {
    if (isSetup) return;
    isSetup = true;
    // A curve of n segments has n + 1 points, so 50 segments need 51. The lower bound keeps one
    // point even for a negative setting.
    positions = std::make_shared<const std::vector<Vec3>>(std::max(maxSegments, 0) + 1);
    // The drawer is looked up here alone. If `updateSelf` is off at this moment, switching it on
    // later hands points to nobody.
    if (updateSelf) drawCable = GetComponent<DrawCable>();
}

// Does not recompute. The next UpdateCurve compares the new objects' positions with the last ones
// used.
void CurveCalculation::SetAnchors(Ref<SceneObject> from, Ref<SceneObject> to) {
    anchor0 = std::move(from);
    anchor1 = std::move(to);
}

// The four weights add up to 1: t = 0 gives the first point, t = 1 the last, and t = 0.5 weighs
// them 1/8, 3/8, 3/8, 1/8.
Vec3 CurveCalculation::Bezier(const std::array<Vec3, 4>& p, float t) {
    const float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

// Adds up straight chords, so the result is at most the true arc length and nears it with more
// segments.
float CurveCalculation::CalculateCurveLength(const std::array<Vec3, 4>& anchors, int segments) {
    float length = 0;
    Vec3 previous = anchors[0];
    for (int i = 1; i <= segments; ++i) {
        const Vec3 next = Bezier(anchors, static_cast<float>(i) / static_cast<float>(segments));
        length += Distance(previous, next);
        previous = next;
    }
    return length;
}

void CurveCalculation::UpdateCurve() {
    if (!anchor0 || !anchor1) return;
    Setup();
    const Vec3 p0 = anchor0->Position(), p3 = anchor1->Position();
    // The remembered positions change only when the curve is recomputed, so slow drift adds up
    // until it passes the threshold.
    if (Distance(p0, lastAnchor0Pos) < movementThreshold && Distance(p3, lastAnchor1Pos) < movementThreshold) return;
    lastAnchor0Pos = p0;
    lastAnchor1Pos = p3;

    const float distance = Distance(p0, p3);
    float d = distance / maxSegmentsLength;
    if (segmentsCurve) d = segmentsCurve->Evaluate(d);
    // Zero distance with a zero `maxSegmentsLength` gives 0 / 0; without this check, the NaN would
    // reach the conversion to int.
    const float f = std::isnan(d) ? 0 : Clamp01(d);
    // With the defaults and no `segmentsCurve`, 0.5 m gives f = 0.5 and 5 + int(45 * 0.5) = 27
    // segments, so 28 points.
    segments = minSegments + static_cast<int>(static_cast<float>(maxSegments - minSegments) * f);
    // By default 0.5 m bends by 0.15 m, and the cap of 1 m is reached at about 3.3 m.
    bendiness = std::min(baseBendiness * distance, maxBendiness);
    anchors = {p0, p0 + anchor0->Up() * bendiness, p3 + anchor1->Up() * bendiness, p3};

    // Fills a new list because a DrawCable may still share the old one. With zero segments the
    // loop runs once and yields the start point.
    auto points = std::make_shared<std::vector<Vec3>>(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        (*points)[i] = Bezier(anchors, segments ? static_cast<float>(i) / static_cast<float>(segments) : 0.f);
    }
    positions = std::move(points);
    if (updateSelf && drawCable) drawCable->SetPositions(positions);
}

void DrawCable::Describe(Type<DrawCable>& type) {
    type.Field("cableWidth", &DrawCable::cableWidth);
    type.Field("cableMaterial", &DrawCable::cableMaterial);
}

// Width and material are applied on the first call only; later changes to the fields do not reach
// the line.
void DrawCable::Setup() {
    if (isSetup) return;
    line = Owner().GetOrAddComponent<LineRenderer>();
    line->SetWidths(cableWidth, cableWidth);
    if (cableMaterial) line->SetSharedMaterial(cableMaterial);
    line->SetEnabled(true);
    isSetup = true;
}

void DrawCable::UpdateCable() {
    Setup();
    // Compares values, not pointers, so a new list with the same points leaves the line untouched.
    // `positions` is null until the first SetPositions.
    if (!positions || (line->points.size() == positions->size() && std::ranges::equal(line->points, *positions))) {
        return;
    }
    line->points = *positions;
}

void Cable::Describe(Type<Cable>& type) {
    type.Field("drawCable", &Cable::drawCable);
    type.Field("curve", &Cable::curve);
    type.Field("updateSelf", &Cable::updateSelf);
    type.Operation("Setup", &Cable::Setup);
    type.Operation("UpdateCable", &Cable::UpdateCable);
    // Setup and UpdateCable use `curve` unchecked, so there must be one.
    type.Requires<CurveCalculation>();
}

void Cable::OnCreate() {
    FindIfUnset(curve, LookIn::Object);
    if (updateSelf) FindIfUnset(drawCable, LookIn::Object);
}

void Cable::Setup() {
    if (updateSelf && drawCable) drawCable->Setup();
    curve->Setup();
}

void Cable::UpdateCable() {
    if (!Owner().ActiveSelf()) return;
    // The curve goes first: with its own `updateSelf` on, it hands new points to the drawer, which
    // then shows them in the same frame.
    curve->UpdateCurve();
    if (updateSelf && drawCable) drawCable->UpdateCable();
}

void Cable::OnBeforeRender() {
    if (updateSelf) UpdateCable();
}

// Measures the curve as last updated. OnFrame asks before it updates the curves, so growth reacts
// to the previous shape, and a segment whose curve has not been computed yet measures 0.
float LongCable::LongCableSegment::length() {
    if (!curve) return 0;
    if (lastUpdateFrame != Time::Frame()) {
        lastUpdateFrame = Time::Frame();
        lengthCache = CurveCalculation::CalculateCurveLength(curve->Anchors(), curve->Segments());
    }
    return lengthCache;
}

void LongCable::Describe(Type<LongCable>& type) {
    type.Field("anchor0", &LongCable::anchor0);
    type.Field("anchor1", &LongCable::anchor1);
    type.Field("segmentPrefab", &LongCable::segmentPrefab).Required();
    type.Field("segmentLength", &LongCable::segmentLength);
    type.Field("deletionLength", &LongCable::deletionLength);
    type.Field("movementThreshold", &LongCable::movementThreshold);
    type.Field("lerpFactor", &LongCable::lerpFactor);
    type.Field("rotationLerpFactor", &LongCable::rotationLerpFactor);
    type.Field("resetThreshold", &LongCable::resetThreshold);
    type.Field("cableWidth", &LongCable::cableWidth);
    type.Field("cableMaterial", &LongCable::cableMaterial);
    type.Operation("Setup", &LongCable::Setup);
}

void LongCable::Validate() {
    // Unlike CurveCalculation, this also reports a cable with both ends empty.
    if (!anchor0 || !anchor1) ContentFault("{} is a cable without an end", Label());
}

void LongCable::OnStart() {
    if (anchor0 && anchor1) Setup();
}

Ref<SceneObject> LongCable::Marker(const std::string& label, const Pose& pose, bool turned) {
    const Ref<SceneObject> marker = SceneObject::Create(label, &Owner());
    // Half a turn about forward reverses the up direction. Where two segments meet, one end marker
    // is turned and the other is not, so their handles point opposite ways and the cable passes
    // through without a kink.
    marker->SetWorldPose({pose.position, turned ? pose.rotation * Quat::AngleAxis(180, Vec3::forward) : pose.rotation});
    return marker;
}

LongCable::LongCableSegment LongCable::NewSegment(Ref<SceneObject> from, Ref<SceneObject> to) {
    const Ref<SceneObject> object = Instantiate(segmentPrefab, {.parent = &Owner()});
    const Ref<CurveCalculation> curve = object->GetComponent<CurveCalculation>();
    // The chain is drawn as one line by LongCable, so the segment's curve must not feed a drawer
    // of its own. The prefab must carry a curve, since it is used unchecked.
    curve->SetUpdateSelf(false);
    curve->SetAnchors(std::move(from), std::move(to));
    return {object, curve};
}

// The line is prepared once, but every call rebuilds the chain. Both anchors must be set, as
// BuildChain reads them unchecked.
void LongCable::Setup() {
    if (!isSetup) {
        positions.clear();
        line = Owner().GetOrAddComponent<LineRenderer>();
        line->SetWidths(cableWidth, cableWidth);
        if (cableMaterial) line->SetSharedMaterial(cableMaterial);
        line->SetEnabled(true);
        isSetup = true;
    }
    BuildChain();
}

// Leaves three segments: `anchor1` to Joint 1, End 1 to End 0, and Joint 0 to `anchor0`. The
// joints start at the anchors, so the middle segment spans the whole distance and the outer two
// have no length yet.
void LongCable::BuildChain() {
    for (const LongCableSegment& segment : longCableSegments) {
        if (segment.cable) segment.cable->Destroy();
    }
    longCableSegments.clear();
    if (anchor0con) anchor0con->Destroy();
    if (anchor1con) anchor1con->Destroy();

    const Ref<SceneObject> clone0 = Marker("End 0", anchor0->WorldPose(), false);
    const Ref<SceneObject> clone1 = Marker("End 1", anchor1->WorldPose(), false);
    longCableSegments.push_back(NewSegment(clone1, clone0));

    anchor0con = Marker("Joint 0", anchor0->WorldPose(), true);
    longCableSegments.push_back(NewSegment(anchor0con, anchor0));
    // The joint has to exist before its segment and is then placed under it. The end marker goes
    // under the joint, so moving the joint also moves the neighbouring segment's end and the chain
    // stays closed.
    anchor0con->SetParent(longCableSegments.back().cable);
    clone0->SetParent(anchor0con);

    anchor1con = Marker("Joint 1", anchor1->WorldPose(), true);
    longCableSegments.insert(longCableSegments.begin(), NewSegment(anchor1, anchor1con));
    anchor1con->SetParent(longCableSegments.front().cable);
    clone1->SetParent(anchor1con);

    activeSegment1 = 0;
    // Set after the insertion at the front, which shifts every place by one.
    activeSegment0 = longCableSegments.size() - 1;
    activeSegment0CanBeDeleted = activeSegment1CanBeDeleted = false;
    lastAnchor0Pos = anchor0->Position();
    lastAnchor1Pos = anchor1->Position();
}

void LongCable::FollowJoint(const Ref<SceneObject>& joint, const SceneObject& end, Vec3 target) {
    if (!joint || joint == &end) return;
    const Vec3 up = end.Position() - joint->Position();
    // Turns the joint's up direction towards the end it follows. When the two coincide there is no
    // direction to normalise, so world up stands in.
    const Quat towards = Quat::Look(Vec3::right, up.Length() > 1e-6f ? up.Normalized() : Vec3::up);
    joint->SetRotation(Slerp(end.Rotation(), towards, Time::Delta() * rotationLerpFactor));
    // Covers a share of the remaining way: at 60 frames a second and factor 10, about a sixth. The
    // clamp stops a long frame from overshooting.
    joint->SetPosition(Lerp(joint->Position(), target, Clamp01(Time::Delta() * lerpFactor)));
}

void LongCable::OnFrame() {
    // A chain whose building failed, as when its bundle went first, has nothing to grow or shrink.
    const std::size_t whole = longCableSegments.size();
    if (!isSetup || !anchor0 || !anchor1 || whole < 3 || activeSegment0 >= whole || activeSegment1 >= whole) return;
    const Vec3 p0 = anchor0->Position(), p1 = anchor1->Position();
    const std::size_t count = longCableSegments.size();
    if (count >= 2) {
        const auto& curve0 = longCableSegments[count - 2].curve;
        // The joint heads for the point halfway between its anchor and the neighbouring segment's
        // end, so it trails the anchor.
        if (curve0 && curve0->Anchor1()) FollowJoint(anchor0con, *anchor0, (p0 + curve0->Anchor1()->Position()) / 2);
        const auto& curve1 = longCableSegments[1].curve;
        if (curve1 && curve1->Anchor0()) FollowJoint(anchor1con, *anchor1, (p1 + curve1->Anchor0()->Position()) / 2);
    }
    // A rebuilt chain has three segments; without the count check, ends held close together would
    // rebuild it every frame.
    if (Distance(p0, p1) < resetThreshold && longCableSegments.size() > 3) {
        BuildChain();
    } else {
        // Movement is measured since the previous frame, as the last positions are stored on every
        // pass. An end at rest neither grows nor shrinks.
        if (Distance(p0, lastAnchor0Pos) > movementThreshold) GrowOrShrink0();
        if (Distance(p1, lastAnchor1Pos) > movementThreshold) GrowOrShrink1();
    }
    lastAnchor0Pos = p0;
    lastAnchor1Pos = p1;
    UpdateCable();
}

void LongCable::GrowOrShrink0() {
    const float length = longCableSegments[activeSegment0].length();
    // A new end segment starts with almost no length. It must first exceed `deletionLength` before
    // it may be removed, or it would vanish as soon as it was made.
    if (length > deletionLength) activeSegment0CanBeDeleted = true;
    // By default an end of 1.1 m is split and one that has shrunk to 0.1 m is removed; between 0.2
    // m and 1 m nothing changes. The limit of 50 stops growth.
    if (length > segmentLength && static_cast<int>(longCableSegments.size()) < 50) {
        const Ref<SceneObject> end = Marker("End 0", anchor0->WorldPose(), false);
        // This reference must not be used after the push_back below, which may move the vector's
        // elements.
        LongCableSegment& old = longCableSegments[activeSegment0];
        old.curve->SetAnchors(old.curve->Anchor0(), end);
        anchor0con = Marker("Joint 0", anchor0->WorldPose(), true);
        longCableSegments.push_back(NewSegment(anchor0con, anchor0));
        anchor0con->SetParent(longCableSegments.back().cable);
        end->SetParent(anchor0con);
        activeSegment0 = longCableSegments.size() - 1;
        activeSegment0CanBeDeleted = false;
    } else if (length < deletionLength && activeSegment0CanBeDeleted) {
        // Removing the outer segment leaves at least four. A shorter chain is rebuilt as the basic
        // three.
        if (longCableSegments.size() >= 5) {
            longCableSegments.back().cable->Destroy();
            longCableSegments.pop_back();
            activeSegment0 = longCableSegments.size() - 1;
            LongCableSegment& last = longCableSegments.back();
            // The old joint belonged to the removed segment, so the start of the new last curve
            // takes its place, and that curve is tied to the real anchor instead of a marker.
            anchor0con = last.curve->Anchor0();
            last.curve->SetAnchors(anchor0con, anchor0);
            activeSegment0CanBeDeleted = false;
        } else {
            BuildChain();
        }
    }
}

// Mirrors GrowOrShrink0 at the front of the list. Inserting or erasing there shifts the other
// places, so `activeSegment0` is recomputed while `activeSegment1` stays 0.
void LongCable::GrowOrShrink1() {
    const float length = longCableSegments[activeSegment1].length();
    if (length > deletionLength) activeSegment1CanBeDeleted = true;
    if (length > segmentLength && static_cast<int>(longCableSegments.size()) < 50) {
        const Ref<SceneObject> start = Marker("End 1", anchor1->WorldPose(), false);
        LongCableSegment& old = longCableSegments[activeSegment1];
        old.curve->SetAnchors(start, old.curve->Anchor1());
        anchor1con = Marker("Joint 1", anchor1->WorldPose(), true);
        longCableSegments.insert(longCableSegments.begin(), NewSegment(anchor1, anchor1con));
        anchor1con->SetParent(longCableSegments.front().cable);
        start->SetParent(anchor1con);
        activeSegment1 = 0;
        activeSegment0 = longCableSegments.size() - 1;
        activeSegment1CanBeDeleted = false;
    } else if (length < deletionLength && activeSegment1CanBeDeleted) {
        if (longCableSegments.size() >= 5) {
            longCableSegments.front().cable->Destroy();
            longCableSegments.erase(longCableSegments.begin());
            activeSegment0 = longCableSegments.size() - 1;
            LongCableSegment& first = longCableSegments.front();
            anchor1con = first.curve->Anchor1();
            first.curve->SetAnchors(anchor1, anchor1con);
            activeSegment1CanBeDeleted = false;
        } else {
            BuildChain();
        }
    }
}

void LongCable::UpdateCable() {
    if (!isSetup) Setup();
    positions.clear();
    for (const LongCableSegment& segment : longCableSegments) {
        if (!segment.curve) continue;
        segment.curve->UpdateCurve();
        const auto& points = *segment.curve->Positions();
        // Neighbours both contribute the point where they meet: three segments of 5 steps give 18
        // points, not 16.
        positions.insert(positions.end(), points.begin(), points.end());
    }
    line->points = positions;
}

// Replaces the drawn points until the next UpdateCable rebuilds them from the chain.
void LongCable::SetPositions(std::vector<Vec3> points) {
    positions = std::move(points);
    if (line) line->points = positions;
}

}  // namespace Orvane::Common
