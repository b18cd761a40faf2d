/*
 * Follows a story from logged events to graded achievements and their display. Events are written
 * to a logger, rules judge the order of the log, and Evaluate turns their verdicts into a colour
 * and a message per achievement. The fixture's event a turns the lamp on and b turns it off, so a
 * string such as "ab" describes a whole story, one letter per event. Some tests call the rules
 * directly on a log built by hand, others go through the logger, which must exist before events
 * are logged.
 */
#include "support/training/TrainingRoom.h"
#include "training/story/Displays.h"
#include "training/story/Story.h"

namespace StoryEvaluationSystem {
namespace {

using Orvane::RegisterTrainingRoom;
using State = Achievement::AchievementState;

struct Story : testing::Test {
    TestEngine engine{RegisterTrainingRoom};

    Story() {
        engine.AddFile("a.jsonc", R"({"type": "StoryEvent", "affectsState": "lamp", "valueAfter": true})");
        engine.AddFile("b.jsonc", R"({"type": "StoryEvent", "affectsState": "lamp", "valueAfter": false})");
        engine.AddFile("lamp.jsonc", R"({"type": "StoryState"})");
        engine.AddFile("safety.jsonc", R"({"type": "Achievement"})");
        engine.AddFile("tidy.jsonc", R"({"type": "Achievement"})");
        engine.AddFile("lost.jsonc", R"({"type": "Achievement"})");
        engine.AddFile("must-a.jsonc", R"({"type": "EvaluationRule_A_has_happened", "eventType_A": "a",
            "achievement": "safety", "messageWhenFailed": "Switch the lamp on."})");
        // Graded as SHOULD, so a failure costs less than with must-a: yellow instead of red.
        engine.AddFile("should-b.jsonc",
                       R"({"type": "EvaluationRule_B_after_A", "ruleType": "SHOULD", "eventType_A": "a",
            "eventType_B": "b", "achievement": "safety", "messageWhenFailed": "Switch it off again."})");
        engine.AddFile("a-before-b.jsonc",
                       R"({"type": "EvaluationRule_A_before_B", "eventType_A": "a", "eventType_B": "b",
            "achievement": "tidy"})");
        // Its achievement is missing from the logger's list, which shows what happens to one that
        // is graded but never cleared.
        engine.AddFile("lost-rule.jsonc",
                       R"({"type": "EvaluationRule_A_has_happened", "eventType_A": "a", "achievement": "lost"})");
    }
    // Takes the rules as the inside of a JSON list, names in quotes and separated by commas; an
    // empty text gives a logger without rules.
    Ref<StoryEventLogger> Logger(const std::string& rules) {
        engine.Add(fmt::format(R"({{"StoryEventLogger": {{"rules": [{}], "statesToReset": ["lamp"],
            "achievements": ["safety", "tidy"]}}}})",
                               rules));
        engine.Step();
        return StoryEventLogger::instance();
    }
    void Log(const std::string& events) {
        for (const char name : events) LoadAsset<StoryEvent>(std::string(1, name))->LogEvent();
    }
    // Builds the log entries without a logger, for rules that look at nothing but the order.
    static std::vector<LogEntry> Entries(const std::string& events) {
        std::vector<LogEntry> log;
        for (const char name : events) log.push_back({LoadAsset<StoryEvent>(std::string(1, name))});
        return log;
    }
    static Shared<Achievement> Get(const char* name) { return LoadAsset<Achievement>(name); }
};

TEST_F(Story, RulesJudgeTheOrderOfEvents) {
    EvaluationRule_A_has_happened happened;
    happened.eventType_A = LoadAsset<StoryEvent>("a");
    EvaluationRule_A_before_B before;
    EvaluationRule_B_after_A after;
    before.eventType_A = after.eventType_A = LoadAsset<StoryEvent>("a");
    before.eventType_B = after.eventType_B = LoadAsset<StoryEvent>("b");
    EvaluationRule_A_before_B same;
    EvaluationRule_B_after_A sameAfter;
    // With the same event as A and B, both order rules are expected to agree: true once it has
    // happened, otherwise no verdict.
    same.eventType_A = same.eventType_B = sameAfter.eventType_A = sameAfter.eventType_B = LoadAsset<StoryEvent>("a");
    using V = std::optional<bool>;
    struct Case {
        const char* log;
        V happened, before, after, same;
    };
    // Empty braces mean that the rule does not apply. For "b" alone there is no a that something
    // should follow, so "after" gives no verdict while "before" fails; for "a" alone it is the
    // other way round. In "aba" the last a has no b behind it, and "after" still holds.
    for (const Case& c :
         {Case{"", false, {}, {}, {}}, Case{"aba", true, true, true, true}, Case{"ba", true, false, false, true},
          Case{"b", false, false, {}, {}}, Case{"a", true, {}, false, true}}) {
        SCOPED_TRACE(c.log);
        const auto log = Entries(c.log);
        EXPECT_EQ(happened.CheckCompliance(log), c.happened);
        EXPECT_EQ(before.CheckCompliance(log), c.before);
        EXPECT_EQ(after.CheckCompliance(log), c.after);
        EXPECT_EQ(same.CheckCompliance(log), c.same);
        EXPECT_EQ(sameAfter.CheckCompliance(log), c.same);
    }
}

