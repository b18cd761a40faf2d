#pragma once

#include <unordered_map>

#include "engine/input/InputAction.h"
#include "engine/ui/Values.h"
#include "engine/ui/pointer/Pointer.h"
#include "shell/Prelude.h"

namespace engine {
class Material;
class Renderer;
namespace ui {
class Graphic;
class ScrollView;
class Scrollbar;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavorin {
class TOV_Controller;
}

namespace Orvane {

/// Scrolls a view with the stick of the hand controller that holds the panel.
class ThumbstickScroll : public Component {
public:
    static void Describe(Type<ThumbstickScroll>&) {}

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<ui::ScrollView> scrollView;
    Ref<Tavorin::TOV_Controller> controller;
};

/// Scrolls a view with a stick while the first pointer that entered it stays on it.
class ThumbstickScrollListener : public Component, public ui::HoverHandler {
public:
    static constexpr int noPointer = std::numeric_limits<int>::min();

    static void Describe(Type<ThumbstickScrollListener>& type);

    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;

    InputAction ScrollActionProperty;
    int pointerID = noPointer;
    Ref<ui::Scrollbar> VerticalScrollbar, HorizontalScrollbar;
    /// The share of a bar that the stick, pushed all the way, scrolls in a second. Added per frame, a whole bar went
    /// by in a few frames.
    float speed = 1;

private:
    void OnStart() override;
    void OnFrame() override;
};

/// Moves a slider with a stick while the first pointer that entered it stays on it.
class ThumbstickSlideListener : public Component, public ui::HoverHandler {
public:
    static void Describe(Type<ThumbstickSlideListener>& type);

    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;

    InputAction SlideActionProperty;
    int pointerID = ThumbstickScrollListener::noPointer;
    Ref<ui::Slider> Slider;
    float speed = 1;  ///< The share of the slider's range that the stick, pushed all the way, moves in a second.

private:
    void OnStart() override;
    void OnFrame() override;
};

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

/// Turns its front away from the camera, so that text on it reads the right way round.
class Billboard : public Component {
public:
    static void Describe(Type<Billboard>& type);

    bool keepVertical = false;

private:
    void OnFrame() override;
};

/// Turns an image step by step, like a loading indicator.
class TurnImage : public Component {
public:
    static void Describe(Type<TurnImage>& type);

    float stepInterval = 0.1f;  ///< Seconds.
    Vec3 turnStep;              ///< Euler degrees per step.
    bool rotate = true;
    double lastStepTime = 0;  ///< Seconds.

private:
    void OnFrame() override;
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

/// Drags its target with the pointer at the distance where the drag began.
class DragHandle : public Component, public ui::DragHandler {
public:
    static void Describe(Type<DragHandle>& type);

    void OnBeginDrag(const ui::PointerEvent& event) override;
    void OnDrag(const ui::PointerEvent& event) override;
    void OnEndDrag(const ui::PointerEvent& event) override;

    Ref<SceneObject> dragTarget;
    bool isDragging = false;
    float distance = 0;  ///< Metres from the camera.
    Vec3 startDist;      ///< From the point under the pointer to the target.
    SceneEvent<Ref<SceneObject>> OnDragStart;
    SceneEvent<> OnDragEnd;

private:
    static std::optional<Ray> RayThrough(const ui::PointerEvent& event);
};

/// A marker on the floor under an object, turning with it. It hides while the object is scaled to nothing.
class FloorProjection : public Component {
public:
    static void Describe(Type<FloorProjection>& type);

    Ref<SceneObject> referenceTransform;
    LayerMask floorLayers = Layer{0};
    float maxRaycastDistance = 5;                              ///< Metres.
    float heightOffset = 0;                                    ///< Metres.
    float positionLerpSpeed = 0.2f, rotationLerpSpeed = 0.2f;  ///< Fractions per frame.
    bool wasDisabled = false;

private:
    void OnStart() override;
    void OnLateFrame() override;
    void ShowMarker(bool shown);

    std::vector<Ref<Renderer>> renderers;
    Vec3 targetPosition;  ///< Metres, in the world.
    Quat targetRotation = Quat::identity;
};

}  // namespace Orvane
