/*
 * Generates the body animations from formulas. A function such as Standing or Striding gives a
 * Stance for a fraction of the clip, Record samples it at even steps, and a Poser turns each
 * sample into keys. Stances speak of the model's space and of where the feet should be; Poser
 * works out the legs from that and converts each rotation into a turn from the bone's rest pose.
 * Looping stances are built from whole waves, so that their last key meets their first.
 */
#include "tools/people/Motions.h"

#include "tools/people/HandPoses.h"
#include "tools/people/Skeleton.h"

namespace tools {
namespace {

/// One moment of a motion, in degrees and metres. Limbs are given as for the right side and mirrored for the left.
struct Stance {
    struct Arm {
        float forward = 2, outward = 9, elbow = 12, twist = 0, wrist = 0;
    };
    struct Foot {
        Vec3 offset;      ///< From its place at rest; never mirrored.
        float pitch = 0;  ///< Positive lifts the heel.
        float yaw = 0;    ///< Never mirrored.
    };

    Vec3 shift;
    Vec3 hips, chest, head;   ///< Euler angles in the model's space.
    std::array<Arm, 2> arms;  ///< Left, right.
    std::array<Foot, 2> feet;
};

// A sine with period 1: Wave(0.25) is 1, and adding 0.25 to an argument gives the cosine.
float Wave(float turns) {
    return std::sin(turns * 2 * pi);
}

/// Turns stances into keys.
class Poser {
public:
    Poser(Clip& clip, float time) : clip(clip), time(time) {}

    // Works from the hips outwards, because Set needs the parent's rotation of the same moment.
    void Strike(const Stance& stance) {
        const Quat hips = Quat::Euler(stance.hips), chest = Quat::Euler(stance.chest), head = Quat::Euler(stance.head);
        clip.Move("Hips", time, stance.shift);
        Set("Hips", hips);
        // The bend between hips and chest is shared out along the spine, so no single joint folds
        // sharply.
        Set("Spine", Slerp(hips, chest, 0.35f));
        Set("Spine1", Slerp(hips, chest, 0.7f));
        Set("Spine2", chest);
        Set("Neck", Slerp(chest, head, 0.4f));
        Set("Head", head);
        for (std::size_t side = 0; side < 2; ++side) {
            PoseArm(side, stance.arms[side], chest);
            PoseLeg(side, stance.feet[side], {skeleton["Hips"].position + stance.shift, hips});
        }
    }

private:
    static std::string Sided(std::size_t side, const char* name) {
        return (side ? "Right" : "Left") + std::string(name);
    }

    /// `rotation` is in the model's space; the parent must have been set before.
    void Set(const std::string& name, Quat rotation) {
        const Bone& bone = skeleton[name];
        const Quat parentAtRest = bone.parent < 0 ? Quat() : skeleton.bones[bone.parent].rotation;
        const Quat restLocal = parentAtRest.Inverse() * bone.rotation;
        // Takes the parent's turn off and then the bone's own rest, so a bone in its rest pose
        // gets no turn. The hips' parent, -1, is not in the map and yields a default rotation
        // there.
        clip.Turn(name, time, restLocal.Inverse() * turned[bone.parent].Inverse() * rotation);
        turned[skeleton.IndexOf(name)] = rotation;
    }

    void PoseArm(std::size_t side, const Stance::Arm& arm, Quat chest) {
        const auto set = [&](const char* name, Quat rotation) {
            // Arms are given relative to the chest and follow its lean.
            Set(Sided(side, name), chest * (side ? rotation : Mirrored(rotation)));
        };
        // Read from the right: twist about the arm's own length, point the arm down, then raise it
        // forwards and outwards.
        const Quat upper =
            Quat::Euler(-arm.forward, 0, arm.outward) * Frame(Vec3::down, Vec3::left) * Quat::Euler(0, arm.twist, 0);
        // The forearm inherits the upper arm's rotation. The wrist's twist is spread, 60 percent
        // in the forearm and all of it in the hand.
        const Quat lower = upper * Quat::Euler(0, 0, arm.elbow);
        set("Shoulder",
            Quat::Euler(0, -arm.forward * 0.1f, (arm.outward - 40) * 0.2f) * skeleton["RightShoulder"].rotation);
        set("Arm", upper);
        set("ForeArm", lower * Quat::Euler(0, arm.wrist * 0.6f, 0));
        set("Hand", lower * Quat::Euler(0, arm.wrist, 0));
    }

