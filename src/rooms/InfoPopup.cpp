/*
 * Shows one timed message and lets it survive the popup object that showed it. ShowText records
 * text and end time in the static showing() and starts Display, which reveals the root, fits the
 * background and hides everything when the time is up. OnEnable picks the record up again, and
 * Hide erases it.
 */
#include "rooms/InfoPopup.h"

#include "engine/scene/Localization.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"

namespace Orvane::Common {

void InfoPopup::Describe(Type<InfoPopup>& type) {
    type.Field("root", &InfoPopup::root).Required();
    type.Field("lable", &InfoPopup::lable).Required();
    type.Field("backgroundRenderer", &InfoPopup::backgroundRenderer);
    type.Field("textYBorder", &InfoPopup::textYBorder);
    type.Operation("Hide", &InfoPopup::Hide);
}

void InfoPopup::Announce(std::string text, float duration) {
    if (const Ref<InfoPopup> popup = FindFirst<InfoPopup>(Inactive::Include))
        popup->ShowText(std::move(text), duration);
}

ui::Phrase InfoPopup::Localized(std::string text) {
    constexpr std::string_view table = "Messages";
    // Asked first, so that without the file the text is returned before the table is requested.
    // The message text itself is the key.
    if (!Service<Library>().Has("texts/messages")) return text;
    if (!Localization::Table(table)->texts.contains(text)) return text;
    return ui::Phrase::FromTable(std::string(table), std::move(text));
}

ui::Phrase InfoPopup::LocalizedName(const std::string& text) {
    const ui::Phrase known = Localized(text);
    return known.IsLocalized() ? known : ui::Phrase(ui::Literal(text));
}

// A deactivated object loses its routines, so the message's own time is kept beside it: one shown before scene 0
// was reloaded, or before the popup was switched off and on, stays up for the rest of its time and no longer.
void InfoPopup::OnEnable() {
    const Message& last = showing();
    root->SetActive(false);
    // A message of 5 s shown at 100 and picked up at 103 gets the remaining 2 s.
    if (const double left = last.until - Time::Now(); left > 0) ShowText(last.text, float(left));
}

void InfoPopup::ShowText(std::string text, float duration) {
    // Written as a negated comparison so that a NaN duration hides the message too.
    if (text.empty() || !(duration > 0)) {
        Hide();
        return;
    }
    // Left running, the previous routine would hide the new message when its own time ran out.
    displayRoutine.Stop();
    showing() = {text, Time::Now() + duration};
    lable->SetPhrase(Localized(std::move(text)));
    displayRoutine = StartRoutine(Display(duration));
}

Routine InfoPopup::Display(float duration) {
    root->SetActive(true);
    co_await NextFrame();
    ChangeBackgroundSizeToRequired();
    co_await Seconds(duration);
    Hide();
}

void InfoPopup::ChangeBackgroundSizeToRequired() {
    if (!backgroundRenderer) return;
    const std::string text = lable->GetText();
    backgroundRenderer->size.y = text.empty() ? 0 : textYBorder + lable->PreferredHeight(0) * 0.01f;
}

void InfoPopup::Hide() {
    if (root) root->SetActive(false);
    displayRoutine.Stop();
    displayRoutine = {};
    // Without this, the next OnEnable would bring a dismissed message back.
    showing() = {};
}

}  // namespace Orvane::Common
