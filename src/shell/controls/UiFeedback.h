#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "shell/Prelude.h"

namespace engine {
class AudioSource;
}

namespace Tavorin {
class TOV_Controller;
}

namespace Orvane {

/// The sounds and pulses of the menus' controls, one per scene; a later one destroys its own object.
class Orvane_UI_Settings : public Component {
public:
    static void Describe(Type<Orvane_UI_Settings>& type);

    static inline const Static<Ref<Orvane_UI_Settings>> instance;

    /// Plays the clip for a control: on a world canvas from the control's place. Shakes the pointing hand.
    void Feedback(const SceneObject& control, bool inWorld, std::uint16_t haptic, const Shared<AudioClip>& clip,
                  float volume) const;

    Ref<AudioSource> audioSource_worldSpace, audioSource_canvasSpace;
    Shared<AudioClip> pressedUpSound, pressedDownSound, hoverSound;
    float pressedUpVolume = 1, pressedDownVolume = 1, hoverVolume = 1;  ///< Factors of the clips' volume.
    /// Tenths of a millisecond of vibration, as the controllers take them.
    std::uint16_t pressedUpHapticStrength = 0, pressedDownHapticStrength = 0, hoverHapticStrength = 0;
    /// The hand whose ray points at the user interface.
    Ref<Tavorin::TOV_Controller> uiRay;

private:
    void OnCreate() override;
};

/// What the button and the toggle of the menus add to the plain ones: an event per visual state, with sound and
/// pulse on hover, press and release.
struct UiStateEvents {
    /// Whether the state is new; raises its event and gives its feedback.
    bool Enter(ui::SelectionState state, const SceneObject& control);
    void Release(const SceneObject& control) const;
    void Prepare(const Component& control);

    Ref<Tavorin::TOV_Controller> uiRay;
    Ref<Orvane_UI_Settings> settings;
    Ref<ui::Canvas> canvas;
    SceneEvent<> onNormalState, onHighlightedState, onPressedState, onSelectedState, onDisabledState;
    ui::SelectionState currentSelectionState = ui::SelectionState::Normal;

private:
    void Give(const SceneObject& control, std::uint16_t haptic, const Shared<AudioClip>& clip, float volume) const;
};

class Orvane_UI_Button : public ui::Button, public UiStateEvents {
public:
    static void Describe(Type<Orvane_UI_Button>& type);

    /// The click, with release feedback, when active and interactable.
    void Press();

    void OnPointerClick(const ui::PointerEvent& event) override;
    void OnSubmit() override;

protected:
    void OnStart() override;
    void DoStateTransition(ui::SelectionState state, bool instant) override;

private:
    Routine Submitted();
};

class Orvane_UI_Toggle : public ui::Toggle, public UiStateEvents {
public:
    static void Describe(Type<Orvane_UI_Toggle>& type);

    /// Also for a value that code set.
    void OnToggleValueChanged(bool isOn);

    void OnPointerClick(const ui::PointerEvent& event) override;
    void OnSubmit() override;

    SceneEvent<bool> OnValueChangedInverse;

protected:
    void OnStart() override;
    void DoStateTransition(ui::SelectionState state, bool instant) override;

private:
    Routine Submitted();
};

/// Grows and shrinks an element smoothly between two sizes.
class Orvane_UI_ScaleAnimation : public Component {
public:
    static void Describe(Type<Orvane_UI_ScaleAnimation>& type);

    /// Each starts from the opposite end, and does nothing when already there.
    void ScaleUp();
    void ScaleDown();

    float animationTime = 0.2f;          ///< Seconds.
    float bigScale = 1, smallScale = 0;  ///< Factors of the object's scale.
    bool startScaledDown = false;
    bool scaleZ = true;

private:
    void OnStart() override;
    Routine Animate(Vec3 from, Vec3 to);

    Vec3 small, big;
};

}  // namespace Orvane
