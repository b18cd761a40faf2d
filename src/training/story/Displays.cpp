/*
 * Puts the story's results and progress on UI widgets. Achievement icons and state toggles poll
 * their asset each frame and write on a difference, so they pick up an evaluation without being
 * told. The event list is rebuilt when the logger raises its event, and the stopwatch text is
 * written once at start. A results screen triggers the grading itself through the logger, whose
 * verdicts the polling displays then read from the shared achievement assets.
 */
#include "training/story/Displays.h"

#include "engine/scene/Search.h"
#include "rooms/InfoPopup.h"

namespace StoryEvaluationSystem {

void AchievementDisplay::Describe(Type<AchievementDisplay>& type) {
    // Required because the methods below dereference `achievement` without a check; the label and
    // the image are optional.
    type.Field("achievement", &AchievementDisplay::achievement).Required();
    type.Field("label", &AchievementDisplay::label);
    type.Field("iconBlank", &AchievementDisplay::iconBlank);
    type.Field("iconGreen", &AchievementDisplay::iconGreen);
    type.Field("iconYellow", &AchievementDisplay::iconYellow);
    type.Field("iconRed", &AchievementDisplay::iconRed);
    type.Field("tintBlank", &AchievementDisplay::tintBlank);
    type.Field("tintGreen", &AchievementDisplay::tintGreen);
    type.Field("tintYellow", &AchievementDisplay::tintYellow);
    type.Field("tintRed", &AchievementDisplay::tintRed);
}

void AchievementDisplay::OnStart() {
    if (label) label->SetPhrase(Orvane::Common::InfoPopup::LocalizedName(achievement->name));
    image = GetComponent<ui::Image>();
}

void AchievementDisplay::Show(ui::Image& shown) const {
    using enum Achievement::AchievementState;
    const Achievement::AchievementState state = achievement->state;
    // UNDEFINED has no branch of its own and falls through to the blank icon and, below, the blank
    // tint.
    const ui::Sprite& icon = state == GREEN    ? iconGreen
                             : state == YELLOW ? iconYellow
                             : state == RED    ? iconRed
                                               : iconBlank;
    const Color tint = state == GREEN ? tintGreen : state == YELLOW ? tintYellow : state == RED ? tintRed : tintBlank;
    // Compares before writing, so an unchanged state leaves the image untouched although this runs
    // every frame.
    if (!(shown.sprite == icon)) shown.sprite = icon;
    if (shown.GetColor() != tint) shown.SetColor(tint);
}

void AchievementDisplay::OnFrame() {
    if (image) Show(*image);
}

void VRAchievementDisplay::Describe(Type<VRAchievementDisplay>& type) {
    type.Base<AchievementDisplay>();
    type.Field("image", &VRAchievementDisplay::image);
    type.Field("description", &VRAchievementDisplay::description);
}

void VRAchievementDisplay::OnFrame() {
    if (image) Show(*image);
    // `shownMessage` starts empty, so the description keeps its own text until the first message
    // that is not empty. Later a cleared message empties it too.
    if (description && shownMessage != achievement->achievementMessage) {
        shownMessage = achievement->achievementMessage;
        description->SetPhrase(Orvane::Common::InfoPopup::LocalizedName(shownMessage));
    }
}

void AchievementMenuController::Describe(Type<AchievementMenuController>& type) {
    type.Field("mainMenuSceneName", &AchievementMenuController::mainMenuSceneName).Header("Scenes");
    type.Field("restartSceneName", &AchievementMenuController::restartSceneName);
}

void AchievementMenuController::OnStart() {
    if (const auto logger = StoryEventLogger::instance()) logger->Evaluate();
}

void ShowEventLog::Describe(Type<ShowEventLog>&) {}

void ShowEventLog::OnStart() {
    text = GetComponent<ui::Text>();
    if (text) text->SetText("");
    // Looks for the logger once, here: one that appears later is not followed. Events already in
    // the log show up at the next raise.
    if (const auto logger = StoryEventLogger::instance()) logger->OnNewEvent.Subscribe(this, &ShowEventLog::Refresh);
}

void ShowEventLog::Refresh() {
    const auto logger = StoryEventLogger::instance();
    if (!text || !logger) return;
    std::string lines;
    // Rebuilds the whole list, so a reset, which raises the same event on an empty log, clears the
    // text. `eventType` is set in each entry because LogEvent dereferences it before appending.
    for (const LogEntry& entry : logger->EventLog())
        lines += Orvane::Common::InfoPopup::LocalizedName(entry.eventType->name).Resolve() + "\n";
    text->SetText(lines);
}

void ShowStateAsUIToggle::Describe(Type<ShowStateAsUIToggle>& type) {
    type.Field("state", &ShowStateAsUIToggle::state).Required();
}

void ShowStateAsUIToggle::OnFrame() {
    // The state wins: a toggle switched by hand is put back on the next frame unless the state
    // changes too. This reads the live value, which a replay of the log does not touch.
    if (const auto toggle = GetComponent<ui::Toggle>(); toggle && toggle->IsOn() != state->Value()) {
        toggle->SetIsOn(state->Value());
    }
}

void Stopwatch::Describe(Type<Stopwatch>& type) {
    type.Operation("StartStopwatch", &Stopwatch::StartStopwatch);
}

void StopwatchStarter::Describe(Type<StopwatchStarter>& type) {
    type.Field("invokeAtStart", &StopwatchStarter::invokeAtStart);
    type.Operation("StartStopwatch", &StopwatchStarter::StartStopwatch);
}

void StopwatchStarter::StartStopwatch() {
    // Inactive objects count in the search. Starting a running stopwatch sets its start time anew,
    // so the time begins again from zero.
    if (const auto watch = FindFirst<Stopwatch>(Inactive::Include)) watch->StartStopwatch();
}

void StopwatchDisplay::Describe(Type<StopwatchDisplay>&) {}

std::string StopwatchDisplay::Format(double elapsed) {
    // Negative times become 0 and fractions are cut off: 125.7 gives 125, shown as "2min 5sec".
    // There are no hours, so 3725 gives "62min 5sec".
    const auto seconds = static_cast<long long>(std::max(elapsed, 0.0));
    return fmt::format("{0}min {1}sec", seconds / 60, seconds % 60);
}

void StopwatchDisplay::OnStart() {
    const auto watch = FindFirst<Stopwatch>(Inactive::Include);
    if (const auto text = GetComponent<ui::Text>()) text->SetText(Format(watch ? watch->ElapsedTime() : 0));
}

}  // namespace StoryEvaluationSystem
