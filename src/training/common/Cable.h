#pragma once

#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/content/Template.h"
#include "training/Prelude.h"

namespace Orvane::Common {

class DrawCable;

/// The points of a cubic curve between two anchors. The inner control points stand out from each anchor along its up
/// direction, so the cable leaves each end that way and sags in between; the farther apart, the more segments.
class CurveCalculation : public Component {
public:
    static void Describe(Type<CurveCalculation>& type);

    /// Once; also when created.
    void Setup();
    void SetAnchors(Ref<SceneObject> anchor0, Ref<SceneObject> anchor1);
    /// Recomputes the points, if an anchor moved at least `movementThreshold`; the new points are a new array.
    void UpdateCurve();
    /// The length of the polyline through `segments` equal steps of the curve; 0 for `segments` <= 0.
    static float CalculateCurveLength(const std::array<Vec3, 4>& anchors, int segments);
    static Vec3 Bezier(const std::array<Vec3, 4>& anchors, float t);

    const Ref<SceneObject>& Anchor0() const { return anchor0; }
    const Ref<SceneObject>& Anchor1() const { return anchor1; }
    const Shared<const std::vector<Vec3>>& Positions() const { return positions; }
    const std::array<Vec3, 4>& Anchors() const { return anchors; }
    bool UpdateSelf() const { return updateSelf; }
    void SetUpdateSelf(bool value) { updateSelf = value; }
    int Segments() const { return segments; }
    float Bendiness() const { return bendiness; }

    Ref<SceneObject> anchor0, anchor1;
    int maxSegments = 50, minSegments = 5;
    float maxSegmentsLength = 1;         ///< Metres of anchor distance at which `maxSegments` is reached.
    std::optional<Curve> segmentsCurve;  ///< Normalised distance to the fraction of segments.
    float baseBendiness = 0.3f;          ///< Control-point offset per metre of anchor distance.
    float maxBendiness = 1;              ///< Metres.
    float movementThreshold = 0.0001f;   ///< Metres.
    bool updateSelf = true;              ///< Hands each new point list to the `DrawCable` beside it.

private:
    void Validate() override;
    void OnCreate() override { Setup(); }

    Shared<const std::vector<Vec3>> positions = std::make_shared<const std::vector<Vec3>>();
    std::array<Vec3, 4> anchors{};
    Ref<DrawCable> drawCable;
    Vec3 lastAnchor0Pos, lastAnchor1Pos;
    float bendiness = 0;  ///< Metres that the ends' handles reach out.
    int segments = 0;
    bool isSetup = false;
};

/// Draws a list of points with a line renderer that it adds to its object.
class DrawCable : public Component {
public:
    static void Describe(Type<DrawCable>& type);

    /// Once; also at start.
    void Setup();
    /// Drawn at the next `UpdateCable`.
    void SetPositions(Shared<const std::vector<Vec3>> points) { positions = std::move(points); }
    void UpdateCable();

    float CableWidth() const { return cableWidth; }
    const Ref<LineRenderer>& Line() const { return line; }

    float cableWidth = 0.05f;  ///< Metres.
    Shared<Material> cableMaterial;

private:
    void OnStart() override { Setup(); }

    Ref<LineRenderer> line;
    Shared<const std::vector<Vec3>> positions;
    bool isSetup = false;
};

/// Ties the curve and the drawer of its object: with `updateSelf` it re-curves and redraws itself before each rendered
/// frame; otherwise its owner calls `Setup` and `UpdateCable`.
class Cable : public Component {
public:
    static void Describe(Type<Cable>& type);

    void Setup();
    /// Only while its object is itself active.
    void UpdateCable();

    Ref<DrawCable> drawCable;
    Ref<CurveCalculation> curve;
    bool updateSelf = true;

private:
    void OnCreate() override;
    void OnBeforeRender() override;
};

/// A long cable made of a chain of curve segments that grows at an end pulled away and shrinks as the ends come
/// together, drawn as one line. The chain runs from the `anchor1` end to the `anchor0` end.
class LongCable : public Component {
public:
    struct LongCableSegment {
        Ref<SceneObject> cable;
        Ref<CurveCalculation> curve;
        std::uint64_t lastUpdateFrame = ~0ull;
        float lengthCache = 0;  ///< Metres.

        /// Of the curve, computed at most once a frame.
        float length();
    };

    static void Describe(Type<LongCable>& type);

    void Setup();
    void UpdateCable();
    void SetPositions(std::vector<Vec3> points);

    float CableWidth() const { return cableWidth; }
    const Ref<LineRenderer>& Line() const { return line; }
    const std::vector<LongCableSegment>& Segments() const { return longCableSegments; }

    Ref<SceneObject> anchor0, anchor1;
    Shared<Template> segmentPrefab;                  ///< Carries a `CurveCalculation`.
    float segmentLength = 1;                         ///< Metres; a longer end segment is split.
    float deletionLength = 0.2f;                     ///< Metres; a shorter end segment is merged away.
    float movementThreshold = 0.0001f;               ///< Metres.
    float lerpFactor = 10, rotationLerpFactor = 10;  ///< Per second.
    float resetThreshold = 0.3f;                     ///< Metres between the ends that reset a chain of more than three.
    float cableWidth = 0.05f;                        ///< Metres.
    Shared<Material> cableMaterial;

private:
    void Validate() override;
    void OnStart() override;
    void OnFrame() override;

    void BuildChain();
    LongCableSegment NewSegment(Ref<SceneObject> from, Ref<SceneObject> to);
    Ref<SceneObject> Marker(const std::string& name, const Pose& pose, bool turned);
    void FollowJoint(const Ref<SceneObject>& joint, const SceneObject& end, Vec3 target);
    void GrowOrShrink0();
    void GrowOrShrink1();

    Ref<SceneObject> anchor0con, anchor1con;
    std::vector<LongCableSegment> longCableSegments;
    std::vector<Vec3> positions;
    std::size_t activeSegment0 = 0, activeSegment1 = 0;  ///< Places in the chain.
    bool activeSegment0CanBeDeleted = false, activeSegment1CanBeDeleted = false;
    Vec3 lastAnchor0Pos, lastAnchor1Pos;
    Ref<LineRenderer> line;
    bool isSetup = false;
};

}  // namespace Orvane::Common
