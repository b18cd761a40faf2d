/*
 * Decides when checks and setters run, when they finish and when a check sends its event. A check
 * evaluates on entry and, with everyFrame, in each frame, and writes the outcome to Result. Once
 * met, it sends its event and finishes, as far as evaluationType allows. The Required checks of a
 * state must all be met and share that answer for one frame through RequiredAnswers. A setter
 * calls SetState() on the same schedule.
 */
#include "training/fsm-actions/TavorinStateAction.h"

namespace Fsm::Actions {
namespace {

/// Which states have all their `Required` checks met, as found in one frame.
struct RequiredAnswers {
    std::uint64_t lastFrameCount = ~std::uint64_t{0};
    std::map<std::pair<const fsm::State*, std::uint64_t>, bool> currentFrameCache;  ///< By state and stay.
};

}  // namespace

void TavorinStateAction::Describe(Type<TavorinStateAction>& type) {
    type.Base<fsm::Action>();
    type.Field("everyFrame", &TavorinStateAction::everyFrame);
}

void TavorinStateAction::Reset() {
    Action::Reset();
    everyFrame = false;
}

void TavorinCheck::Describe(Type<TavorinCheck>& type) {
    type.Base<TavorinStateAction>();
    type.Field("evaluationType", &TavorinCheck::evaluationType);
    type.Field("Result", &TavorinCheck::Result);
    type.Field("stayMet", &TavorinCheck::stayMet);
    type.Field("sendEvent", &TavorinCheck::sendEvent);
}

void TavorinCheck::Reset() {
    TavorinStateAction::Reset();
    // Has to follow the base Reset(), which sets everyFrame to false.
    everyFrame = true;
    sendEvent = {std::string(fsm::finishedEvent)};
    Result = Parameter<bool>::None();
    conditionWasMetOnce = false;
    stayMet = false;
    evaluationType = EvaluationType::Required;
}

std::optional<std::string> TavorinCheck::Misconfiguration() const {
    // Only a target written as a path can be checked before the machine runs.
    const Target& target = FsmGameObject();
    if (!target.constant || !*target.constant || TargetFits()) return std::nullopt;
    return fmt::format("\"{}\" carries no {}", (*target.constant)->Name(), TargetKind());
}

void TavorinCheck::OnEnter() {
    CheckConfiguration();
    Evaluate();
}

void TavorinCheck::OnFrame() {
    if (everyFrame) Evaluate();
}

void TavorinCheck::OnExit() {
    conditionWasMetOnce = false;
}

void TavorinCheck::Evaluate() {
    // HeldByMemory() is asked first, so a held check does not evaluate its condition again.
    const bool met = HeldByMemory() || EvaluateCondition();
    Set(Result, met);
    if (!met) return;
    conditionWasMetOnce = true;
    switch (evaluationType) {
    case EvaluationType::Sufficient: break;
    case EvaluationType::Required:
        if (!AllRequiredMet()) return;
        break;
    case EvaluationType::StoreFsmBoolOnly: return;
    }
    SendEvent(sendEvent);
    Finish();
}

bool TavorinCheck::AllRequiredMet() {
    auto& cache = Service<RequiredAnswers>();
    if (cache.lastFrameCount != Time::Frame()) {
        cache.currentFrameCache.clear();
        cache.lastFrameCount = Time::Frame();
    }
    // The answer starts as true and falls at the first sibling not met. With Required checks A, B
    // and C where only B fails, A walks the siblings and stores false; C reads that later in the
    // frame without a walk.
    const auto [entry, isNew] = cache.currentFrameCache.try_emplace({&GetState(), Machine().StayNumber()}, true);
    if (!isNew) return entry->second;
    for (const fsm::ActionSlot& slot : Siblings()) {
        auto* other = dynamic_cast<TavorinCheck*>(slot.action.get());
        if (!other || other == this || !other->enabled || other->evaluationType != EvaluationType::Required) continue;
        if (!other->HeldByMemory() && !other->EvaluateCondition()) {
            entry->second = false;
            break;
        }
    }
    return entry->second;
}

void TavorinSetter::OnEnter() {
    SetState();
    if (!everyFrame) Finish();
}

void TavorinSetter::OnFrame() {
    if (everyFrame) SetState();
}

}  // namespace Fsm::Actions