    /// Where the ankle is when the foot rolls over its ball or its heel.
    Vec3 AnkleFor(std::size_t side, const Stance::Foot& foot) const {
        const Vec3 ankle = skeleton[Sided(side, "Foot")].position;
        // A lifted heel turns the foot about the toe joint, a lifted toe about a point on the
        // ground at the heel.
        const Vec3 pivot = foot.pitch > 0 ? skeleton[Sided(side, "ToeBase")].position : Vec3{ankle.x, 0, -0.05f};
        // With no pitch the two pivot terms cancel and the ankle simply moves by the offset.
        return ankle + foot.offset +
               Quat::Euler(0, foot.yaw, 0) * (pivot - ankle + Quat::Euler(foot.pitch, 0, 0) * (ankle - pivot));
    }

    void PoseLeg(std::size_t side, const Stance::Foot& foot, Pose hips) {
        const Vec3 hipAtRest = skeleton[Sided(side, "UpLeg")].position;
        const float bone = Distance(hipAtRest, skeleton[Sided(side, "Leg")].position);  // Thigh and shin are alike.
        // From the hip joint to the ankle. The clamp keeps the leg just short of straight, so the
        // root below stays real and the knee keeps a direction to bend in.
        const Vec3 reach =
            ClampLength(AnkleFor(side, foot) - hips * (hipAtRest - skeleton["Hips"].position), 2 * bone * 0.9995f);
        // The knee points where the foot does, at a right angle to the line from hip to ankle.
        const Vec3 ahead = ProjectOnPlane(Quat::Euler(0, foot.yaw, 0) * Vec3::forward, reach.Normalized()).Normalized();
        // Two equal bones form an isosceles triangle. With bones of 0.4 and a reach of 0.64, the
        // knee stands sqrt(0.16 - 0.1024) = 0.24 ahead of the middle.
        const Vec3 thigh = reach / 2 + ahead * std::sqrt(bone * bone - reach.LengthSquared() / 4), shin = reach - thigh;
        // Thigh and shin share this axis, so the knee bends like a hinge, without twisting.
        const Vec3 hinge = Cross(reach, ahead);
        Set(Sided(side, "UpLeg"), Frame(thigh, Cross(hinge, thigh).Normalized()));
        Set(Sided(side, "Leg"), Frame(shin, Cross(hinge, shin).Normalized()));
        Set(Sided(side, "Foot"), Quat::Euler(foot.pitch, foot.yaw, 0) * skeleton[Sided(side, "Foot")].rotation);
        // While the foot stands and its heel lifts, the toes stay flat; they follow the foot fully
        // once it is 6 cm up.
        const float toes = foot.pitch > 0 ? foot.pitch * Ramp(0, 0.06f, foot.offset.y) : foot.pitch;
        Set(Sided(side, "ToeBase"), Quat::Euler(toes, foot.yaw, 0) * skeleton[Sided(side, "ToeBase")].rotation);
    }

