/*
 * Records story events and grades achievements from that record. Events append themselves to the
 * current logger, and an evaluation sets the achievements back to undefined, asks each rule for
 * its verdict on the log and lets the rule type turn that into green, yellow or red. Grades can
 * only get worse within one evaluation, so the order of the rules does not affect the colour.
 * Rules about states replay the log into separate evaluation values, leaving the live values
 * alone. Achievements still undefined at the end take their configured fallback.
 */
#include "training/story/Story.h"

#include "engine/scene/Scene.h"
#include "engine/scene/content/ContentFault.h"

namespace StoryEvaluationSystem {
namespace {

bool Is(const LogEntry& entry, const Shared<StoryEvent>& type) {
    // Events match by asset identity, not by name. An unset type matches no entry, so a rule
    // without its event finds nothing.
    return type && entry.eventType == type;
}

}  // namespace

void StoryEvent::Describe(Type<StoryEvent>& type) {
    type.Field("affectsState", &StoryEvent::affectsState);
    type.Field("valueAfter", &StoryEvent::valueAfter);
    type.Operation("LogEvent", &StoryEvent::LogEvent);
}

void StoryEvent::LogEvent() {
    const auto logger = StoryEventLogger::instance();
    if (!logger) return Log::Warning("No story log in this scene for {}", name);
    // shared_from_this needs the asset to be held by a shared pointer; the cast gets back from the
    // base asset to this type.
    logger->LogEvent(std::static_pointer_cast<StoryEvent>(shared_from_this()));
}

void StoryState::Describe(Type<StoryState>& type) {
    type.Property("Value", &StoryState::Value, &StoryState::SetValue);
    type.Field("startValue", &StoryState::startValue);
    type.Field("evaluationValue", &StoryState::evaluationValue);
    type.Operation("SetValue", &StoryState::SetValue);
    type.Operation("Reset", &StoryState::Reset);
    type.Operation("ResetEvaluationValue", &StoryState::ResetEvaluationValue);
}

void Achievement::Describe(Type<Achievement>& type) {
    type.Field("state", &Achievement::state);
    type.Field("achievementMessage", &Achievement::achievementMessage);
    type.Field("evaluationStateWhenUndefined", &Achievement::evaluationStateWhenUndefined)
        .Tooltip("Status for evaluation when UNDEFINED");
}

void Achievement::OnLoaded() {
    // Keeps the fallback defined, so Evaluate can rely on it to leave no achievement undefined.
    if (evaluationStateWhenUndefined == AchievementState::UNDEFINED) {
        ContentFault("the achievement {} would stay undefined after an evaluation; it turns red instead", name);
        evaluationStateWhenUndefined = AchievementState::RED;
    }
}

void Achievement::Greenlight(const EvaluationRule&) {
    // Yellow and red stick: a SHOULD rule that fails and a MUST rule that holds give yellow in
    // either order.
    if (state != AchievementState::YELLOW && state != AchievementState::RED) state = AchievementState::GREEN;
}

void Achievement::LowerToYellow(const EvaluationRule& rule) {
    if (state == AchievementState::RED) return;
    state = AchievementState::YELLOW;
    // Among several failed rules of this grade the last one's message stays, but a red one's
    // message is kept by the return above.
    achievementMessage = rule.messageWhenFailed;
}

void Achievement::ToRed(const EvaluationRule& rule) {
    // Red overrides every state, and a further red rule replaces the message of the earlier one.
    state = AchievementState::RED;
    achievementMessage = rule.messageWhenFailed;
}

void Achievement::Evaluate() {
    if (state == AchievementState::UNDEFINED) state = evaluationStateWhenUndefined;
}

std::string Achievement::StateAsString() const {
    const AchievementState shown = state == AchievementState::UNDEFINED ? evaluationStateWhenUndefined : state;
    return shown == AchievementState::UNDEFINED ? "" : std::string(EnumName(shown));
}

void EvaluationRule::StateCondition::Describe(Type<StateCondition>& type) {
    type.Field("state", &StateCondition::state);
    type.Field("mustBeTrue", &StateCondition::mustBeTrue);
}

void EvaluationRule::Describe(Type<EvaluationRule>& type) {
    type.Field("ruleType", &EvaluationRule::ruleType);
    type.Field("messageWhenFailed", &EvaluationRule::messageWhenFailed);
    type.Field("achievement", &EvaluationRule::achievement);
}

void EvaluationRule::OnLoaded() {
    // Only reports; the logger's Validate takes such a rule out of its list.
    if (!achievement) ContentFault("the rule {} grades no achievement, so it is left out", name);
}

void EvaluationRule_A_has_happened::Describe(Type<EvaluationRule_A_has_happened>& type) {
    type.Base<EvaluationRule>();
    type.Field("eventType_A", &EvaluationRule_A_has_happened::eventType_A);
}

std::optional<bool> EvaluationRule_A_has_happened::CheckCompliance(const std::vector<LogEntry>& log) const {
    // Gives a verdict for every log, so the rule is never "not applicable": an empty log yields
    // false, which turns a MUST rule red.
    return std::ranges::any_of(log, [&](const LogEntry& entry) { return Is(entry, eventType_A); });
}

void EvaluationRule_A_before_B::Describe(Type<EvaluationRule_A_before_B>& type) {
    type.Base<EvaluationRule>();
    type.Field("eventType_A", &EvaluationRule_A_before_B::eventType_A)
        .Tooltip("If there is a B, there must be an A before that.");
    type.Field("eventType_B", &EvaluationRule_A_before_B::eventType_B);
}

std::optional<bool> EvaluationRule_A_before_B::CheckCompliance(const std::vector<LogEntry>& log) const {
    bool seenA = false;
    for (const LogEntry& entry : log) {
        // Updated before the test for B, so if both are the same event, its first entry complies.
        // A then B gives true, B then A gives false, and A alone gives no verdict.
        seenA = seenA || Is(entry, eventType_A);
        if (Is(entry, eventType_B)) return seenA;
    }
    return std::nullopt;
}

void EvaluationRule_B_after_A::Describe(Type<EvaluationRule_B_after_A>& type) {
    type.Base<EvaluationRule>();
    type.Field("eventType_A", &EvaluationRule_B_after_A::eventType_A)
        .Tooltip("If there is an A, there must be a B afterwards.");
    type.Field("eventType_B", &EvaluationRule_B_after_A::eventType_B);
}

std::optional<bool> EvaluationRule_B_after_A::CheckCompliance(const std::vector<LogEntry>& log) const {
    const auto firstA = std::ranges::find_if(log, [&](const LogEntry& entry) { return Is(entry, eventType_A); });
    if (firstA == log.end()) return std::nullopt;
    // Starts at the first A itself, and any B from there on is enough: A, B, A complies, while B,
    // A does not.
    return std::any_of(firstA, log.end(), [&](const LogEntry& entry) { return Is(entry, eventType_B); });
}

void EvaluationRule_State_Check::Describe(Type<EvaluationRule_State_Check>& type) {
    type.Base<EvaluationRule>();
    type.Field("eventType_A", &EvaluationRule_State_Check::eventType_A);
    type.Field("conditions", &EvaluationRule_State_Check::conditions)
        .Tooltip("States have to meet all those conditions when (before) the event happened. Checks all occurences.");
}

std::optional<bool> EvaluationRule_State_Check::CheckCompliance(const std::vector<LogEntry>& log) const {
    const auto logger = StoryEventLogger::instance();
    bool any = false;
    for (const LogEntry& entry : log) {
        if (!Is(entry, eventType_A)) continue;
        any = true;
        // Passes the entry by reference because the replay finds it by address; `log` therefore
        // has to be the logger's own log, as it is when Evaluate calls this. Without a logger the
        // evaluation values are compared as they stand.
        if (logger) logger->ReplayEvluationStatesTo(entry);
        for (const StateCondition& condition : conditions) {
            // The state must equal `mustBeTrue`, so false demands a false state. The first
            // mismatch at any occurrence settles the verdict; conditions without a state are
            // passed over.
            if (condition.state && condition.state->evaluationValue != condition.mustBeTrue) return false;
        }
    }
    // With no conditions, a single A is enough for true.
    return any ? std::optional(true) : std::nullopt;
}

void StoryEventLogger::Describe(Type<StoryEventLogger>& type) {
    type.Field("rules", &StoryEventLogger::rules);
    type.Field("statesToReset", &StoryEventLogger::statesToReset);
    type.Field("achievements", &StoryEventLogger::achievements);
    type.Operation("Reset", &StoryEventLogger::Reset);
    type.Operation("Evaluate", &StoryEventLogger::Evaluate);
}

void StoryEventLogger::Validate() {
    // Evaluate dereferences each rule and its achievement without a check and relies on this
    // filter. Nothing is reported here, as a rule without an achievement reports itself on
    // loading.
    std::erase_if(rules, [](const Shared<EvaluationRule>& rule) { return !rule || !rule->achievement; });
    // The sum makes both erasures run; a short-circuiting "or" would skip the second once the
    // first had removed something.
    if (std::erase(statesToReset, nullptr) + std::erase(achievements, nullptr) > 0) {
        ContentFault("{} lists an empty state or achievement; it goes on without it", Label());
    }
}

void StoryEventLogger::OnCreate() {
    // The first logger stays the current one. A later one destroys its own object and returns
    // before subscribing, so it does not react to scene loads.
    if (current()) {
        Owner().Destroy();
        return;
    }
    current() = this;
    Scenes::OnLoaded().Subscribe(this, [this](Scene& scene) {
        if (scene.Name() == "StartScene") Reset();
    });
}

void StoryEventLogger::OnStart() {
    // Starts from a clean log, so events logged before this call are dropped.
    Reset();
}

void StoryEventLogger::OnDestroy() {
    // A duplicate destroyed in OnCreate also comes through here and must not clear the reference
    // to the logger that stays.
    if (current() == this) current() = nullptr;
}

void StoryEventLogger::LogEvent(const Shared<StoryEvent>& type) {
    Log::Info(this, "Logging event: {}", type->name);
    // Appends before raising, so listeners find the new entry in the log. Growth can move the
    // entries: keep no reference to one across this call.
    eventLog.push_back({type, Time::Now()});
    OnNewEvent.Raise();
}

void StoryEventLogger::Reset() {
    eventLog.clear();
    for (const Shared<StoryState>& state : statesToReset) state->Reset();
    for (const Shared<Achievement>& achievement : achievements)
        achievement->state = Achievement::AchievementState::UNDEFINED;
    // Raised last, when the log is empty and the states are back at their start. Achievement
    // messages stay until Evaluate clears them.
    OnNewEvent.Raise();
}

void StoryEventLogger::ReplayEvluationStatesTo(const LogEntry& entry) {
    // Each replay starts from the start values of the listed states, so a state that a rule checks
    // belongs in `statesToReset`; others keep what an earlier replay left.
    for (const Shared<StoryState>& state : statesToReset) state->ResetEvaluationValue();
    for (const LogEntry& each : eventLog) {
        // Compares addresses, since the same event can be logged more than once; a copy of an
        // entry would match nothing and the whole log would be replayed. The entry's own effect is
        // left out: with lamp on, A, lamp off, a replay to A ends with the lamp on.
        if (&each == &entry) break;
        if (each.eventType && each.eventType->affectsState) {
            each.eventType->affectsState->evaluationValue = each.eventType->valueAfter;
        }
    }
}

void StoryEventLogger::Evaluate() {
    Log::Info(this, "========= NEW EVALUATION =========");
    // Clears earlier grades first, so evaluating again does not inherit a sticky yellow or red.
    // This covers the listed achievements, so one that a rule grades belongs in the list.
    for (const Shared<Achievement>& achievement : achievements) {
        achievement->achievementMessage.clear();
        achievement->state = Achievement::AchievementState::UNDEFINED;
    }
    for (const Shared<EvaluationRule>& rule : rules) {
        const std::optional<bool> verdict = rule->CheckCompliance(eventLog);
        // No verdict leaves the achievement as it is. If none of its rules applies, it stays
        // undefined until the fallback below, red by default.
        if (!verdict) {
            Log::Info(this, "Rule {} is not applicable.", rule->name);
            continue;
        }
        Log::Info(this, "Rule {} evaluates to: {}", rule->name, *verdict ? "True" : "False");
        Log::Info(this, "-- Message: {}", rule->messageWhenFailed);
        Achievement& graded = *rule->achievement;
        using enum EvaluationRule::RuleType;
        // For MUST and SHOULD a false verdict lowers the grade, for MUSTNOT and SHOULDNOT a true
        // one does. So a forbidden event that has happened (true, MUSTNOT) gives red, and under
        // SHOULDNOT yellow.
        switch (rule->ruleType) {
        case MUST: *verdict ? graded.Greenlight(*rule) : graded.ToRed(*rule); break;
        case SHOULD: *verdict ? graded.Greenlight(*rule) : graded.LowerToYellow(*rule); break;
        case MUSTNOT: *verdict ? graded.ToRed(*rule) : graded.Greenlight(*rule); break;
        case SHOULDNOT: *verdict ? graded.LowerToYellow(*rule) : graded.Greenlight(*rule); break;
        }
    }
    std::string report;
    for (const Shared<Achievement>& achievement : achievements) {
        // Has to follow all the rules: a fallback applied earlier could set red, which a later
        // Greenlight would not lift.
        achievement->Evaluate();
        report += fmt::format("\n{}: {}", achievement->name, achievement->StateAsString());
    }
    Log::Info(this, "========= ACHIEVEMENT RESULTS ==========={}", report);
}

}  // namespace StoryEvaluationSystem
