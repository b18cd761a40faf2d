#pragma once

#include "engine/core/Event.h"
#include "engine/scene/content/Asset.h"

namespace engine {

enum class Language { German, English };

/// Texts by key, in both languages. The table "Main Menu" is the file content/texts/main-menu.jsonc:
///
///     { "type": "TextTable", "texts": { "Quit": { "de": "Beenden", "en": "Quit" } } }
class TextTable : public Asset {
public:
    struct Entry {
        static void Describe(Type<Entry>& type);

        std::string de, en;
    };

    static void Describe(Type<TextTable>& type);

    /// In the current language. An unknown key gives a warning and the key itself.
    std::string Text(std::string_view key) const;

    std::map<std::string, Entry, std::less<>> texts;
};

/// The current engine's language.
class Localization {
public:
    static Language Current() { return Service<Localization>().language; }
    static void Select(Language language);
    static Event<>& OnChanged() { return Service<Localization>().onChanged; }

    static Shared<TextTable> Table(std::string_view name);
    static std::string Text(std::string_view table, std::string_view key) { return Table(table)->Text(key); }

private:
    Language language = Language::English;
    Event<> onChanged;
};

}  // namespace engine
