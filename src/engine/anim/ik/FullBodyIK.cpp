/*
 * Poses a whole humanoid from a head tracker and optional hand trackers. Calibrate scales the
 * model, measures its rest pose and hangs goal objects below the trackers. From then on each Solve
 * starts again from the rest pose, places the root under the head, bends the spine, reaches with
 * the arms, steps the feet and finally solves the legs. The body's heading and the planted feet
 * are the state that carries over between frames. Without a calibration or a head goal, nothing
 * moves.
 */
#include "engine/anim/ik/FullBodyIK.h"

namespace engine {
namespace {

// Accepts the bare name or one behind a prefix that ends in a colon: "rig:Hips" matches "Hips",
// but "MyHips" does not. The size check also keeps the index of the colon in range.
bool Named(const SceneObject& object, std::string_view name) {
    const std::string_view own = object.Name();
    return own == name || (own.size() > name.size() && own.ends_with(name) && own[own.size() - name.size() - 1] == ':');
}

// Searches the whole tree, depth first, for one name before trying the next, so earlier names win
// wherever they are. Gives an empty reference when none is found.
Ref<SceneObject> Bone(SceneObject& root, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (Named(root, name)) return root;
        for (const Ref<SceneObject>& child : root.Children())
            if (Ref<SceneObject> found = Bone(*child, {name})) return found;
    }
    return {};
}

// A direction that is almost vertical has no heading to speak of and gives the identity, since
// normalizing it would be meaningless.
Quat Yaw(Vec3 forward) {
    const Vec3 flat = forward.WithY(0);
    return flat.LengthSquared() < 1e-8f ? Quat::identity : Quat::Look(flat.Normalized());
}

// A goal object below a tracker, made once and then only moved.
Ref<SceneObject> GoalBelow(const Ref<SceneObject>& tracker, Ref<SceneObject> goal, const char* name) {
    if (!tracker) return {};
    // Calibrating again with the same tracker reuses the goal, while a different tracker gets a
    // new one.
    if (!goal || goal->Parent().Get() != tracker.Get()) {
        if (goal) goal->Destroy();
        goal = SceneObject::Create(name, tracker);
    }
    return goal;
}

}  // namespace

// Succeeds only with pelvis, spine, head and the main bones of all four limbs. Chest, neck,
// shoulders and toes may be missing, and the solver checks for those it moves.
bool FullBodyIK::References::Detect(SceneObject& top) {
    root = top;
    pelvis = Bone(top, {"Hips", "Pelvis"});
    spine = Bone(top, {"Spine"});
    chest = Bone(top, {"Spine2", "Chest", "Spine1"});
    neck = Bone(top, {"Neck"});
    head = Bone(top, {"Head"});
    for (const auto& [side, prefix] : {std::pair{&left, std::string("Left")}, {&right, std::string("Right")}}) {
        side->shoulder = Bone(top, {prefix + "Shoulder"});
        // Names are compared whole, so "LeftArm" does not pick up "LeftForeArm", nor "LeftLeg" the
        // thigh "LeftUpLeg".
        side->upperArm = Bone(top, {prefix + "Arm", prefix + "UpperArm"});
        side->forearm = Bone(top, {prefix + "ForeArm", prefix + "LowerArm"});
        side->hand = Bone(top, {prefix + "Hand"});
        side->thigh = Bone(top, {prefix + "UpLeg", prefix + "UpperLeg"});
        side->calf = Bone(top, {prefix + "Leg", prefix + "LowerLeg"});
        side->foot = Bone(top, {prefix + "Foot"});
        side->toes = Bone(top, {prefix + "ToeBase", prefix + "Toes"});
    }
    const auto whole = [](const Side& side) {
        return side.upperArm && side.forearm && side.hand && side.thigh && side.calf && side.foot;
    };
    return pelvis && spine && head && whole(left) && whole(right);
}

void FullBodyIK::Describe(Type<FullBodyIK>& type) {
    type.Field("plantFeet", &FullBodyIK::plantFeet);
    type.Field("IKPositionWeight", &FullBodyIK::IKPositionWeight);
    type.Operation("Reset", &FullBodyIK::Reset);
}

