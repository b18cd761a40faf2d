/*
 * Gives the content check one malformed file for each rule it should enforce on training content,
 * and compares the complete list of faults. The types must be registered and the files added
 * before the check runs.
 */
#include "engine/scene/content/ContentFault.h"
#include "support/training/TrainingRoom.h"
#include "tools/pack/ContentCheck.h"

namespace Orvane {
namespace {

using testing::HasSubstr;

TEST(TrainingContent, TheCheckRefusesMalformedStepsQuestionsRulesAchievementsAndCablesWithFileAndPlace) {
    Context context;
    RegisterTrainingRoom(Service<Registry>());
    // Set before the check, so that the faults the types find in their own data are refused and
    // end up in the report.
    ContentFaults::refuse() = true;
    Service<Library>().AddFiles({
        {"step.jsonc", R"({"type": "Step", "tutorialTextShowDuration": -1})"},
        {"none.jsonc", R"({"type": "QuizData", "QuizQuestion": "Nothing?"})"},
        {"five.jsonc", R"({"type": "QuizData", "QuizQuestion": "Five?",
            "QuizAnswers": [{"Answer": "1"}, {"Answer": "2"}, {"Answer": "3"}, {"Answer": "4"}, {"Answer": "5"}]})"},
        {"rule.jsonc", R"({"type": "EvaluationRule_A_has_happened"})"},
        {"prize.jsonc", R"({"type": "Achievement", "evaluationStateWhenUndefined": "UNDEFINED"})"},
        {"room.jsonc",
         R"({"objects": [{"name": "Cable", "CurveCalculation": {"anchor0": "End"}, "children": [{"name": "End"}]}]})"},
    });
    const auto report = tools::CheckContent();
    EXPECT_THAT(report.faults, testing::UnorderedElementsAre(
                                   HasSubstr("step.jsonc:1: the step step shows its text for -1 seconds"),
                                   HasSubstr("none.jsonc:1: the question \"Nothing?\" has 0 answers"),
                                   HasSubstr("five.jsonc:1: the question \"Five?\" has 5 answers"),
                                   HasSubstr("rule.jsonc:1: the rule rule grades no achievement"),
                                   HasSubstr("prize.jsonc:1: the achievement prize would stay undefined"),
                                   HasSubstr("room.jsonc:1: Object/Cable:CurveCalculation is a cable without an end")));
}

}  // namespace
}  // namespace Orvane