    // Held by reference, so the clip must outlive the Poser.
    Clip& clip;
    float time;
    Skeleton skeleton{Build::Masculine};
    // Rotations in the model's space set so far, by bone index. Each key uses a new Poser, so
    // nothing carries over from the moment before.
    std::map<int, Quat> turned;
};

/// `stance` takes the fraction of the clip that has passed.
Clip Record(float length, bool loop, int keys, const std::function<Stance(float)>& stance) {
    Clip clip(length, loop);
    // Both ends get a key, so 32 steps make 33 keys. `keys` must be above zero.
    for (int key = 0; key <= keys; ++key) {
        const float t = static_cast<float>(key) / static_cast<float>(keys);
        Poser(clip, t * length).Strike(stance(t));
    }
    return clip;
}

// Stride and contact fix the speed at which feet do not slide. The walk covers 0.62 m in 0.58 *
// 0.9 s, about 1.19 m/s straight ahead.
struct Gait {
    float seconds;  ///< For two steps.
    float stride;   ///< How far a foot travels on the ground.
    float contact;  ///< The fraction of the time that it stays there.
    float lift, drop, bounce, lean, armSwing, elbow, roll;
};

constexpr Gait walk{0.9f, 0.62f, 0.58f, 0.07f, 0.03f, 0.016f, 3, 24, 20, 1};
// The negative bounce makes the body lowest over the standing foot, where a walk is highest.
constexpr Gait run{0.62f, 0.68f, 0.36f, 0.26f, 0.05f, -0.03f, 11, 42, 88, 1};
constexpr Gait sneak{1.05f, 0.42f, 0.6f, 0.06f, 0.33f, 0.008f, 34, 10, 52, 0.5f};

Stance::Foot Step(const Gait& gait, float phase, Vec3 way) {
    const float roll = gait.roll * (way.z > 0.5f ? 1 : 0.4f);
    if (phase < gait.contact) {
        const float t = phase / gait.contact;
        // On the ground the foot slides back evenly from 0.44 to -0.56 of a stride, as the floor
        // would under a moving body. The heel lands first, and towards the end it lifts.
        return {way * (gait.stride * (0.44f - t)), roll * (-16 * Ramp(0.22f, 0, t) + 38 * Ramp(0.55f, 1.1f, t))};
    }
    // The power moves the highest point forward to about 40 percent of the swing.
    const float t = (phase - gait.contact) / (1 - gait.contact), height = gait.lift * std::sin(pi * std::pow(t, 0.75f));
    // Runs from -0.56 to 0.44, the places where contact ends and begins, so the foot does not jump
    // between the two phases.
    const float travel = Ramp(0, 1, t) - 0.1f * Wave(t) - 0.56f;
    return {way * (gait.stride * travel) + Vec3::up * height, roll * (Lerp(35, -16, Ramp(0.2f, 1, t)) + height * 110)};
}

/// `heading` is in degrees from straight ahead.
Stance Striding(const Gait& gait, float heading, float t) {
    const Vec3 direction = Quat::Euler(0, heading, 0) * Vec3::forward;
    // Sideways the hips turn into the step and the steps shorten, or the legs would pass through each other.
    const float turn = 50 * direction.x, sideways = std::abs(direction.x),
                swing = Wave(t + 0.25f) * (direction.z + 0.5f * sideways);
    const Vec3 way = direction * (direction.z > 0.5f ? 1 : 0.72f);
    // A deep crouch leans forward in every direction; otherwise the lean follows the heading and
    // turns backwards when walking back. Mid-stance is counted for the left foot, whose phase is
    // `t`.
    const float lean = gait.lean * (gait.drop > 0.2f ? 1 : direction.z), midStance = t - gait.contact / 2;
    // The body shifts towards the foot that carries it, left at the left foot's mid-stance, and
    // rises and falls twice in a cycle, once for each step.
    Stance stance{.shift = {-0.012f * Wave(midStance + 0.25f), gait.bounce * Wave(2 * midStance + 0.25f) - gait.drop,
                            -0.4f * gait.drop},
                  .hips = {lean * 0.7f, turn + 6 * swing, -2 * Wave(midStance + 0.25f)},
                  .chest = {lean, turn * 0.3f - gait.armSwing * 0.2f * swing, 0},
                  .head = {lean * 0.15f, 0, 0}};
    for (std::size_t side = 0; side < 2; ++side) {
        // The right arm swings forward while the left foot is in front.
        const float sign = side ? 1 : -1, forward = gait.armSwing * swing * sign;
        // The right foot is half a cycle behind the left.
        stance.feet[side] = Step(gait, Repeat(t + 0.5f * static_cast<float>(side), 1), way);
        // In sideways steps one foot passes in front and the other behind, 17 cm apart.
        stance.feet[side].offset.z -= sign * direction.x * 0.085f;
        stance.feet[side].yaw = turn + sign * (4 + 20 * gait.drop);
        stance.arms[side] = {forward + lean - gait.elbow * 0.17f, 10 + 10 * gait.drop, gait.elbow + forward * 0.35f,
                             -gait.elbow * 0.15f};
    }
    return stance;
}

Stance Standing(float t) {
    // Two breaths and one sway in each clip.
    const float breath = Wave(2 * t), sway = Wave(t);
    Stance stance{.shift = {0.014f * sway, -0.004f, 0},
                  .hips = {0, 1.5f * sway, 1.4f * sway},
                  .chest = {-0.5f + 0.8f * breath, -sway, -0.8f * sway},
                  .head = {0.6f * breath, 4 * Wave(t + 0.2f), sway}};
    for (std::size_t side = 0; side < 2; ++side) {
        const float sign = side ? 1 : -1;
        stance.feet[side] = {.offset = {sign * 0.012f, 0, 0}, .yaw = sign * 8};
        stance.arms[side] = {-2 + breath, 8.5f + 0.6f * breath + sign * sway, 15 + 1.5f * breath, 8};
    }
    return stance;
}

float Raised(float t) {
    // The second ramp has its bounds reversed, so it falls. In the six-second greeting the arm
    // rises from 0.12 to 0.84 s, stays up until 3.24 s and is down at 4.08 s.
    return Ramp(0.02f, 0.14f, t) * Ramp(0.68f, 0.54f, t);
}

Stance Waving(float t) {
    Stance stance = Standing(t);
    const float raised = Raised(t);
    Stance::Arm& arm = stance.arms[1];
    // Blending from the standing arm lets the wave start and end in the idle pose. Nine waves in
    // six seconds make one and a half a second.
    arm = {Lerp(arm.forward, 28, raised), Lerp(arm.outward, 48, raised),
           Lerp(arm.elbow, 114 + 16 * Wave(9 * t), raised), Lerp(arm.twist, -72, raised), 5 * raised};
    stance.head.z -= 4 * raised;
    return stance;
}

/// The hand opens as it rises.
Clip Greeting() {
    constexpr float length = 6;
    Clip clip = Record(length, true, 120, Waving);
    for (std::size_t i = 0; i < 15; ++i) {
        // Undoes the loose curl that AvatarModel gives the fingers; at 85 percent they stay
        // slightly bent.
        const Quat open = RelaxedHand().Turn(false, i / 3, i % 3).Inverse();
        // Four keys suffice, at the corners of Raised.
        for (float t : {0.02f, 0.14f, 0.54f, 0.68f})
            clip.Turn(fmt::format("RightHand{}{}", Fingers()[i / 3].name, i % 3 + 1), t * length,
                      Slerp(Quat(), open, 0.85f * Raised(t)));
    }
    return clip;
}

Stance Crouching(float t) {
    // Borrows its depth and lean from the sneaking gait, so stopping and starting change the
    // height little.
    Stance stance{.shift = {0, -sneak.drop + 0.004f * Wave(t), -0.14f},
                  .hips = {26, 0, 0},
                  .chest = {sneak.lean + Wave(t), 0, 0},
                  .head = {4, 0, 0}};
    for (std::size_t side = 0; side < 2; ++side) {
        const float sign = side ? 1 : -1;
        stance.feet[side] = {.offset = {sign * 0.04f, 0, 0}, .yaw = sign * 14};
        stance.arms[side] = {34, 14, 48, 10};
    }
    return stance;
}

Stance Jumping(float t) {
    // Full tuck at 35 percent of the clip, easing to 45 percent at the end, where the clip stops
    // without looping.
    const float up = Ramp(0, 0.35f, t) * Lerp(1, 0.45f, Ramp(0.55f, 1, t));
    Stance stance{.hips = {4 * up, 0, 0}, .chest = {8 * up, 0, 0}, .head = {-4 * up, 0, 0}};
    stance.feet = {{{{0, 0.26f * up, 0.1f * up}, 30 - 14 * up, -5}, {{0, 0.14f * up, -0.14f * up}, 30 + 14 * up, 5}}};
    stance.arms = {{{-22 * up, 12 + 16 * up, 20 + 40 * up}, {38 * up, 12 + 12 * up, 20 + 56 * up}}};
    return stance;
}

Stance Falling(float t) {
    Stance stance{.hips = {2, 0, 0}, .chest = {7, 3 * Wave(t), 0}, .head = {14, 0, 0}};
    for (std::size_t side = 0; side < 2; ++side) {
        const float sign = side ? 1 : -1;
        // Height and depth are a quarter wave apart, so each foot circles, with the two on
        // opposite sides of the circle.
        stance.feet[side] = {
            {sign * 0.05f, 0.1f + 0.04f * sign * Wave(t), 0.09f * sign * Wave(t + 0.25f)}, 24, sign * 10};
        stance.arms[side] = {12 + 14 * sign * Wave(t), 66 + 10 * sign * Wave(t + 0.25f), 34};
    }
    return stance;
}

}  // namespace

std::map<std::string, Clip> BodyClips() {
    std::map<std::string, Clip> clips{{"idle", Record(7, true, 32, Standing)},
                                      {"wave", Greeting()},
                                      {"crouch", Record(3.5f, true, 8, Crouching)},
                                      {"jump", Record(0.8f, false, 16, Jumping)},
                                      {"fall", Record(1.1f, true, 16, Falling)}};
    // Adds twelve moving clips, such as "walk-left". The crouching ones sit beside the plain
    // "crouch", which stands still.
    for (const auto& [name, gait] : {std::pair{"walk", walk}, {"run", run}, {"crouch", sneak}}) {
        for (const auto& [way, heading] :
             {std::pair{"forward", 0.f}, {"right", 90.f}, {"back", 180.f}, {"left", 270.f}})
            clips.emplace(fmt::format("{}-{}", name, way),
                          Record(gait.seconds, true, 24, [&](float t) { return Striding(gait, heading, t); }));
    }
    return clips;
}

}  // namespace tools