bool FullBodyIK::DetectReferences() {
    if (references.Detect(Owner())) return true;
    Log::Error(this, "FullBodyIK: {} lacks humanoid bones", Owner().Name());
    return false;
}

void FullBodyIK::Calibrate(const Targets& targets) {
    if (!references.pelvis && !DetectReferences()) return;
    // The first calibration records the current pose as the rest, so the model should stand in its
    // rest pose by then. Later ones return to that rest before measuring.
    RestorePose();
    SceneObject& root = *references.root;
    const float floor = root.Parent() ? root.Parent()->Position().y : root.Position().y;
    const Ref<SceneObject> top = Bone(root, {"HeadTop_End"});
    const Ref<SceneObject> eyeL = Bone(root, {"LeftEye"}), eyeR = Bone(root, {"RightEye"});
    const Vec3 headPos = references.head->Position();
    const Vec3 eyes = eyeL && eyeR ? (eyeL->Position() + eyeR->Position()) * 0.5f
                                   : references.head->TransformPoint({0, 0.08f, 0.09f});
    // A given size comes before the tracker's height. With eyes 1.6 above the floor and the
    // tracker at 1.8, the factor is 1.125. Heights close to zero are left out, as they would make
    // the factor explode.
    float factor = 1;
    if (targets.targetSize > 0) {
        const float height = (top ? top->Position().y : headPos.y) - floor;
        if (height > 1e-3f) factor = targets.targetSize / height;
    } else if (targets.head) {
        const float height = eyes.y - floor;
        if (height > 1e-3f) factor = (targets.head->Position().y - floor) / height;
    }
    factor *= targets.scaleMultiplier;
    // Multiplies the scale the model already has. The heights above were measured with that scale,
    // so calibrating twice to the same height does not grow the model twice.
    if (std::isfinite(factor) && factor > 0) root.SetLocalScale(root.LocalScale() * factor);

    // Everything below is measured on the scaled model, in its root's frame.
    rest.clear();
    const Quat toRoot = root.Rotation().Inverse();
    // Takes out the root's position and rotation but not its scale, so the results are lengths in
    // the world and must not be scaled again.
    const auto local = [&](Vec3 point) { return toRoot * (point - root.Position()); };
    headFromRoot = local(references.head->Position());
    leftFootFromRoot = local(references.left.foot->Position());
    rightFootFromRoot = local(references.right.foot->Position());
    // The eyes and head were measured before scaling, so their distance still needs the factor.
    const Vec3 eyesFromHead = toRoot * (eyes - headPos) * factor;
    headInRoot = toRoot * references.head->Rotation();
    RestorePose();  // Records the rest.

    spine.headTarget = targets.head;
    headGoal = GoalBelow(targets.head, headGoal, "Head IK Goal");
    if (headGoal) {
        const Quat turn = Quat::Euler(targets.headRotationOffset);
        // Puts the head bone where the eyes, not the bone, meet the tracker: eyes 0.1 above and
        // 0.1 in front of the bone put the goal 0.1 below and 0.1 behind. Including headInRoot
        // lets the tracker's forward be the model's forward, however the bone itself is turned.
        headGoal->SetLocalPose({targets.headPositionOffset - turn * eyesFromHead, turn * headInRoot});
    }
    for (const auto& [goal, tracker, settings, hand] :
         {std::tuple{&leftHandGoal, targets.leftHand, &leftArm, references.left.hand},
          {&rightHandGoal, targets.rightHand, &rightArm, references.right.hand}}) {
        *goal = GoalBelow(tracker, *goal, "Hand IK Goal");
        // Without a tracker the target is empty, and Reach then leaves that arm in its rest pose.
        settings->target = *goal;
        if (!*goal) continue;
        // The tracker's z runs along the fingers and its y through the thumb.
        const Quat turn = Quat::Euler(targets.handRotationOffset) *
                          Quat::Look(settings->wristToPalmAxis, settings->palmToThumbAxis).Inverse();
        // The goal is set back along the hand so that the palm, not the wrist, meets the tracker.
        // The palm is taken to lie 60% of the way to the hand's first child: 0.06 for a child 0.1
        // away.
        const Ref<SceneObject> palm = hand->ChildCount() ? Ref<SceneObject>(hand->Child(0)) : Ref<SceneObject>();
        const float palmLength = palm ? Distance(palm->Position(), hand->Position()) * 0.6f : 0.05f;
        (*goal)->SetLocalPose(
            {targets.handPositionOffset - turn * (settings->wristToPalmAxis.Normalized() * palmLength), turn});
    }
    // Reset does nothing until this is set.
    calibrated = true;
    Reset();
}

