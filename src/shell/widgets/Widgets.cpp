/*
 * Small components that dress up or fill in interface elements, mostly once when they start or are
 * enabled. CustomColor and ZTestUI change the look of graphics on and below their object, from the
 * branding settings and through copied materials. DateTimeDisplay keeps a routine and a language
 * subscription alive between OnEnable and OnDisable, while BatteryStatus takes one reading per
 * enable. Tooltip passes its text on to the hint beside it, at the start and after each change.
 */
#include "shell/widgets/Widgets.h"

#include "backend/CustomizationSetting.h"
#include "engine/core/time/DateTime.h"
#include "engine/input/Computer.h"
#include "engine/render/Material.h"
#include "engine/scene/Localization.h"
#include "engine/scene/content/ContentFault.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Hint.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

void CustomColor::Describe(Type<CustomColor>& type) {
    type.Field("colorSelection", &CustomColor::colorSelection);
}

// The background and foreground selections colour a panel and the text on it.
void CustomColor::OnStart() {
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    // The first colour goes to the image, the second to the text and icon on it, so each case has
    // to name a pair that contrasts.
    const auto [element, text] = [&]() -> std::pair<Color, Color> {
        switch (colorSelection) {
        case ColorSelection::PrimaryButtonColor: return {setting.primaryButtonColor, setting.primaryButtonTextColor};
        case ColorSelection::SecondaryButtonColor:
            return {setting.secondaryButtonColor, setting.secondaryButtonTextColor};
        case ColorSelection::MainBackgroundColor: return {setting.mainBackgroundColor, setting.mainForegroundColor};
        // Leaves the switch for the return below, which is the background pair swapped. A value
        // outside the enumeration ends there too.
        case ColorSelection::MainForegroundColor: break;
        }
        return {setting.mainForegroundColor, setting.mainBackgroundColor};
    }();
    if (const auto image = GetComponent<ui::Image>()) image->SetColor(element);
    if (const auto label = GetComponentInChildren<ui::Text>()) label->SetColor(text);
    if (const auto icon = GetComponentInChildren<ui::Icon>()) icon->SetColor(text);
}

void ZTestUI::Describe(Type<ZTestUI>& type) {
    type.Field("desiredUIComparison", &ZTestUI::desiredUIComparison);
    // Set to blank to automatically populate from the child UI elements
    type.Field("uiElementsToApplyTo", &ZTestUI::uiElementsToApplyTo)
        .Tooltip("Set to blank to automatically populate from the child UI elements");
    type.Field("textElementsToApplyTo", &ZTestUI::textElementsToApplyTo);
}

void ZTestUI::OnStart() {
    // Each list is decided by itself, so content can name the images and still have the texts
    // collected.
    if (uiElementsToApplyTo.empty()) {
        // Inactive children count as well, so elements that are shown later are already prepared.
        // Texts are left to the other list.
        for (const Ref<ui::Graphic>& graphic : GetComponentsInChildren<ui::Graphic>(Inactive::Include))
            if (!dynamic_cast<ui::Text*>(graphic.Get())) uiElementsToApplyTo.push_back(graphic);
    }
    if (textElementsToApplyTo.empty()) textElementsToApplyTo = GetComponentsInChildren<ui::Text>(Inactive::Include);
    for (const Ref<ui::Graphic>& graphic : uiElementsToApplyTo)
        if (graphic) ApplyTo(*graphic);
    ApplyZTestModeToText();
}

void ZTestUI::ApplyZTestModeToText() {
    for (const Ref<ui::Text>& text : textElementsToApplyTo)
        if (text) ApplyTo(*text);
}

