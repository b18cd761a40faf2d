/*
 * Keeps a dropdown, the interface language and a saved preference in step. A pick goes through
 * OnLanguageSelectedByDropdown to ChangeLocale, which saves the code and then selects the
 * language. While the component is enabled, a language change reported by Localization comes back
 * through SetDropdownSelection and moves the selection. The options are built on first need, with
 * isInitialized guarding against a second build. ApplySavedLanguage is static and needs no
 * dropdown, only the saved preference.
 */
#include "menus/LanguageDropdown.h"

#include "engine/core/storage/Preferences.h"
#include "engine/scene/Localization.h"

namespace Orvane {

namespace {

// The match is exact, so "EN" or "en-US" yields nullopt and callers leave the language alone.
std::optional<Language> LanguageOf(std::string_view code) {
    if (code == "de") return Language::German;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::string CodeOf(Language language) {
    return language == Language::German ? "de" : "en";
}

}  // namespace

void LanguageDropdown::LanguageData::Describe(Type<LanguageData>& type) {
    type.Field("localeCode", &LanguageData::localeCode);
    type.Field("displayName", &LanguageData::displayName);
    type.Field("flagSprite", &LanguageData::flagSprite);
}

void LanguageDropdown::Describe(Type<LanguageDropdown>& type) {
    type.Field("dropdown", &LanguageDropdown::dropdown);
    type.Field("supportedLanguages", &LanguageDropdown::supportedLanguages);
    type.Operation("Initialize", &LanguageDropdown::Initialize);
}

void LanguageDropdown::OnEnable() {
    Localization::OnChanged().Subscribe(this, &LanguageDropdown::OnSelectedLocaleChanged);
    // The language may have changed while this was disabled and unsubscribed, so the selection is
    // brought up to date at once.
    SetDropdownSelection();
}

void LanguageDropdown::OnDisable() {
    Localization::OnChanged().UnsubscribeAll(this);
}

void LanguageDropdown::Initialize() {
    if (isInitialized) return;
    InitializeDropdown();
}

// Selects the index of the first entry with the active language's code: with "de" and "en" listed
// in that order and English active, that is 1.
void LanguageDropdown::SetDropdownSelection() {
    if (!dropdown) return;
    Initialize();
    const std::string code = CodeOf(Localization::Current());
    for (size_t i = 0; i < supportedLanguages.size(); ++i) {
        if (supportedLanguages[i].localeCode != code) continue;
        Log::Info("Set dropdown selection to index {} for locale {}", i, code);
        dropdown->SetValue(static_cast<int>(i));
        return;
    }
    Log::Warning("Preferred locale '{}' not found in supported languages", code);
    // This can only help when German is active but not listed, since CodeOf yields "en" for
    // everything else. If "en" is not listed either, the selection stays as it was.
    const auto fallback =
        std::ranges::find(supportedLanguages, std::string(DEFAULT_LANGUAGE), &LanguageData::localeCode);
    if (fallback != supportedLanguages.end())
        dropdown->SetValue(static_cast<int>(fallback - supportedLanguages.begin()));
}

void LanguageDropdown::InitializeDropdown() {
    if (!dropdown) {
        Log::Error("Dropdown reference is missing!");
        return;
    }
    dropdown->ClearOptions();
    // Set only once the dropdown is known to exist, so a call without one leaves it false and a
    // later Initialize tries again.
    isInitialized = true;
    if (supportedLanguages.empty()) {
        Log::Warning("No supported languages configured!");
        return;
    }
    std::vector<ui::Dropdown::Option> options;
    for (const LanguageData& language : supportedLanguages) {
        if (language.localeCode.empty()) {
            Log::Warning("Empty locale code found for language: {}", language.displayName);
            continue;
        }
        options.push_back({.text = language.displayName, .image = language.flagSprite});
        Log::Info("Added language option: {} ({})", language.displayName, language.localeCode);
    }
    dropdown->SetOptions(std::move(options));
    // InitializeDropdown is public and does not check isInitialized; dropping the earlier
    // subscription keeps a repeated call from handling each pick twice.
    dropdown->OnValueChanged.UnsubscribeAll(this);
    dropdown->OnValueChanged.Subscribe(this, &LanguageDropdown::OnLanguageSelectedByDropdown);
}

void LanguageDropdown::InitializeLocalesList() {
    supportedLanguages.push_back({.localeCode = "de", .displayName = "Deutsch"});
    supportedLanguages.push_back({.localeCode = "en", .displayName = "English"});
}

void LanguageDropdown::OnLanguageSelectedByDropdown(int index) {
    if (index < 0 || index >= static_cast<int>(supportedLanguages.size())) return;
    const LanguageData& language = supportedLanguages[index];
    if (language.localeCode.empty()) {
        Log::Error("Invalid locale code for index: {}", index);
        return;
    }
    Log::Info("Language selected: {} ({})", language.displayName, language.localeCode);
    ChangeLocale(language.localeCode);
}

void LanguageDropdown::ChangeLocale(const std::string& localeCode) {
    if (localeCode.empty()) {
        Log::Error("Attempted to change to empty locale code");
        return;
    }
    const auto language = LanguageOf(localeCode);
    if (!language) {
        if (isInitialized) Log::Error("Could not find locale for code: {}", localeCode);
        return;
    }
    Log::Info("Changing locale to: {}", localeCode);
    // The choice is saved even when that language is already active; only Select is skipped then.
    Preferences::SetString(PPREF_LANGUAGE, localeCode);
    Preferences::Save();
    if (Localization::Current() != *language) Localization::Select(*language);
}

void LanguageDropdown::ApplySavedLanguage() {
    if (const auto language = LanguageOf(Preferences::GetString(PPREF_LANGUAGE))) Localization::Select(*language);
}

}  // namespace Orvane