// Records the local poses when none are kept, and otherwise puts them back. Solve depends on the
// second use: its turns are added to the current rotations and would pile up from frame to frame.
void FullBodyIK::RestorePose() {
    if (rest.empty()) {
        std::vector<Ref<SceneObject>> bones{references.pelvis, references.spine, references.chest, references.neck,
                                            references.head};
        // Also takes in bones between head and pelvis that were not found by name. A bone listed
        // twice has the same pose both times, so the repeat changes nothing.
        for (Ref<SceneObject> bone = references.head; bone && bone.Get() != references.pelvis.Get();
             bone = bone->Parent())
            bones.push_back(bone);
        for (const Side* side : {&references.left, &references.right})
            bones.insert(bones.end(), {side->shoulder, side->upperArm, side->forearm, side->hand, side->thigh,
                                       side->calf, side->foot, side->toes});
        for (const Ref<SceneObject>& bone : bones)
            if (bone) rest.emplace_back(bone, bone->LocalPose());
        return;
    }
    for (const auto& [bone, pose] : rest)
        if (bone) bone->SetLocalPose(pose);
}

// The goal's rotation contains the head bone's own rest rotation, which is removed here to leave
// the direction the tracker faces.
Quat FullBodyIK::HeadYaw() const {
    return Yaw(headGoal->Rotation() * headInRoot.Inverse() * Vec3::forward);
}

// Snaps the body to the head's heading. The feet come after PlaceBody because their homes depend
// on the root and body it sets, and they start out standing, with no step under way.
void FullBodyIK::Reset() {
    if (!calibrated || !headGoal) return;
    body = HeadYaw();
    PlaceBody(0);
    feet[0] = {FootHome(references.left), FootHome(references.left), 1};
    feet[1] = {FootHome(references.right), FootHome(references.right), 1};
}

void FullBodyIK::OnLateFrame() {
    Solve(Time::Delta());
}

void FullBodyIK::OnDestroy() {
    // The goals hang below trackers that outlive the model.
    for (const Ref<SceneObject>& goal : {headGoal, leftHandGoal, rightHandGoal})
        if (goal) goal->Destroy();
}

void FullBodyIK::PlaceBody(float deltaTime) {
    SceneObject& root = *references.root;
    // Beyond 40 degrees, or without elapsed time, the body takes the head's heading at once. Below
    // that it turns faster the further it lags: at 20 degrees, no stiffness and 0.02 seconds it
    // covers 5% of the gap, which is one degree.
    const Quat yaw = HeadYaw();
    // The body follows the head's turn once it is well away, and then all the way round.
    if (deltaTime <= 0 || Angle(body, yaw) > 40)
        body = yaw;
    else
        body = Slerp(body, yaw, Clamp01(deltaTime * (1 + 4 * (1 - spine.bodyRotStiffness)) * Angle(body, yaw) / 40));
    const float floor = root.Parent() ? root.Parent()->Position().y : root.Position().y;
    // If the head rests 0.1 in front of the root, the root goes 0.1 behind the goal. The height is
    // left to the floor, and BendSpine deals with the vertical gap.
    const Vec3 under = headGoal->Position() - body * (headFromRoot.WithY(0) - locomotion.offset);
    root.SetWorldPose({under.WithY(floor), body});
}

Vec3 FullBodyIK::FootHome(const Side& side) const {
    const SceneObject& root = *references.root;
    // Tells the sides apart by address, so callers must pass the members of `references` and not a
    // copy.
    const Vec3 own = &side == &references.left ? leftFootFromRoot : rightFootFromRoot;
    const float scale = root.LocalScale().x;
    // The feet stand at least footDistance apart. A foot 0.08 from the middle moves out to 0.15
    // when the distance is 0.3 at scale 1, while a wider stance is kept.
    const float half = std::max(std::abs(own.x), locomotion.footDistance * 0.5f * scale);
    return root.Position() + body * Vec3{own.x < 0 ? -half : half, own.y, own.z};
}

