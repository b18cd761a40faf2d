/*
 * Keeps an on/off state, shows it with an animated mark and lets a group hold its members to a
 * single choice. Clicks and submits go through `Flip`, which applies the group's rule, while
 * setters go straight to `Set`. A group stores no list: it searches the scene for toggles that
 * name it, so membership lives in the toggles alone.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/scene/Search.h"
#include "engine/ui/draw/Painter.h"

namespace engine::ui {
namespace {

constexpr float markSize = 24, switchWidth = 44, inset = 8;

}  // namespace

void ToggleGroup::Describe(Type<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    type.Operation("SetAllOff", &ToggleGroup::SetAllOff);
}

std::vector<Ref<Toggle>> ToggleGroup::Members() const {
    std::vector<Ref<Toggle>> toggles = FindAll<Toggle>(Inactive::Include);
    std::erase_if(toggles, [this](const Ref<Toggle>& toggle) { return toggle->GetGroup().Get() != this; });
    return toggles;
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& toggle : Members()) {
        if (toggle->IsOn()) return toggle;
    }
    return {};
}

void ToggleGroup::SetAllOff() {
    // Goes past `Flip`, so it empties the group even when `allowSwitchOff` is false, and raises
    // the event of a toggle that was on.
    for (const Ref<Toggle>& toggle : Members()) toggle->SetIsOn(false);
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Base<Selectable>();
    type.Field("isOn", &Toggle::isOn);
    type.Field("group", &Toggle::group);
    type.Field("mark", &Toggle::mark);
    type.Field("graphic", &Toggle::graphic);
    type.Field("onColor", &Toggle::onColor);
    type.Field("OnValueChanged", &Toggle::OnValueChanged);
    type.Operation("SetIsOn", &Toggle::SetIsOn);
    type.Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::SetGroup(Ref<ToggleGroup> value) {
    group = value;
    // A toggle that joins while on wins over the member that was on before.
    if (isOn) SwitchOthersOff(true);
}

void Toggle::Set(bool value, bool notify) {
    // Returning on an unchanged value keeps events to real changes, and spares the group's members
    // that are already off.
    if (std::exchange(isOn, value) == value) return;
    switchedAt = Time::RealNow();
    if (graphic) graphic->SetEnabled(value);
    // The others go off before this toggle's own event, so its handlers find the group already
    // settled. Switching off never comes back here, so the calls do not loop.
    if (value) SwitchOthersOff(notify);
    if (notify) OnValueChanged.Raise(value);
}

void Toggle::SwitchOthersOff(bool notify) {
    if (!group) return;
    for (const Ref<Toggle>& other : group->Members()) {
        if (other != this) other->Set(false, notify);
    }
}

void Toggle::Flip() {
    // Binds user input only; code may still switch the last toggle off through `SetIsOn`.
    const bool mustStayOn = isOn && group && !group->allowSwitchOff;
    if (IsInteractable() && !mustStayOn) SetIsOn(!isOn);
}

void Toggle::OnPointerClick(const PointerEvent& event) {
    if (event.button == MouseButton::Left) Flip();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Makes the fade count as long finished, so an enabled toggle shows its state at once.
    switchedAt = -infinity;
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::Poll() {
    Selectable::Poll();
    const float done = fadeDuration > 0 ? Clamp01(float(Time::RealNow() - switchedAt) / fadeDuration) : 1;
    // A quarter of the way through the fade, `travel` is 0.25 when switching on and 0.75 when
    // switching off.
    Watch(travel, isOn ? done : 1 - done, Change::Look);
}

void Toggle::Paint(Painter& painter, Vec2 size) {
    const Theme& theme = Service<Theme>();
    const Color accent = theme.Get(Role::Accent), onAccent = theme.Get(Role::OnAccent);
    Rect area{inset, (size.y - markSize) / 2, markSize, markSize};
    if (mark == Mark::Switch) {
        // The knob's left side slides by 44 - 24 = 20 units, and the inset of 3 leaves it 18 wide
        // within the track.
        const Rect knob =
            Edges::All(3).Shrink({area.x + travel * (switchWidth - markSize), area.y, markSize, markSize});
        area.width = switchWidth;
        painter.DrawPlate(area,
                          {Shade(Lerp(Lerp(theme.Get(Role::Control), Color::white, 0.1f), accent, travel)), markSize});
        painter.DrawPlate(knob, {Lerp(theme.Get(Role::Text), onAccent, travel), markSize});
    } else if (mark != Mark::None) {
        // The border fades out as the fill takes on the accent colour.
        const Color border = theme.Get(Role::Muted).WithAlpha(0.7f * (1 - travel));
        painter.DrawPlate(area, {Shade(Lerp(theme.Get(Role::Sunken), accent, travel)),
                                 mark == Mark::Radio ? markSize : 6, 2, border});
        if (mark == Mark::Check) painter.DrawIcon(Edges::All(2).Shrink(area), "check", onAccent.WithAlpha(travel));
        if (mark == Mark::Radio) painter.DrawPlate(Edges::All(7).Shrink(area), {onAccent.WithAlpha(travel), markSize});
    }
}

}  // namespace engine::ui
