/*
 * Decides what eyes look at and turns them there. Targets register with a shared GazeInfo, and
 * gazers ask it for sorted lists, which it works out in batches. A batch copies positions and
 * limits into plain numbered records on the main thread, filters and sorts them on a worker, and
 * then maps the numbers back to live references. Each gazer picks a main or secondary target from
 * its list and eases its eye transforms towards it, or lets them drift when it has none.
 * References may go empty during any wait, so they are tested again afterwards.
 */
#include "presence/network/gaze/Gaze.h"

#include <algorithm>

#include "engine/core/math/Random.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Search.h"
#include "presence/network/gaze/ThreadedTask.h"

namespace XR {
namespace {

// Each component is widened before it is multiplied; otherwise the products would already be
// rounded to float before the sum.
double Dot64(Vec3 a, Vec3 b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

/// Degrees between two directions; 0 when either is too short to have one. `squaredLengths` is the product of their
/// squared lengths. In double precision, so that a target placed on the edge of a cone counts as inside it.
float AngleBetween(Vec3 a, Vec3 b, double squaredLengths) {
    const double lengths = std::sqrt(squaredLengths);
    // A target exactly at the gazer's position gives a zero length, and dividing by it would yield
    // NaN.
    if (lengths < 1e-15) return 0;
    // Rounding can push the quotient slightly past 1, where acos returns NaN, hence the clamp. For
    // (0, 0, 1) and (1, 0, 1) the quotient is about 0.7071 and the result 45.
    return static_cast<float>(std::acos(std::clamp(Dot64(a, b) / lengths, -1.0, 1.0)) * 57.29578);
}

float AngleBetween(Vec3 a, Vec3 b) {
    return AngleBetween(a, b, Dot64(a, a) * Dot64(b, b));
}

}  // namespace

void GazeTarget::Describe(Type<GazeTarget>& type) {
    type.Field("gazeInfo", &GazeTarget::gazeInfo);
}

void GazeTarget::OnStart() {
    if (!gazeInfo) gazeInfo = GazeInfo::FindFor(*this);
    if (gazeInfo) gazeInfo->RegisterGazeTarget(*this);
}

void GazeTarget::OnDestroy() {
    if (gazeInfo) gazeInfo->UnregisterGazeTarget(*this);
}

void GazeInfo::Describe(Type<GazeInfo>& type) {
    type.Field("delayBetweenBatchSort", &GazeInfo::delayBetweenBatchSort).Header("Sort gazers task info").Unit("s");
    type.Field("debugSort", &GazeInfo::debugSort);
}

Ref<GazeInfo> GazeInfo::FindFor(const Component& component) {
    // The component's own runner is asked first, because with several runners in one process a
    // search of the whole scene could return an instance that belongs to another.
    if (const auto object = component.GetComponentInParent<NetworkObject>(Inactive::Include)) {
        if (const Ref<NetworkRunner> runner = object->Runner())
            if (const auto found = runner->GetComponentInChildren<GazeInfo>(Inactive::Include)) return found;
    }
    return FindFirst<GazeInfo>(Inactive::Include);
}

void GazeInfo::DebugError(std::string_view text) const {
    if (debugSort) Log::Error(this, "{}", text);
}

// Queues the gazer and loops until a batch has written an entry for it. A waiting request that
// finds no batch running and no cooldown runs the batch itself; the others poll every 0.01 s and
// pick their answers out of `results`. The presence of an entry ends the wait, so an empty list is
// an answer too.
Task<std::vector<Ref<GazeTarget>>> GazeInfo::RequestSort(Ref<Gazer> gazer) {
    gazerRequestingSort.push_back(gazer);
    while (!results.contains(gazer)) {
        if (!gazer) {
            // Nobody is left to answer; without this, batches would run for it for ever.
            std::erase(gazerRequestingSort, gazer);
            co_return {};
        }
        // The value -1 lets the first batch start at once. After a batch that ended at 10 s, with
        // a delay of 0.6 s, requests keep polling until the time has passed 10.6 s.
        const bool coolingDown = lastSortEnd != -1 && Time::Now() - lastSortEnd <= delayBetweenBatchSort;
        if (sorting || coolingDown) {
            co_await Seconds(0.01);
        } else {
            co_await SortGazers();
        }
    }
    // The entry is removed as it is read, so the gazer's next request waits for a new batch
    // instead of finding this old answer. Its place in the queue goes too, or later batches would
    // go on sorting for it.
    auto answer = std::move(results[gazer]);
    results.erase(gazer);
    if (const auto request = std::ranges::find(gazerRequestingSort, gazer); request != gazerRequestingSort.end())
        gazerRequestingSort.erase(request);
    co_return answer;
}

Task<> GazeInfo::SortGazers() {
    // Set before the first suspension, so that requests polling during the wait for the worker do
    // not start a second batch.
    sorting = true;
    const double startedAt = Time::RealNow();
    results.clear();

    std::vector<Ref<GazeTarget>> numbered;
    std::unordered_map<Ref<GazeTarget>, int> numbers;
    std::vector<GazeTargetInfo> targets;
    for (const Ref<GazeTarget>& target : gazeTargets) {
        if (!target || !target->IsActiveAndEnabled()) continue;
        // Numbers run over the active targets alone, not over `gazeTargets`. If the second of
        // three is inactive, the third gets number 1, and `numbered[1]` leads back to it.
        const int number = static_cast<int>(numbered.size());
        numbers[target] = number;
        numbered.push_back(target);
        targets.push_back({number, target->Owner().Position()});
    }

    // Must come before the loop below, which dereferences every gazer left in the queue.
    std::erase_if(gazerRequestingSort, [](const Ref<Gazer>& gazer) { return !gazer; });
    std::vector<GazerInfo> gazers;
    std::unordered_map<Ref<Gazer>, int> indices;
    for (const Ref<Gazer>& gazer : gazerRequestingSort) {
        const int k = static_cast<int>(gazers.size());
        GazerInfo& info = gazers.emplace_back();
        const SceneObject& reference = gazer->gazerReferencePosition ? *gazer->gazerReferencePosition : gazer->Owner();
        info.gazerPosition = reference.Position();
        info.gazerForward = reference.Forward();
        info.maxAngle = gazer->mainGazePriority.maxAngle;
        info.maxDistanceSqr = gazer->mainGazePriority.maxDistanceSqr;
        // An ignored target that is inactive has no number in this batch. It can be skipped, as it
        // is not among the candidates either.
        for (const Ref<GazeTarget>& ignored : gazer->ignoredGazeTargets)
            if (const auto number = numbers.find(ignored); number != numbers.end())
                info.ignoredTargets.push_back(number->second);
        info.index = k;
        indices[gazer] = k;
    }

    // The lambda holds copies of both lists, so the main thread may change targets and gazers
    // while the worker runs. The -1 means no time limit, so the empty default is not what comes
    // back.
    ThreadedTask<Candidates> task([targets, gazers] { return SortCandidates(targets, gazers); }, -1, {});
    const Candidates candidates = co_await task.WaitOutput();

    // The queue is read afresh, since it may have changed during the wait. A gazer that joined
    // after the records were made has no index; it gets no entry here, and its request stays
    // queued for the next batch.
    for (const Ref<Gazer>& gazer : gazerRequestingSort) {
        if (!gazer) {
            DebugError("Gazer destroyed before receiving answer");
            continue;
        }
        const auto k = indices.find(gazer);
        if (k == indices.end()) {
            DebugError("Gazer requesting after sort start. Waiting");
            continue;
        }
        std::vector<Ref<GazeTarget>> answer;
        if (const auto list = candidates.find(k->second); list != candidates.end()) {
            for (const GazeTargetInfo& info : list->second) {
                // A target destroyed while the worker ran leaves an empty reference. It is
                // dropped, and the others keep their order.
                if (const Ref<GazeTarget>& target = numbered[info.index]) {
                    answer.push_back(target);
                } else {
                    DebugError("Gazer list changed during sort: valid gaze target destroyed");
                }
            }
        }
        results[gazer] = std::move(answer);
    }
    sorting = false;
    lastSortEnd = Time::Now();
    if (debugSort) Log::Error(this, "EndSort => {}", Time::RealNow() - startedAt);
}

// Runs on the worker thread, so it may use nothing but its two arguments. Every gazer is checked
// against every target, which makes the cost grow with the product of the two counts.
GazeInfo::Candidates GazeInfo::SortCandidates(const std::vector<GazeTargetInfo>& targets,
                                              const std::vector<GazerInfo>& gazers) {
    Candidates candidates;
    for (const GazerInfo& gazer : gazers) {
        std::vector<std::pair<double, GazeTargetInfo>> kept;
        for (const GazeTargetInfo& target : targets) {
            if (std::ranges::find(gazer.ignoredTargets, target.index) != gazer.ignoredTargets.end()) continue;
            const Vec3 d = target.position - gazer.gazerPosition;
            const double s = Dot64(d, d);
            // The distance test comes before the angle, so far targets cost no square root or arc
            // cosine. With a range of 4.5 m the limit is 20.25: a target 4 m away has 16 and
            // stays, one 5 m away has 25 and is dropped.
            if (s > gazer.maxDistanceSqr) continue;
            const float angle = AngleBetween(gazer.gazerForward, d, Dot64(gazer.gazerForward, gazer.gazerForward) * s);
            if (angle > gazer.maxAngle) continue;
            kept.emplace_back(s, target);
        }
        // Squared distances sort in the same order as distances. The sort is not stable, so
        // targets at equal distance may come out in either order.
        std::ranges::sort(kept, {}, &std::pair<double, GazeTargetInfo>::first);
        // Indexing creates the entry even if nothing was kept, so such a gazer gets an empty list.
        auto& list = candidates[gazer.index];
        for (const auto& [distance, target] : kept) list.push_back(target);
    }
    return candidates;
}

// The squared distance is not registered, because it is derived from `maxDistance` on creation.
void Gazer::GazePriority::Describe(Type<GazePriority>& type) {
    type.Field("maxAngle", &GazePriority::maxAngle).Unit("°");
    type.Field("maxDistance", &GazePriority::maxDistance).Unit("m");
}

void Gazer::Describe(Type<Gazer>& type) {
    type.Field("gazeInfo", &Gazer::gazeInfo);
    type.Field("gazerReferencePosition", &Gazer::gazerReferencePosition).Header("Gazer description");
    type.Field("ignoredGazeTargets", &Gazer::ignoredGazeTargets)
        .Tooltip("Gaze target that should not be followed by this gazer (child GazeTarget are automatically added)");
    type.Field("gazingTransforms", &Gazer::gazingTransforms);
    type.Field("gazingTransformOffsets", &Gazer::gazingTransformOffsets);
    type.Field("ignoreChildTarget", &Gazer::ignoreChildTarget);
    type.Field("gazingRotationSpeed", &Gazer::gazingRotationSpeed).Unit("1/s");
    type.Field("mainGazePriority", &Gazer::mainGazePriority).Header("Targetting strategy");
    type.Field("allowSwitchingToSecondaryTargets", &Gazer::allowSwitchingToSecondaryTargets);
    type.Field("maxTimeOnMainTarget", &Gazer::maxTimeOnMainTarget).Unit("s");
    type.Field("maxTimeOnSecondaryTarget", &Gazer::maxTimeOnSecondaryTarget).Unit("s");
    type.Field("minTargetDistance", &Gazer::minTargetDistance).Unit("m");
    type.Field("maxRandomShareOfMaxAngle", &Gazer::maxRandomShareOfMaxAngle)
        .Header("Random gaze position when no currentTarget found");
    type.Field("minTimeBeforeNextRandomGaze", &Gazer::minTimeBeforeNextRandomGaze).Unit("s");
    type.Field("maxTimeBeforeNextRandomGaze", &Gazer::maxTimeBeforeNextRandomGaze).Unit("s");
    // What the last sort found; the inspector shows it as it changes.
    type.Field("currentTarget", &Gazer::currentTarget).Header("Target sorting results");
    type.Field("validTargets", &Gazer::validTargets);
    type.Field("delayBetweentargetSort", &Gazer::delayBetweentargetSort).Header("Performances").Unit("s");
    type.Field("eyeRendererVisibility", &Gazer::eyeRendererVisibility);
    type.Field("disableAtMainCameraDistance", &Gazer::disableAtMainCameraDistance);
    type.Field("mainCameraMaxDistance", &Gazer::mainCameraMaxDistance).Unit("m");
    type.Field("disableAtMainCameraAngle", &Gazer::disableAtMainCameraAngle);
    type.Field("mainCameraMaxAngle", &Gazer::mainCameraMaxAngle).Unit("°");
    type.Field("disableAtMainCameraBack", &Gazer::disableAtMainCameraBack);
}

void Gazer::OnCreate() {
    if (!gazerReferencePosition) gazerReferencePosition = Owner();
    // The range tests read only these squares. A distance changed after creation has no effect
    // until its square is updated as well.
    mainGazePriority.maxDistanceSqr = mainGazePriority.maxDistance * mainGazePriority.maxDistance;
    minTargetDistanceSqr = minTargetDistance * minTargetDistance;
    mainCameraMaxDistanceSqr = mainCameraMaxDistance * mainCameraMaxDistance;
}

void Gazer::OnStart() {
    // Here rather than on creation: the children of a template are complete by now.
    if (ignoreChildTarget) {
        // A target below the gazer itself would otherwise be a candidate for it and, being so
        // close, could come first in its list. Targets already listed are not added twice.
        for (const Ref<GazeTarget>& own : GetComponentsInChildren<GazeTarget>(Inactive::Include))
            if (std::ranges::find(ignoredGazeTargets, own) == ignoredGazeTargets.end())
                ignoredGazeTargets.push_back(own);
    }
    if (!gazeInfo) gazeInfo = GazeInfo::FindFor(*this);
}

void Gazer::OnFrame() {
    if (eyeRendererVisibility && !eyeRendererVisibility->IsVisible()) return;
    // By default a gazer with a target updates up to every 0.015 s, for smooth turning, and one
    // without only every 0.1 s.
    const float delay = currentTarget ? delayBetweenUpdateWithTarget : delayBetweenUpdateWhenNoTarget;
    if (Time::Now() - lastUpdateGazer < delay || !VisibleMainCAmeraPosition()) return;
    // Not awaited: a sort inside it can last over several frames, and `isSortingTarget` makes the
    // calls that come meanwhile return early.
    UpdateGazer();
}

bool Gazer::VisibleMainCAmeraPosition() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return true;
    const SceneObject& viewer = camera->Owner();
    const Vec3 position = Reference().Position();
    if (disableAtMainCameraDistance && (position - viewer.Position()).LengthSquared() > mainCameraMaxDistanceSqr)
        return false;
    // In the camera's own space z points forward, so a negative z lies behind the viewer.
    if (disableAtMainCameraBack && viewer.InverseTransformPoint(position).z < 0) return false;
    // The gazer's forward is negated so that two facing each other measure 0 degrees. A gazer that
    // looks the same way as the viewer measures 180 and fails the default limit of 90.
    return !disableAtMainCameraAngle || AngleBetween(viewer.Forward(), -Reference().Forward()) <= mainCameraMaxAngle;
}

// The same cone as in `SortCandidates`, but measured on present positions, so it notices a target
// that has moved out since the last sort.
bool Gazer::IsValidTarget(const GazeTarget& target) const {
    const Vec3 d = target.Owner().Position() - Reference().Position();
    return AngleBetween(Reference().Forward(), d) <= mainGazePriority.maxAngle &&
           d.LengthSquared() <= mainGazePriority.maxDistanceSqr;
}

Task<> Gazer::UpdateGazer() {
    lastUpdateGazer = Time::Now();
    if (isSortingTarget) co_return;
    const bool sortDue = lastTargetsSort == 0 || Time::Now() - lastTargetsSort > delayBetweentargetSort;
    // A current target that has left the cone forces a sort ahead of schedule. Without a current
    // target, the list is renewed only when the delay has passed.
    if ((currentTarget && !IsValidTarget(*currentTarget)) || sortDue) co_await SortTargets();
    // The sort may have taken several frames, in which the gazer can be destroyed; it must then
    // not go on to select and turn.
    if (IsDestroyed()) co_return;
    SelectTarget();
    if (currentTarget) {
        FollowTarget(*currentTarget);
    } else {
        LookAround();
    }
}

// Drops the current target for the length of the wait but keeps `previouslySelectedTarget`, from
// which `SelectTarget` resumes if that target is still in the new list.
Task<> Gazer::SortTargets() {
    currentTarget = nullptr;
    isSortingTarget = true;
    // Without a GazeInfo the list stays empty, and the gazer just looks around.
    validTargets = gazeInfo ? co_await gazeInfo->RequestSort(this) : std::vector<Ref<GazeTarget>>{};
    Random& random = Service<Random>();
    // Each sort draws new limits between 70 and 100 percent of the maximum, by default 7 to 10 s
    // for the main target and 1.4 to 2 s for a secondary one, so gazers do not all switch in step.
    maxRandomizedTimeOnMainTarget = random.Range(0.7f * maxTimeOnMainTarget, maxTimeOnMainTarget);
    maxRandomizedTimeOnSecondaryTarget = random.Range(0.7f * maxTimeOnSecondaryTarget, maxTimeOnSecondaryTarget);
    lastTargetsSort = Time::Now();
    isSortingTarget = false;
}

// Stays with the previous choice while it is in the list, until its time is up. Main means first
// in the list at present, so a target that another has overtaken in nearness counts as secondary
// from then on and falls under the shorter limit.
void Gazer::SelectTarget() {
    const auto previous = std::ranges::find(validTargets, previouslySelectedTarget);
    if (allowSwitchingToSecondaryTargets && previouslySelectedTarget && previous != validTargets.end()) {
        timeSpentOnTarget += Time::Delta();
        const bool onMain = previous == validTargets.begin();
        const int size = static_cast<int>(validTargets.size());
        // A lone target is kept beyond its limit, since there is no other to switch to.
        if (onMain && timeSpentOnTarget > maxRandomizedTimeOnMainTarget && size > 1) {
            // The upper bound leaves the last entry out of a list of three or more.
            currentTarget = validTargets[Service<Random>().Range(1, std::max(2, size - 1))];
            timeSpentOnTarget = 0;
            targettingSecondaryTarget = true;
            previouslySelectedTarget = currentTarget;
            return;
        }
        if (!onMain && timeSpentOnTarget > maxRandomizedTimeOnSecondaryTarget) {
            currentTarget = validTargets.front();
            timeSpentOnTarget = 0;
            targettingSecondaryTarget = false;
        } else {
            currentTarget = previouslySelectedTarget;
        }
    } else if (!validTargets.empty()) {
        currentTarget = validTargets.front();
        targettingSecondaryTarget = false;
    }
    // With an empty list neither branch has run and `currentTarget` is still null from
    // `SortTargets`, so the previous choice is forgotten too.
    previouslySelectedTarget = currentTarget;
}

void Gazer::FollowTarget(const GazeTarget& target) {
    const Vec3 d = target.Owner().Position() - Reference().Position();
    // An offset near zero has no steady direction, and a tiny movement would swing the eyes
    // wildly.
    LookInDirection(d.LengthSquared() < minTargetDistanceSqr ? Reference().Forward() : d);
}

void Gazer::LookAround() {
    const Vec3 forward = Reference().Forward();
    // The start value of -1 makes the first call draw a direction at once.
    if (lastForwardOffsetChange < 0 || Time::Now() - lastForwardOffsetChange > nextForwardOffsertChangeDelay) {
        Random& random = Service<Random>();
        lastForwardOffsetChange = Time::Now();
        nextForwardOffsertChangeDelay = random.Range(minTimeBeforeNextRandomGaze, maxTimeBeforeNextRandomGaze);
        const float maxTurn = maxRandomShareOfMaxAngle * mainGazePriority.maxAngle;
        // The turn goes towards a random direction but is capped, by default at 0.33 * 24 = 7.92
        // degrees, so the eyes stay near straight ahead.
        const Quat turn = RotateTowards(Quat::identity, Quat::FromTo(forward, random.InsideUnitSphere()), maxTurn);
        // Kept as a difference from forward, so that between draws the gaze still moves along when
        // the reference turns.
        neutralGazeDirectionOffset = turn * forward - forward;
    }
    LookInDirection(forward + neutralGazeDirectionOffset);
}

void Gazer::LookInDirection(Vec3 gazeDirection) {
    const Quat look = Quat::Look(gazeDirection);
    for (std::size_t i = 0; i < gazingTransforms.size(); ++i) {
        if (!gazingTransforms[i]) continue;
        const Vec3 offset = i < gazingTransformOffsets.size() ? gazingTransformOffsets[i] : Vec3{};
        SceneObject& eye = *gazingTransforms[i];
        // Each call covers a share of the angle that is left, so the turn slows down as it nears
        // its goal. At a speed of 20 and a frame of 0.01 s the share is 0.2. The offset is
        // multiplied on the right, which applies it in the eye's own axes.
        eye.SetRotation(Slerp(eye.Rotation(), look * Quat::Euler(offset), Time::Delta() * gazingRotationSpeed));
    }
}

}  // namespace XR
