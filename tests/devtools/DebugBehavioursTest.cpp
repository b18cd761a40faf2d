/*
 * Exercises the development helpers inside a test engine: the frame-rate benchmark, the child
 * toggler, the pattern and rotation probes, and the JSON comparison. Most tests add a component
 * from scene text, set its public fields, advance the virtual time and read the result from the
 * log or the object. The JSON tests call static functions directly, comparing records field by
 * field and feeding malformed text to both readers.
 */
#include "devtools/Register.h"
#include "devtools/benchmark/Benchmarker.h"
#include "devtools/debug/DebugBehaviours.h"
#include "devtools/debug/JsonTest.h"
#include "engine/render/Register.h"
#include "engine/scene/Search.h"
#include "engine/ui/Register.h"
#include "support/scene/TestEngine.h"

namespace Orvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

void Types(Registry& types) {
    RegisterRender(types);
    RegisterUi(types);
    RegisterDevtools(types);
}

class Debug : public testing::Test {
protected:
    // Searches from the newest entry back, so that a repeated message gives its latest wording;
    // the result is empty if nothing matches.
    std::string LastLine(std::string_view containing) const {
        for (auto entry = engine.log.rbegin(); entry != engine.log.rend(); ++entry)
            if (entry->text.find(containing) != std::string::npos) return entry->text;
        return {};
    }

    TestEngine engine{Types};
};

TEST_F(Debug, TheBenchmarkReportsThirtySecondsOfFramesThreeSecondsAfterArming) {
    const Ref<Benchmarker> benchmark = engine.Add(R"({ "Benchmarker": {} })")->GetComponent<Benchmarker>();
    benchmark->Arm();
    // Three seconds of delay and thirty of sampling end at 33, so nothing may be reported at 32.9
    // and exactly one report must be there at 33.1.
    engine.Run(32.9);
    EXPECT_EQ(engine.Logged("Benchmark Results:"), 0);
    engine.Run(0.2);
    ASSERT_EQ(engine.Logged("Benchmark Results:"), 1);
    EXPECT_THAT(LastLine("Benchmark Results:"),
                testing::MatchesRegex("Benchmark Results:\nMin FPS: 59.99.*\nMax FPS: "
                                      "59.99.*\nAverage FPS: 60.*\n99th Percentile FPS: 59.99.*"));
    EXPECT_FALSE(benchmark->started);
    // At 60 frames a second, thirty seconds make 1800 samples; the tolerance allows for the frames
    // at either edge.
    EXPECT_NEAR(benchmark->frameCount, 30 * 60, 2);

    // Armed once more, while disabled: the routines run, but no frame is sampled.
    benchmark->runBenchmark = false;
    engine.Step();
    benchmark->runBenchmark = true;
    engine.Step();
    benchmark->SetEnabled(false);
    engine.Run(34);
    // Without samples the minimum and maximum keep their starting values, the largest float and
    // its negative, and the average and percentile are 0 instead of a division by zero.
    EXPECT_THAT(LastLine("Benchmark Results:"),
                HasSubstr("Min FPS: 3.4028235e+38\nMax FPS: -3.4028235e+38\nAverage FPS: 0\n99th Percentile FPS: 0"));
}

TEST_F(Debug, TheBenchmarkTakesTheSlowEndAsItsPercentile) {
    const Ref<Benchmarker> benchmark = engine.Add(R"({ "Benchmarker": {} })")->GetComponent<Benchmarker>();
    benchmark->Arm();
    engine.Run(5);
    // One frame of a quarter second among some 1,800 others: the percentile's index lies below the slowest.
    engine.options.clock->Advance(0.25);
    engine.Use().Step();
    engine.Run(30);
    // A frame of 0.25 s is 4 frames a second and sets the minimum. One percent of about 1,800
    // sorted samples is an index near 18, well past that single slow frame, so the percentile
    // stays at 60.
    EXPECT_FLOAT_EQ(benchmark->minFps, 4);
    EXPECT_NEAR(benchmark->fps99Percentile, 60, 0.01);
}

TEST_F(Debug, ChildrenAreToggledOnePerFrame) {
    const Ref<SceneObject> parent = engine.Add(R"({ "DebugToggleChildObjects": {}, "children": [
        { "name": "A" }, { "name": "B" }, { "name": "C", "active": false } ] })");
    parent->GetComponent<DebugToggleChildObjects>()->ToggleChildren();
    // The first child changes within the call itself, and each later one waits for another frame.
    EXPECT_FALSE(parent->Child(0).ActiveSelf());
    EXPECT_TRUE(parent->Child(1).ActiveSelf()) << "one child per frame";
    engine.Step(3);
    EXPECT_FALSE(parent->Child(1).ActiveSelf());
    // C began inactive and is now active: each child's own state is inverted, not set to a common
    // value.
    EXPECT_TRUE(parent->Child(2).ActiveSelf());
}

