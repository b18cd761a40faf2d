#pragma once

#include <unordered_map>

#include "presence/network/Prelude.h"

namespace engine {
class Renderer;
}

// Eyes that look at whoever is near. All gazers of a scene share one `GazeInfo`, which answers their requests for
// sorted targets in batches, on a worker thread.
namespace XR {

class GazeInfo;
class Gazer;

/// Something that gazers look at, such as a head.
class GazeTarget : public Component {
public:
    static void Describe(Type<GazeTarget>& type);

    /// The one it registered with; found when it starts unless set.
    Ref<GazeInfo> gazeInfo;

private:
    void OnStart() override;
    void OnDestroy() override;
};

/// The gaze targets of a scene, and the sorting of them for its gazers.
class GazeInfo : public Component {
public:
    /// A plain record of a target, as the worker sees it.
    struct GazeTargetInfo {
        int index = 0;  ///< The target's number in the batch.
        Vec3 position;  ///< Metres, in the world.
    };
    /// A plain record of a gazer, as the worker sees it.
    struct GazerInfo {
        Vec3 gazerPosition, gazerForward;
        float maxAngle = 0;        ///< Degrees.
        float maxDistanceSqr = 0;  ///< Square metres.
        std::vector<int> ignoredTargets;
        int index = 0;  ///< The gazer's number in the batch.
    };
    using Candidates = std::unordered_map<int, std::vector<GazeTargetInfo>>;

    static void Describe(Type<GazeInfo>& type);

    /// The one under the network runner of `component`'s network object, or else any in the scene.
    static Ref<GazeInfo> FindFor(const Component& component);

    void RegisterGazeTarget(GazeTarget& gazeTarget) { gazeTargets.emplace_back(gazeTarget); }
    void UnregisterGazeTarget(GazeTarget& gazeTarget) { std::erase(gazeTargets, Ref<GazeTarget>(gazeTarget)); }
    /// The valid targets of that gazer, nearest first. Requests that come while a batch runs, or within
    /// `delayBetweenBatchSort` of its end, are answered together by the next batch. Empty if the gazer is destroyed
    /// before its answer comes.
    Task<std::vector<Ref<GazeTarget>>> RequestSort(Ref<Gazer> gazer);

    /// What the worker computes: for each gazer, the targets in its cone, nearest first.
    static Candidates SortCandidates(const std::vector<GazeTargetInfo>& targets, const std::vector<GazerInfo>& gazers);

    std::vector<Ref<GazeTarget>> gazeTargets;  ///< In the order of registration.
    float delayBetweenBatchSort = 0.6f;        ///< Seconds from the end of one batch to the start of the next.
    bool debugSort = false;
    double lastSortEnd = -1;  ///< Game time; -1 before the first batch.
    bool sorting = false;
    std::vector<Ref<Gazer>> gazerRequestingSort;
    std::unordered_map<Ref<Gazer>, std::vector<Ref<GazeTarget>>> results;

private:
    Task<> SortGazers();
    void DebugError(std::string_view text) const;
};

/// Turns a set of eye transforms towards the most fitting gaze target in front of it, now and then towards a second
/// one, and drifts to random directions when nothing is in view.
class Gazer : public Component {
public:
    /// The cone in which targets are valid.
    struct GazePriority {
        static void Describe(Type<GazePriority>& type);

        float maxAngle = 24;       ///< Degrees.
        float maxDistance = 4.5f;  ///< Metres.
        float maxDistanceSqr = 0;  ///< Computed when the gazer wakes.
    };

    static void Describe(Type<Gazer>& type);

    bool IsValidTarget(const GazeTarget& target) const;
    Task<> UpdateGazer();
    Task<> SortTargets();
    void SelectTarget();
    virtual void FollowTarget(const GazeTarget& target);
    virtual void LookInDirection(Vec3 gazeDirection);
    /// The viewer is near enough, in front and faced; true without a viewer.
    bool VisibleMainCAmeraPosition() const;

    Ref<GazeInfo> gazeInfo;
    Ref<SceneObject> gazerReferencePosition;  ///< By default its own object.
    /// Gaze target that should not be followed by this gazer (child GazeTarget are automatically added)
    std::vector<Ref<GazeTarget>> ignoredGazeTargets;
    std::vector<Ref<SceneObject>> gazingTransforms;  ///< The eyes.
    std::vector<Vec3> gazingTransformOffsets;        ///< Per eye, Euler degrees; missing ones are zero.
    bool ignoreChildTarget = true;
    float gazingRotationSpeed = 20;  ///< The share of the way to the target turned per second.
    GazePriority mainGazePriority;
    bool allowSwitchingToSecondaryTargets = true;
    float maxTimeOnMainTarget = 10, maxTimeOnSecondaryTarget = 2;  ///< Upper bounds, in seconds.
    float minTargetDistance = 0.02f;                               ///< Closer targets are looked at straight ahead.
    float maxRandomShareOfMaxAngle = 0.33f;                        ///< 0 to 1, of the largest angle.
    float minTimeBeforeNextRandomGaze = 3, maxTimeBeforeNextRandomGaze = 5;  ///< Seconds.
    Ref<GazeTarget> currentTarget;
    std::vector<Ref<GazeTarget>> validTargets;  ///< Nearest first.
    float delayBetweentargetSort = 0.6f;        ///< Seconds.
    Ref<Renderer> eyeRendererVisibility;        ///< When it is not visible, the gazer does nothing.
    bool disableAtMainCameraDistance = true;
    float mainCameraMaxDistance = 4;  ///< Metres.
    bool disableAtMainCameraAngle = true;
    float mainCameraMaxAngle = 90;  ///< Degrees.
    bool disableAtMainCameraBack = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    SceneObject& Reference() const { return gazerReferencePosition ? *gazerReferencePosition : Owner(); }
    void LookAround();

    double lastTargetsSort = 0, lastUpdateGazer = 0, lastForwardOffsetChange = -1;  ///< Seconds of game time.
    float timeSpentOnTarget = 0;                                                    ///< Seconds.
    Ref<GazeTarget> previouslySelectedTarget;
    bool targettingSecondaryTarget = false, isSortingTarget = false;
    float maxRandomizedTimeOnMainTarget = 10, maxRandomizedTimeOnSecondaryTarget = 2;    ///< Seconds.
    float delayBetweenUpdateWhenNoTarget = 0.1f, delayBetweenUpdateWithTarget = 0.015f;  ///< Seconds.
    float nextForwardOffsertChangeDelay = 5;                                             ///< Seconds.
    Vec3 neutralGazeDirectionOffset;
    float minTargetDistanceSqr = 0, mainCameraMaxDistanceSqr = 0;  ///< Square metres.
};

}  // namespace XR
