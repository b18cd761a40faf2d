#pragma once

#include "engine/scene/content/Asset.h"
#include "training/Prelude.h"

namespace StoryEvaluationSystem {

using namespace engine;

class StoryState;
struct LogEntry;

/// A kind of event of the story; the asset is its identity and its name its display name.
///
///     { "type": "StoryEvent", "affectsState": "story/lamp-on", "valueAfter": true }
class StoryEvent : public Asset {
public:
    static void Describe(Type<StoryEvent>& type);

    /// Appends this event to the scene's log.
    void LogEvent();

    Shared<StoryState> affectsState;  ///< Which state it leaves at `valueAfter`, when a rule replays the log.
    bool valueAfter = false;
};

/// A boolean of the story that content sets directly; a replay of the log works on `evaluationValue` instead.
class StoryState : public Asset {
public:
    static void Describe(Type<StoryState>& type);

    bool Value() const { return _value; }
    void SetValue(bool value) { _value = value; }
    void Reset() { _value = startValue; }
    void ResetEvaluationValue() { evaluationValue = startValue; }

    bool startValue = false;
    bool evaluationValue = false;

private:
    void OnLoaded() override { _value = evaluationValue = startValue; }

    bool _value = false;
};

class EvaluationRule;

/// A graded outcome: green, yellow or red, with the message of the rule that lowered it.
class Achievement : public Asset {
public:
    enum class AchievementState { UNDEFINED, GREEN, YELLOW, RED };

    static void Describe(Type<Achievement>& type);

    void SetAchievementMessage(std::string message) { achievementMessage = std::move(message); }
    const std::string& GetAchievementMessage() const { return achievementMessage; }

    /// Green unless already lowered; the message stays.
    void Greenlight(const EvaluationRule& rule);
    /// Yellow with the rule's message, unless red.
    void LowerToYellow(const EvaluationRule& rule);
    void ToRed(const EvaluationRule& rule);
    /// An undefined state takes `evaluationStateWhenUndefined`.
    void Evaluate();
    /// "GREEN", "YELLOW" or "RED", reading undefined as `evaluationStateWhenUndefined`.
    std::string StateAsString() const;

    AchievementState state = AchievementState::UNDEFINED;
    std::string achievementMessage;
    AchievementState evaluationStateWhenUndefined = AchievementState::RED;  ///< "Status for evaluation when UNDEFINED"

private:
    void OnLoaded() override;
};

/// One rule of the evaluation and the achievement it grades.
class EvaluationRule : public Asset {
public:
    enum class RuleType { MUST, SHOULD, MUSTNOT, SHOULDNOT };

    struct StateCondition {
        static void Describe(Type<StateCondition>& type);

        Shared<StoryState> state;
        bool mustBeTrue = false;
    };

    static void Describe(Type<EvaluationRule>& type);

    /// True, false, or empty when the rule does not apply to this log.
    virtual std::optional<bool> CheckCompliance(const std::vector<LogEntry>& log) const = 0;

    RuleType ruleType = RuleType::MUST;
    std::string messageWhenFailed;
    Shared<Achievement> achievement;

protected:
    void OnLoaded() override;
};

class EvaluationRule_A_has_happened : public EvaluationRule {
public:
    static void Describe(Type<EvaluationRule_A_has_happened>& type);
    std::optional<bool> CheckCompliance(const std::vector<LogEntry>& log) const override;

    Shared<StoryEvent> eventType_A;
};

/// "If there is a B, there must be an A before that." Only the first B counts.
class EvaluationRule_A_before_B : public EvaluationRule {
public:
    static void Describe(Type<EvaluationRule_A_before_B>& type);
    std::optional<bool> CheckCompliance(const std::vector<LogEntry>& log) const override;

    Shared<StoryEvent> eventType_A, eventType_B;
};

/// "If there is an A, there must be a B afterwards."
class EvaluationRule_B_after_A : public EvaluationRule {
public:
    static void Describe(Type<EvaluationRule_B_after_A>& type);
    std::optional<bool> CheckCompliance(const std::vector<LogEntry>& log) const override;

    Shared<StoryEvent> eventType_A, eventType_B;
};

/// "States have to meet all those conditions when (before) the event happened. Checks all occurences."
class EvaluationRule_State_Check : public EvaluationRule {
public:
    static void Describe(Type<EvaluationRule_State_Check>& type);
    std::optional<bool> CheckCompliance(const std::vector<LogEntry>& log) const override;

    Shared<StoryEvent> eventType_A;
    std::vector<StateCondition> conditions;
};

struct LogEntry {
    Shared<StoryEvent> eventType;
    double timestamp = 0;  ///< Engine time in seconds.
};

/// The scene's log of story events, which grades the achievements by its rules when a results screen opens.
class StoryEventLogger : public Component {
public:
    static void Describe(Type<StoryEventLogger>& type);

    static Ref<StoryEventLogger> instance() { return current(); }

    void LogEvent(const Shared<StoryEvent>& type);
    /// Empties the log, puts the listed states to their start and the achievements to undefined.
    void Reset();
    /// The listed states' evaluation values as the log leaves them just before `entry`.
    void ReplayEvluationStatesTo(const LogEntry& entry);
    void Evaluate();
    const std::vector<LogEntry>& EventLog() const { return eventLog; }

    std::vector<Shared<EvaluationRule>> rules;
    std::vector<Shared<StoryState>> statesToReset;
    std::vector<Shared<Achievement>> achievements;
    /// After every logged event and every reset.
    Event<> OnNewEvent;

private:
    static inline const Static<Ref<StoryEventLogger>> current;

    void Validate() override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    std::vector<LogEntry> eventLog;
};

}  // namespace StoryEvaluationSystem