TEST_F(Story, AStateCheckReplaysTheLogBeforeEachOccurrence) {
    const auto logger = Logger("");
    EvaluationRule_State_Check check;
    check.eventType_A = LoadAsset<StoryEvent>("b");
    // The condition asks for the lamp to be on at the moment b happens, before b itself has its
    // effect.
    check.conditions = {{LoadAsset<StoryState>("lamp"), true}};
    Log("ab");
    EXPECT_EQ(check.CheckCompliance(logger->EventLog()), true) << "the lamp was on before the b";
    // The log is now a, b, b. Replaying what came before the last b gives on, then off, so one
    // failing occurrence is enough to fail the rule.
    Log("b");
    EXPECT_EQ(check.CheckCompliance(logger->EventLog()), false) << "the first b switched it off before the second";
    EXPECT_EQ(check.CheckCompliance({}), std::nullopt);
}

TEST_F(Story, AnAchievementOnlyFallsAndKeepsTheMessageOfTheRuleThatLoweredItLast) {
    const auto logger = Logger(R"("must-a", "should-b", "a-before-b", "lost-rule")");
    // With an empty log must-a fails outright, while the rules about b after a and a before b have
    // no verdict. That is why safety carries the message of must-a.
    logger->Evaluate();
    EXPECT_EQ(Get("safety")->state, State::RED) << "an empty log: nothing happened";
    EXPECT_EQ(Get("safety")->GetAchievementMessage(), "Switch the lamp on.");
    EXPECT_EQ(Get("tidy")->state, State::RED) << "no rule applied: the state for undefined";
    EXPECT_EQ(Get("lost")->state, State::RED) << "graded, though the logger does not list it";

    // Set by hand to tell clearing from lowering. Evaluate resets the achievements on the logger's
    // list first; this one keeps its yellow, and a fulfilled rule does not raise it.
    Get("lost")->state = State::YELLOW;
    // Now must-a is met and should-b is not, since no b follows, so safety ends at yellow with the
    // message of should-b.
    Log("a");
    logger->Evaluate();
    EXPECT_EQ(Get("safety")->state, State::YELLOW);
    EXPECT_EQ(Get("safety")->GetAchievementMessage(), "Switch it off again.");
    logger->Evaluate();
    EXPECT_EQ(Get("safety")->state, State::YELLOW) << "the same again";
    EXPECT_EQ(Get("lost")->state, State::YELLOW) << "not cleared before, so the green rule cannot lift it";
    Log("b");
    // The log is a, b, which meets the three rules on safety and tidy, so both come out green from
    // their cleared state.
    logger->Evaluate();
    EXPECT_EQ(Get("safety")->state, State::GREEN);
    EXPECT_EQ(Get("safety")->StateAsString(), "GREEN");
    EXPECT_EQ(Get("tidy")->state, State::GREEN);

    logger->Reset();
    EXPECT_TRUE(logger->EventLog().empty());
    EXPECT_EQ(Get("safety")->state, State::UNDEFINED);
}

TEST_F(Story, TheResultsScreenGradesAsItOpensAndTheStopwatchShowsItsStartTime) {
    Logger(R"("must-a")");
    engine.Add(R"({"Stopwatch": {}, "StopwatchStarter": {}})");
    engine.Step();
    Log("a");
    // 125 s are 2 * 60 + 5, shown as "2min 5sec".
    engine.Run(125);
    // Evaluate is not called in this test; the screen has to grade as it opens for safety to turn
    // green below.
    const auto screen = engine.Add(R"({"AchievementMenuController": {}, "children": [
        {"name": "Time", "Text": {}, "StopwatchDisplay": {}},
        {"name": "Log", "Text": {}, "ShowEventLog": {}},
        {"name": "Safety", "Image": {}, "VRAchievementDisplay": {"achievement": "safety", "image": "."}}]})");
    engine.Step();
    EXPECT_EQ(screen->FindChild("Time")->GetComponent<ui::Text>()->GetText(), "2min 5sec");
    EXPECT_EQ(Get("safety")->state, State::GREEN);
    EXPECT_EQ(screen->FindChild("Safety")->GetComponent<ui::Image>()->GetColor(),
              screen->FindChild("Safety")->GetComponent<VRAchievementDisplay>()->tintGreen);
    // No frame is run before the check, so the log display must take up the new event at once.
    Log("b");
    EXPECT_EQ(screen->FindChild("Log")->GetComponent<ui::Text>()->GetText(), "a\nb\n");
    // The stopwatch would have reached 2min 15sec by now, but the display keeps the time it read
    // on opening.
    engine.Run(10);
    EXPECT_EQ(screen->FindChild("Time")->GetComponent<ui::Text>()->GetText(), "2min 5sec") << "not refreshed";
}

TEST_F(Story, ARuleWithoutAnAchievementIsRefusedAndLeftOut) {
    engine.AddFile("orphan.jsonc", R"({"type": "EvaluationRule_A_has_happened", "eventType_A": "a"})");
    const auto logger = Logger(R"("orphan", "must-a")");
    EXPECT_EQ(engine.Logged("the rule orphan grades no achievement"), 1);
    EXPECT_EQ(logger->rules.size(), 1u);
    // The evaluation has to get through with the remaining rule alone; there is no further check
    // on its result.
    logger->Evaluate();
}

}  // namespace
}  // namespace StoryEvaluationSystem