// The order matters: the spine moves the shoulders that the arms hang from, and the pelvis must
// have its final height before the legs are solved.
void FullBodyIK::Solve(float deltaTime) {
    if (!calibrated || !headGoal || !references.root || IKPositionWeight <= 0) return;
    RestorePose();
    PlaceBody(deltaTime);
    BendSpine();
    Reach(references.left, leftArm, false);
    Reach(references.right, rightArm, true);
    // One foot steps at a time, the one that lags most.
    const Vec3 homes[2] = {FootHome(references.left), FootHome(references.right)};
    const float lag[2] = {Distance(feet[0].planted.WithY(0), homes[0].WithY(0)),
                          Distance(feet[1].planted.WithY(0), homes[1].WithY(0))};
    // Read before either foot moves, so a new step can begin only when both feet stand.
    const bool stepping = feet[0].progress < 1 || feet[1].progress < 1;
    const int first = lag[0] >= lag[1] ? 0 : 1;
    Step(feet[first], homes[first], deltaTime, !stepping);
    // The other foot may finish a step it has begun but not start one.
    Step(feet[1 - first], homes[1 - first], deltaTime, false);
    if (plantFeet) KeepFeetDown();
    Stand(references.left, feet[0], leftLeg);
    Stand(references.right, feet[1], rightLeg);
    OnPostSolve.Raise();
}

void FullBodyIK::BendSpine() {
    const Vec3 goal = headGoal->Position();
    SceneObject& pelvis = *references.pelvis;
    SceneObject& head = *references.head;
    // The pelvis goes down with the head, and a little along with its leaning.
    const Vec3 gap = goal - head.Position();
    // With both settings at 0 the pelvis follows half of the head's sideways gap, and with either
    // at 1 none of it.
    const float along = (1 - spine.maintainPelvisPosition) * (1 - spine.bodyPosStiffness) * 0.5f;
    // Downwards the pelvis follows the whole gap, but upwards only 0.03: a head 0.4 lower takes it
    // down 0.4, and one 0.2 higher lifts it by 0.03.
    pelvis.SetPosition(pelvis.Position() + Vec3{gap.x * along, std::min(gap.y, 0.03f), gap.z * along});

    // The spine takes the rest of the lean, the lower bones less.
    const Quat headYaw = HeadYaw();
    if (references.chest) {
        // The chest takes between a quarter and three quarters of the head's turn away from the
        // body. At 40 degrees that is 10 to 30.
        const float share = 0.25f + 0.5f * Clamp01(spine.headClampWeight);
        const float twist = SignedAngle(body * Vec3::forward, headYaw * Vec3::forward, Vec3::up) * share;
        references.chest->SetRotation(Quat::AngleAxis(twist, Vec3::up) * references.chest->Rotation());
    }
    const std::pair<Ref<SceneObject>, float> shares[] = {
        {references.spine, 0.35f}, {references.chest, 0.5f}, {references.neck, 1 - spine.neckStiffness}};
    // Goes from the lowest bone up and reads the head's position anew for each, because every turn
    // moves the head and leaves less for the next bone.
    for (const auto& [bone, share] : shares) {
        if (!bone || bone.Get() == &head) continue;
        const Vec3 from = head.Position() - bone->Position(), to = goal - bone->Position();
        bone->SetRotation((Slerp(Quat::identity, Quat::FromTo(from, to), share) * bone->Rotation()).Normalized());
    }
    // Whatever the spine could not reach, the pelvis carries, so the head is always on its tracker.
    pelvis.SetPosition(pelvis.Position() + goal - head.Position());
    // Comes last because turning the bones below has also turned the head.
    head.SetRotation(headGoal->Rotation());
}

