/*
 * Looks up interface texts in the selected language and switches that language. Tables are assets,
 * and the selection belongs to the `Localization` service.
 */
#include "engine/scene/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/content/Library.h"

namespace engine {

void TextTable::Entry::Describe(Type<Entry>& type) {
    type.Field("de", &Entry::de).Required();
    type.Field("en", &Entry::en).Required();
}

void TextTable::Describe(Type<TextTable>& type) {
    type.Field("texts", &TextTable::texts);
}

std::string TextTable::Text(std::string_view key) const {
    const auto found = texts.find(key);
    if (found != texts.end()) return Localization::Current() == Language::German ? found->second.de : found->second.en;
    Log::Warning(this, "There is no text \"{}\"", key);
    return std::string(key);
}

void Localization::Select(Language language) {
    // Numbers are written the way the interface language writes them.
    Service<Culture>() = language == Language::German ? Culture::German() : Culture::English();
    // The new language is stored before the event, so listeners already read it from `Current()`.
    // Selecting the same language again raises nothing.
    if (std::exchange(Service<Localization>().language, language) != language) OnChanged().Raise();
}

Shared<TextTable> Localization::Table(std::string_view name) {
    // The name becomes a file path: "Door Signs" gives "texts/door-signs".
    return LoadAsset<TextTable>("texts/" + ReplaceAll(ToLower(name), " ", "-"));
}

}  // namespace engine
