#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

class Toggle;

/// Of the toggles that name it as their group, one at most is on.
class ToggleGroup final : public Component {
public:
    static void Describe(Type<ToggleGroup>& type);

    Ref<Toggle> ActiveToggle() const;
    void SetAllOff();

    bool allowSwitchOff = false;  ///< Whether a click may switch the last one off.

private:
    friend class Toggle;

    std::vector<Ref<Toggle>> Members() const;
};

class Toggle : public Selectable {
public:
    /// What it draws for itself at its left edge.
    enum class Mark { None, Check, Radio, Switch };

    static void Describe(Type<Toggle>& type);

    bool IsOn() const { return isOn; }
    /// Raises `OnValueChanged` if the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    Ref<ToggleGroup> GetGroup() const { return group; }
    void SetGroup(Ref<ToggleGroup> value);

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Flip(); }

    Mark mark = Mark::None;
    Ref<Graphic> graphic;        ///< Enabled while the toggle is on.
    std::optional<Ink> onColor;  ///< Stands in for `normalColor` while it is on.
    SceneEvent<bool> OnValueChanged;

protected:
    void OnEnable() override;
    Ink NormalColor() const override { return isOn && onColor ? *onColor : normalColor; }
    void Poll() override;
    void Paint(Painter& painter, Vec2 size) override;

private:
    void Set(bool value, bool notify);
    void SwitchOthersOff(bool notify);
    void Flip();

    bool isOn = false;
    Ref<ToggleGroup> group;
    double switchedAt = -infinity;  ///< Seconds.
    float travel = 0;               ///< From 0 (off) to 1 (on).
};

}  // namespace engine::ui