// The shoulder takes up to a quarter of the turn towards the target before the limb is solved from
// its new place. The hand's rotation has its own weight and follows at the end, since solving the
// limb turns the hand too.
void FullBodyIK::Reach(const Side& side, const ArmSettings& settings, bool right) {
    if (!settings.target) return;
    const float weight = Clamp01(IKPositionWeight * settings.positionWeight);
    const Vec3 goal = settings.target->Position();
    if (side.shoulder) {
        const Vec3 from = side.hand->Position() - side.shoulder->Position();
        const Quat turn = Quat::FromTo(from, goal - side.shoulder->Position());
        side.shoulder->SetRotation(
            (Slerp(Quat::identity, turn, 0.25f * weight) * side.shoulder->Rotation()).Normalized());
    }
    const float outward = right ? 1.f : -1.f;
    ik::Solve({side.upperArm, side.forearm, side.hand}, {.position = goal,
                                                         .weight = weight,
                                                         .pole = body * Vec3{0.4f * outward, -1, -0.6f},
                                                         .stretch = settings.stretchCurve});
    const float turning = Clamp01(IKPositionWeight * settings.rotationWeight);
    if (turning > 0) side.hand->SetRotation(Slerp(side.hand->Rotation(), settings.target->Rotation(), turning));
}

// A standing foot keeps its place in the world while the body moves, until its home is further
// away than the threshold. Progress runs from 0 to 1 during a step and stays at 1 while standing.
void FullBodyIK::Step(Foot& foot, Vec3 home, float deltaTime, bool mayStep) {
    const float threshold = locomotion.stepThreshold * references.root->LocalScale().x;
    if (foot.progress >= 1 && mayStep && Distance(foot.planted.WithY(0), home.WithY(0)) > threshold) {
        foot.from = foot.planted;
        foot.progress = 0;
    }
    if (foot.progress >= 1) return;
    // With a step speed of 4 and 0.05 seconds a frame, a step advances by 0.2 and takes five
    // frames.
    foot.progress = std::min(1.f, foot.progress + deltaTime * locomotion.stepSpeed);
    const float lift = std::sin(foot.progress * 3.14159265f) * 0.08f * references.root->LocalScale().x;
    // Aims at the home of this very frame, so a step still lands correctly when the body moves on
    // meanwhile. The lift is highest halfway, at 0.08 times the scale.
    foot.planted = Lerp(foot.from, home, SmoothStep(0, 1, foot.progress)) + Vec3{0, lift, 0};
    if (foot.progress >= 1) foot.planted = home;
}

void FullBodyIK::KeepFeetDown() {
    // Lowers the pelvis as far as the longest leg falls short, so neither foot leaves the floor.
    float shortfall = 0;
    for (const auto& [side, foot, leg] :
         {std::tuple{&references.left, &feet[0], &leftLeg}, {&references.right, &feet[1], &rightLeg}}) {
        const ik::Limb limb{side->thigh, side->calf, side->foot};
        const float length = limb.Length();
        // The reach grows by what the stretch curve allows at 1.3, so a leg that may stretch pulls
        // the pelvis down less.
        const float reach =
            length * (1 + std::max(0.f, leg->stretchCurve.keys.empty() ? 0.f : leg->stretchCurve.Evaluate(1.3f)));
        const Vec3 hip = side->thigh->Position();
        const float across = Distance(hip.WithY(0), foot->planted.WithY(0));
        // The foot is too far to the side for any pelvis height to help, and the root below would
        // be of a negative number.
        if (across >= reach) continue;
        // The greatest height at which the hip still reaches the foot. With a reach of 0.9, a foot
        // 0.54 to the side and on height 0, that is 0.72, so a hip at 0.8 is 0.08 too high. The
        // larger shortfall of the two legs counts.
        const float lowest = foot->planted.y + std::sqrt(reach * reach - across * across);
        shortfall = std::max(shortfall, hip.y - lowest);
    }
    if (shortfall > 0) references.pelvis->SetPosition(references.pelvis->Position() - Vec3{0, shortfall, 0});
}

// Uses the hip as KeepFeetDown left it, and points the knee along the body's forward direction.
void FullBodyIK::Stand(const Side& side, const Foot& foot, const LegSettings& settings) {
    ik::Solve({side.thigh, side.calf, side.foot},
              {.position = foot.planted, .weight = 1, .pole = body * Vec3::forward, .stretch = settings.stretchCurve});
}

}  // namespace engine
