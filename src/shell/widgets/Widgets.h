#pragma once

#include <unordered_map>

#include "engine/ui/Values.h"
#include "shell/Prelude.h"

namespace engine {
class Material;
namespace ui {
class Graphic;
class Text;
}  // namespace ui
}  // namespace engine

namespace Orvane {

/// Takes a colour of the deployment's branding.
class CustomColor : public Component {
public:
    enum class ColorSelection { PrimaryButtonColor, SecondaryButtonColor, MainBackgroundColor, MainForegroundColor };

    static void Describe(Type<CustomColor>& type);

    ColorSelection colorSelection = ColorSelection::PrimaryButtonColor;

private:
    void OnStart() override;
};

/// Draws the user interface below it over the scene, or lets the scene hide it: each graphic gets a copy of its
/// material with another depth test. Graphics that share a material share the copy.
class ZTestUI : public Component {
public:
    /// The depth comparisons of the graphics pipeline, by their usual numbers.
    enum class Comparison { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

    static void Describe(Type<ZTestUI>& type);

    Comparison desiredUIComparison = Comparison::Always;
    std::vector<Ref<ui::Graphic>> uiElementsToApplyTo;                        ///< Empty: every image and icon below it.
    std::vector<Ref<ui::Text>> textElementsToApplyTo;                         ///< Empty: every text below it.
    std::unordered_map<Shared<Material>, Shared<Material>> materialMappings;  ///< From a material to its copy.

private:
    void OnStart() override;
    void ApplyZTestModeToText();
    void ApplyTo(ui::Graphic& graphic);
};

/// The local time, refreshed every 10 s: 24 hours in German, 12 in English.
class DateTimeDisplay : public Component {
public:
    static void Describe(Type<DateTimeDisplay>& type);

    /// `format` has "{0}" where the time goes.
    void UpdateTimeDisplay(const std::string& format);

    Ref<ui::Text> _timeValue;
    ui::Phrase _timeFormat = ui::Phrase::FromTable("Orvane Main Menu", "TimeFormat");

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine Refresh();

    RoutineHandle refreshing;
};

/// The battery's charge in percent, read when it is shown; hidden without a battery.
class BatteryStatus : public Component {
public:
    static void Describe(Type<BatteryStatus>& type);

    static int GetBatteyValue();

    Ref<ui::Text> _batteryValue;
    Ref<SceneObject> _spriteParent;

private:
    void OnEnable() override;
};

/// The text of the hint bubble (`ui::Hint`) on its object, which content can change while it runs, such as a
/// button that names what its next press will do.
class Tooltip : public Component {
public:
    static void Describe(Type<Tooltip>& type);

    void ChangeTooltipText(std::string newText);

    /// In German; shown in the interface's language where the texts table has it. Empty shows no bubble.
    std::string toolTipText;

private:
    void Validate() override;
    void OnStart() override;
    void ShowInHint();
};

}  // namespace Orvane