TEST_F(Debug, ThePatternTestSaysWhetherTheWholeIdentifierMatches) {
    const Ref<RegexTest> test = engine.Add(R"({ "RegexTest": {} })")->GetComponent<RegexTest>();
    // The failing identifiers differ from a matching one by an uppercase F, by a missing group and
    // by a leading x. The last would pass if the pattern were merely searched for instead of
    // matched against the whole text.
    const std::pair<std::string_view, bool> cases[] = {{"", true},  // the default identifier
                                                       {"5F3a9c01-d7e2-4b6a-8c10-a0015f3a9c01", false},
                                                       {"5f3a9c01-d7e2-4b6a-a0015f3a9c01", false},
                                                       {"x5f3a9c01-d7e2-4b6a-8c10-a0015f3a9c01", false}};
    for (const auto& [id, verdict] : cases) {
        // The empty entry keeps the component's own identifier, which is expected to match.
        if (!id.empty()) test->id = id;
        // Works as a one-shot trigger: the component tests the identifier on the next frame and
        // clears the flag.
        test->matching = true;
        engine.Step();
        EXPECT_EQ(LastLine("Is match a success"), "Is match a success: " + ToText(verdict)) << id;
        EXPECT_FALSE(test->matching);
    }
}

TEST_F(Debug, ARotationIsCarriedOverWithItsOffsetOrItsAxesConverted) {
    engine.Load(R"({ "name": "Source", "rotation": [0, 10, 0] }, { "name": "Target", "rotation": [0, 100, 0] },
                   { "name": "World", "RotationCopyTest": { "source": "/Source", "target": "/Target" } })");
    const Ref<SceneObject> source = FindByName("Source"), target = FindByName("Target");
    // The offset of 100 - 10 = 90 degrees must be taken before this turn, giving 40 + 90 = 130.
    // Measured afterwards it would be 60, and the target would stay at 100.
    source->SetEulerAngles({0, 40, 0});
    engine.Step();
    EXPECT_THAT(target->Rotation(), IsNear(Quat::Euler(0, 130, 0), 0.01)) << "it stays 90 degrees ahead";

    engine.Load(R"({ "name": "Local source" }, { "name": "Local target" },
                   { "RotationCopyTest": { "source": "/Local source", "target": "/Local target",
                                           "applyWorldRotation": false } })");
    FindByName("Local source")->SetLocalEulerAngles({30, 0, 0});
    engine.Step();
    EXPECT_THAT(FindByName("Local target")->LocalRotation(), IsNear(Quat::Euler(0, -30, 0), 0.01))
        << "the source's x angle turns the target about -y";
}

TEST_F(Debug, BothWritersOfAWorkspaceRecordAreFaithful) {
    const auto differences = JsonTest::Run(nullptr);
    ASSERT_EQ(differences.size(), 10u);
    for (const JsonTest::Difference& difference : differences) EXPECT_FALSE(difference.differs) << difference.label;
    // Each comparison writes one line, so the ten results must show up as ten lines in the log.
    EXPECT_EQ(engine.Logged("is different: False"), 10);
    EXPECT_EQ(engine.Logged("noteProperties.text = Hello World"), 3);

    // The probe's rotation is not normalised, which must not make it differ from itself.
    WorkspaceObjectProperties turned = JsonTest::Probe();
    EXPECT_FALSE(JsonTest::Compare(turned, JsonTest::Probe())[4].differs);
    // Two fields are changed, and exactly two verdicts may flip: the rotation at index 4 and the
    // note's size at index 9. A change that leaked into other entries, or went unnoticed, would
    // alter the list below.
    turned.rotation.w = 0.5f;
    turned.noteProperties->size = Orvane::StickyNoteProperties::Size::large;
    std::vector<bool> verdicts;
    for (const auto& difference : JsonTest::Compare(turned, JsonTest::Probe())) verdicts.push_back(difference.differs);
    EXPECT_THAT(verdicts, ElementsAre(false, false, false, false, true, false, false, false, false, true));
}

TEST_F(Debug, TheProbeSurvivesHostileJson) {
    // Kinds of text that trip JSON readers: each is read or refused with an error, and nothing else happens.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string_view texts[] = {"",
                                      " ",
                                      "[",
                                      "{",
                                      "{\"data\":",
                                      "[1,]",
                                      "{\"a\":1,}",
                                      "{'a':1}",
                                      "[01]",
                                      "[1e999999]",
                                      "[-]",
                                      "[.5]",
                                      "[\"\\uD800\"]",
                                      "[\"\\uDFFF\\uD800\"]",
                                      "[\"\\x41\"]",
                                      "[\"a\nb\"]",
                                      "\xef\xbb\xbf{}",
                                      "[\"\xff\"]",
                                      "{\"name\": [1, 2]}",
                                      "{\"position\": {\"x\": \"1\"}}",
                                      "{\"type\": 99}",
                                      "{\"id\": -1}",
                                      "{\"id\": 1e20}",
                                      "{\"noteProperties\": {\"size\": 7, \"color\": null}}",
                                      "{\"data\": [{}]}",
                                      "{\"data\": [1]}",
                                      "{\"data\": [{}, {}]}",
                                      "{\"data\": {}}",
                                      "null",
                                      "true",
                                      "[]",
                                      "123",
                                      "\"text\"",
                                      deep,
                                      "[1] x"};
    for (const std::string_view text : texts) {
        // Both readers get every text, since a text that one refuses may still trip the other.
        for (const auto read : {&JsonTest::ReadRecord, &JsonTest::ReadSnapshotRecord}) {
            try {
                // The result is ignored, because reading and refusing are equally acceptable. Only
                // Error is caught, so an exception of another type fails the test.
                read(text);
            } catch (const Error&) {
            }
        }
    }
}

}  // namespace
}  // namespace Orvane
