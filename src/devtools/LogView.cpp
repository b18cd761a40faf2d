/*
 * Listens to the log from creation to destruction, keeps the latest lines that pass the filter in
 * a queue, and rebuilds the whole text from it after each accepted entry.
 */
#include "devtools/LogView.h"

#include "engine/ui/text/RichText.h"

namespace Orvane {

void LogView::Describe(Type<LogView>& type) {
    type.Field("text", &LogView::text).Required();
    type.Field("lines", &LogView::lines);
    type.Field("filter", &LogView::filter);
    type.Operation("Clear", &LogView::Clear);
}

void LogView::OnCreate() {
    Service<Log>().OnEntry.Subscribe(this, &LogView::Add);
}

void LogView::OnDestroy() {
    Service<Log>().OnEntry.UnsubscribeAll(this);
}

void LogView::Clear() {
    shown.clear();
    text->SetText("");
}

void LogView::Add(const LogEntry& entry) {
    if (!filter.empty() && entry.context.find(filter) == std::string::npos &&
        entry.text.find(filter) == std::string::npos)
        return;
    const char* colour = entry.level == LogLevel::Error ? "#ff6b6b" : entry.level == LogLevel::Warning ? "#ffc46b" : "";
    // Splitting first makes `lines` count visible lines, and gives each its own colour tags, so
    // dropping the oldest never cuts a tag pair. With `lines` at 2, a three-line error shows its
    // last two, both red.
    for (const std::string& line : Split(entry.text, '\n'))
        shown.push_back(*colour ? fmt::format("<color={}>{}</color>", colour, line) : line);
    while (int(shown.size()) > std::max(lines, 1)) shown.pop_front();
    std::string joined;
    for (const std::string& line : shown) joined += (joined.empty() ? "" : "\n") + line;
    text->SetText(std::move(joined));
}

}  // namespace Orvane