void ZTestUI::ApplyTo(ui::Graphic& graphic) {
    const Shared<Material> source = graphic.MaterialForRendering();
    if (!source) {
        Log::Error("ZTestUI: skipping target without material {}.{}", graphic.Owner().Name(),
                   graphic.GetType().ShortName());
        return;
    }
    // Looking up a new material inserts an empty entry, which the next check fills. Three images
    // with one material therefore lead to one copy and stay on a common material.
    Shared<Material>& copy = materialMappings[source];
    if (!copy) {
        copy = source->Copy();
        copy->SetDepthTest(DepthTest(desiredUIComparison));
    }
    graphic.material = copy;
}

void DateTimeDisplay::Describe(Type<DateTimeDisplay>& type) {
    type.Field("_timeValue", &DateTimeDisplay::_timeValue);
    type.Field("_timeFormat", &DateTimeDisplay::_timeFormat);
}

void DateTimeDisplay::OnEnable() {
    // A language change rewrites the label at once instead of leaving the old wording until the
    // next refresh.
    Localization::OnChanged().Subscribe(this, [this] { UpdateTimeDisplay(_timeFormat.Resolve()); });
    refreshing = StartRoutine(Refresh());
}

void DateTimeDisplay::OnDisable() {
    // Undoes both halves of OnEnable; otherwise every further enable would add another routine and
    // another subscription.
    refreshing.Stop();
    Localization::OnChanged().UnsubscribeAll(this);
}

Routine DateTimeDisplay::Refresh() {
    // Has no end of its own: it runs until OnDisable stops it.
    while (true) {
        UpdateTimeDisplay(_timeFormat.Resolve());
        co_await Seconds(10);
    }
}

void DateTimeDisplay::UpdateTimeDisplay(const std::string& format) {
    if (format.empty()) {
        Log::Warning("Time format string is empty!");
        return;
    }
    const bool german = Localization::Current() == Language::German;
    // Every language but German gets the 12-hour pattern, so five past two in the afternoon is
    // 14:05 or 2:05 PM.
    const std::string time = FormatLocalTime(Time::Wall(), german ? "HH:mm" : "h:mm tt");
    std::string label = format;
    // Replaces the first "{0}", three characters long, by plain search, so other braces in a
    // translated phrase do no harm. A phrase without it is shown unchanged.
    if (const auto at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, time);
    if (_timeValue) _timeValue->SetText(label);
}

void BatteryStatus::Describe(Type<BatteryStatus>& type) {
    type.Field("_batteryValue", &BatteryStatus::_batteryValue);
    type.Field("_spriteParent", &BatteryStatus::_spriteParent);
}

int BatteryStatus::GetBatteyValue() {
    // Rounds down, so a level of 0.876 gives 87, and anything below one percent gives 0.
    return static_cast<int>(std::floor(Service<Computer>().BatteryLevel() * 100));
}

void BatteryStatus::OnEnable() {
    // Hidden first, so that the early return below leaves nothing on show. A zero or negative
    // reading takes that return.
    if (_spriteParent) _spriteParent->SetActive(false);
    const int percent = GetBatteyValue();
    if (percent <= 0) return;
    if (_batteryValue) _batteryValue->SetText(fmt::format("{} %", percent));
    if (_spriteParent) _spriteParent->SetActive(true);
}

void Tooltip::Describe(Type<Tooltip>& type) {
    type.Field("toolTipText", &Tooltip::toolTipText);
    type.Operation("ChangeTooltipText", &Tooltip::ChangeTooltipText);
}

void Tooltip::ChangeTooltipText(std::string newText) {
    toolTipText = std::move(newText);
    ShowInHint();
}

void Tooltip::Validate() {
    // Reports the missing hint to whoever edits the content; at run time ShowInHint just does
    // nothing without one.
    if (!GetComponent<ui::Hint>()) ContentFault("{} has no Hint on its object to show its text in", Label());
}

void Tooltip::OnStart() {
    ShowInHint();
}

void Tooltip::ShowInHint() {
    if (const Ref<ui::Hint> hint = GetComponent<ui::Hint>()) hint->SetText(Common::InfoPopup::Localized(toolTipText));
}

}  // namespace Orvane
