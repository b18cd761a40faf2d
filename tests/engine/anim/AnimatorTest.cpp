/*
 * Plays small clips on a root with two children, A and B, and compares where the children end up
 * with poses worked out by hand. The fixture's constructor stores the shared clips as files,
 * Control() builds the animated object from a controller description, and the tests then set
 * parameters and let time pass. Time passes either through the engine or through direct calls of
 * Advance(), which give exact fractions of a fade. The last test samples a Track without an
 * engine.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Register.h"
#include "engine/render/Register.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

class Animating : public testing::Test {
protected:
    Animating() {
        // A track with one key holds a constant pose, so a position read from A shows the blend
        // weights directly: half east and half north gives (0.5, 0, 0.5).
        AddClip(
            "east",
            R"("tracks": [{ "target": "A", "position": [[0, 1, 0, 0]] }, { "target": "B", "position": [[0, 1, 0, 0]] }])");
        AddClip("north", R"("tracks": [{ "target": "A", "position": [[0, 0, 0, 1]] }])");
        // No child is called "Missing", so the tests that play this clip also cover a track
        // without a target.
        AddClip(
            "west",
            R"("tracks": [{ "target": "A", "position": [[0, -1, 0, 0]] }, { "target": "Missing", "scale": [[0, 2, 2, 2]] }])");
        AddClip("rise", R"("tracks": [{ "target": "A", "position": [[0, 0, 0, 0], [1, 0, 1, 0]] }])");
    }

    void AddClip(const std::string& name, std::string_view fields) {
        engine.AddFile(name + ".jsonc", fmt::format(R"({{ "type": "AnimationClip", {} }})", fields));
    }

    // Must run before a test uses animator, a or b. B starts away from the origin and turned, so
    // that a clip added to its rest pose gives a different result from one that replaces it.
    // Mistakes in the controller surface here as exceptions.
    void Control(std::string_view fields) {
        const auto root = engine.Add(fmt::format(R"({{ "Animator": {{ "controller": {{ {} }} }},
            "children": [{{ "name": "A" }}, {{ "name": "B", "position": [0, 5, 0], "rotation": [90, 0, 0] }}] }})",
                                                 fields));
        animator = root->GetComponent<Animator>();
        a = root->FindChild("A");
        b = root->FindChild("B");
    }

    auto At(float x, float y, float z) { return IsNear(Vec3{x, y, z}, 1e-3); }

    TestEngine engine{[](Registry& registry) {
        RegisterRender(registry);
        RegisterAnim(registry);
    }};
    Ref<Animator> animator;
    Ref<SceneObject> a, b;
};

TEST_F(Animating, ARelativeClipLoopsThroughAFullTurnAndStopsWhileDisabled) {
    AddClip("spin", R"("loop": true, "relative": true,
        "tracks": [{ "target": "B", "rotation": [[0, 0, 0, 0], [1, 0, 360, 0]], "position": [[0, 1, 0, 0]] }])");
    Control(R"("layers": [{ "states": [{ "clip": "spin" }] }])");
    engine.Step(75);
    // The clip's turn is applied on top of the rest rotation, in B's own space. The keys 0 and 360
    // degrees are the same orientation, so a reader that kept just the end poses would show no
    // turn at all. The expected 90 degrees are a quarter of the one-second loop.
    EXPECT_THAT(b->Rotation(), IsNear(Quat::Euler(90, 0, 0) * Quat::Euler(0, 90, 0), 6.5));
    EXPECT_THAT(b->Position(), At(1, 5, 0));

    const Quat frozen = b->Rotation();
    animator->SetEnabled(false);
    engine.Step(10);
    EXPECT_EQ(b->Rotation(), frozen);

    // Taking the controller away restores the rest pose, even though the animator is still
    // disabled.
    animator->SetController(nullptr);
    EXPECT_THAT(b->Position(), At(0, 5, 0));
}

TEST_F(Animating, ParametersBlendByPlaceByShareOrSetTheTime) {
    Control(R"("parameters": { "X": 0, "Y": 0 }, "layers": [{ "states": [
        { "name": "Place", "blend": ["X", "Y"],
          "clips": [{ "clip": "east", "at": [1, 0] }, { "clip": "north", "at": [0, 1] }, { "clip": "west", "at": [-1, 0] }] },
        { "name": "Share", "clips": [{ "clip": "east", "weight": "X" }, { "clip": "north", "weight": "Y" }] },
        { "name": "Time", "clip": "rise", "time": "X" }] }])");
    struct Case {
        const char* state;
        float x, y;
        Vec3 expected;
    };
    // "Place" blends by position: (0, 7) lies beyond north and gives north alone, and (1, 1) is as
    // near to east as to north. "Share" uses the parameters as weights: a sum of 0.25 leaves the
    // remaining 0.75 to the rest pose, while a sum of 2 is scaled down to one half each. "Time"
    // samples the clip at the parameter, whatever time has passed.
    for (const auto& [state, x, y, expected] : {Case{"Place", -1, 0, {-1, 0, 0}},
                                                {"Place", 0, 7, {0, 0, 1}},
                                                {"Place", 1, 1, {0.5f, 0, 0.5f}},
                                                {"Share", 0.25f, 0, {0.25f, 0, 0}},
                                                {"Share", 1, 1, {0.5f, 0, 0.5f}},
                                                {"Time", 0.3f, 0, {0, 0.3f, 0}}}) {
        animator->Play(state);
        // Parameters keep their values from one case to the next, so both are set even where a
        // state reads one of them.
        animator->SetFloat("X", x);
        animator->SetFloat("Y", y);
        animator->Advance(0.1f);
        EXPECT_THAT(a->Position(), IsNear(expected, 1e-3)) << state << " " << x << " " << y;
    }
}

TEST_F(Animating, ALayerCoversOnlyWhatItAnimates) {
    Control(
        R"("layers": [{ "states": [{ "clip": "east" }] }, { "name": "Top", "weight": 0, "states": [{ "clip": "north" }] }])");
    animator->SetLayerWeight(animator->LayerIndex("Top"), 0.25f);
    // An unknown layer name must leave the other layers' weights alone. If this call reached a
    // real layer, the positions below would change.
    animator->SetLayerWeight(animator->LayerIndex("Nothing"), 1);
    engine.Step(3);
    // North at weight 0.25 covers A, which leaves 0.75 of east. North has no track for B, so B
    // stays fully at east's position.
    EXPECT_THAT(a->Position(), At(0.75f, 0, 0.25f));
    EXPECT_THAT(b->Position(), At(1, 0, 0));
}

TEST_F(Animating, AnInterruptedFadeGoesOnFromWhereItWas) {
    Control(R"("parameters": { "Pose": 0, "Stop": false }, "layers": [{
        "states": [{ "name": "East", "clip": "east" }, { "name": "North", "clip": "north" }, { "name": "Rest" }],
        "transitions": [{ "to": "Rest", "when": ["Stop"], "duration": 1 }, { "to": "North", "when": ["Pose == 2"], "duration": 1 }] }])");
    animator->SetInteger("Pose", 2);
    animator->Advance(0.5f);
    EXPECT_THAT(a->Position(), At(0.5f, 0, 0.5f));
    // Pose is still 2, so both conditions now hold, and the transition to Rest, which is listed
    // first, has to win.
    animator->SetBool("Stop", true);
    animator->Advance(0.5f);
    // The new fade starts from the mixture (0.5, 0, 0.5) and is halfway to the rest pose at the
    // origin. Starting from the pure north pose would give (0, 0, 0.5) instead.
    EXPECT_THAT(a->Position(), At(0.25f, 0, 0.25f));
    animator->Advance(0.5f);
    EXPECT_THAT(a->Position(), At(0, 0, 0));
    EXPECT_EQ(animator->CurrentState(), "Rest");
}

TEST_F(Animating, ATriggerWaitsUntilItIsUsedOnce) {
    Control(
        R"("parameters": { "Go": "trigger" }, "layers": [{ "states": [{ "name": "Up", "clip": "rise" }, { "name": "Wait" }],
        "transitions": [{ "from": "Up", "to": "Wait", "atEnd": true }, { "from": "Wait", "to": "Up", "when": ["Go"] }] }])");
    animator->SetTrigger("Go");
    // "Up" lasts one second and leaves by its end, without looking at the trigger, so at 0.9 s the
    // trigger is still set. Soon after 1 s, "Wait" uses it and goes back to "Up". When that second
    // pass ends, the trigger is spent and the state stays at "Wait".
    engine.Run(0.9);
    EXPECT_TRUE(animator->GetBool("Go"));
    engine.Run(0.6);
    EXPECT_EQ(animator->CurrentState(), "Up");
    engine.Run(1);
    EXPECT_EQ(animator->CurrentState(), "Wait");

    animator->SetTrigger("Typo");
    // Setting the same unknown name twice must log one message, so that a call made in each frame
    // doesn't flood the log.
    animator->SetTrigger("Typo");
    EXPECT_EQ(engine.Logged("no parameter \"Typo\""), 1);
}

TEST_F(Animating, ADestroyedTargetIsSkipped) {
    Control(R"("layers": [{ "states": [{ "clip": "east" }] }])");
    engine.Step();
    a->Destroy();
    // Moved off its animated position, so that the check below passes only if the clip still
    // writes to B after A is gone.
    b->SetPosition(Vec3::zero);
    engine.Step(2);
    EXPECT_THAT(b->Position(), At(1, 0, 0));
}

TEST_F(Animating, MistakesInContentAreNamed) {
    // Each entry is the inside of one layer, paired with a piece of the message that must name the
    // mistake.
    const std::pair<const char*, const char*> cases[] = {
        {R"("states": [])", "state"},
        {R"("states": [{ "name": "A" }], "transitions": [{ "to": "B" }])", "no state \"B\""},
        {R"("states": [{ "name": "A" }], "transitions": [{ "to": "A", "when": ["Speed > 1"] }])",
         "no parameter \"Speed\""},
        {R"("states": [{ "clip": { "tracks": [{ "position": [[1, 0, 0, 0], [0, 0, 0, 0]] }] } }])", "must rise"},
        {R"("states": [{ "clip": { "tracks": [{ "position": [[]] }] } }])", "[time, x, y, z]"},
        {R"("states": [{ "clip": { "tracks": [{ "turn": [] }] } }])", "no \"turn\""},
    };
    for (const auto& [layer, message] : cases)
        EXPECT_THAT([&] { Control(fmt::format(R"("layers": [{{ {} }}])", layer)); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(message)));
}

TEST(Track, StepsHoldAndCubicKeysFollowTheirSlopes) {
    // Before the first key and after the last one, a track holds the nearest key's value. In
    // between, Step keeps the earlier key right up to the next: at 2.9 it is still 2.
    Track track{.interpolation = Track::Interpolation::Step, .times = {1, 3}, .values = {{2}, {4}}};
    EXPECT_EQ(track.Sample(0).x, 2);
    EXPECT_EQ(track.Sample(2.9f).x, 2);
    EXPECT_EQ(track.Sample(9).x, 4);

    // (t - 1) squared
    track.interpolation = Track::Interpolation::Cubic;
    // A cubic key takes three values: incoming slope, value, outgoing slope. The 9s are the outer
    // slopes, which must not matter. Halfway between times 1 and 3 the curve gives (0 + 4) / 2 + 2
    // * (0 - 4) / 8 = 1.
    track.values = {{9}, {0}, {0}, {4}, {4}, {9}};
    EXPECT_FLOAT_EQ(track.Sample(2).x, 1);
}

}  // namespace
}  // namespace engine
