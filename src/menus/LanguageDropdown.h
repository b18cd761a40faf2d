#pragma once

#include "engine/ui/widgets/Dropdown.h"
#include "menus/Prelude.h"

namespace Orvane {

/// Chooses the language of the interface from the ones configured.
class LanguageDropdown : public Component {
public:
    struct LanguageData {
        static void Describe(Type<LanguageData>& type);

        std::string localeCode;  ///< Such as "en".
        std::string displayName;
        Shared<Texture> flagSprite;
    };

    static void Describe(Type<LanguageDropdown>& type);

    static constexpr const char* DEFAULT_LANGUAGE = "en";
    /// The language that the user chose last, kept for the next start.
    static constexpr const char* PPREF_LANGUAGE = "Orvane.Language";

    /// Selects the language that the user chose last, if any.
    static void ApplySavedLanguage();

    void Initialize();
    void SetDropdownSelection();
    void InitializeDropdown();
    void OnLanguageSelectedByDropdown(int index);
    void ChangeLocale(const std::string& localeCode);
    /// For authoring: one entry for each language that the interface has.
    void InitializeLocalesList();
    void OnSelectedLocaleChanged() { SetDropdownSelection(); }

    Ref<ui::Dropdown> dropdown;
    std::vector<LanguageData> supportedLanguages;
    bool isInitialized = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvane
