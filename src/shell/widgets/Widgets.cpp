#include "shell/widgets/Widgets.h"

#include "backend/CustomizationSetting.h"
#include "engine/core/time/DateTime.h"
#include "engine/input/Computer.h"
#include "engine/net/NetworkObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Localization.h"
#include "engine/scene/content/ContentFault.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Hint.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "interaction/controllers/TOV_Controller.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

void ThumbstickScroll::OnStart() {
    scrollView = GetComponent<ui::ScrollView>();
    controller = GetComponentInParent<Tavorin::TOV_Controller>(Inactive::Include);
}

void ThumbstickScroll::OnFrame() {
    if (controller && scrollView) scrollView->velocity = controller->GetAxis();
}

void ThumbstickScrollListener::Describe(Type<ThumbstickScrollListener>& type) {
    type.Field("ScrollActionProperty", &ThumbstickScrollListener::ScrollActionProperty);
    type.Field("VerticalScrollbar", &ThumbstickScrollListener::VerticalScrollbar);
    type.Field("HorizontalScrollbar", &ThumbstickScrollListener::HorizontalScrollbar);
    type.Field("speed", &ThumbstickScrollListener::speed).Unit("1/s");
}

void ThumbstickScrollListener::OnStart() {
    const auto view = GetComponent<ui::ScrollView>();
    if (!view) return;
    if (!VerticalScrollbar) VerticalScrollbar = view->verticalScrollbar;
    if (!HorizontalScrollbar) HorizontalScrollbar = view->horizontalScrollbar;
}

void ThumbstickScrollListener::OnPointerEnter(const ui::PointerEvent& event) {
    if (pointerID != noPointer) return;
    pointerID = event.pointerId;
    ScrollActionProperty.Enable();
}

void ThumbstickScrollListener::OnPointerExit(const ui::PointerEvent& event) {
    if (event.pointerId != pointerID) return;
    pointerID = noPointer;
    ScrollActionProperty.Disable();
}

void ThumbstickScrollListener::OnFrame() {
    if (pointerID == noPointer || !ScrollActionProperty.IsEnabled()) return;
    const Vec2 stick = ScrollActionProperty.Vector() * speed * float(Time::Delta());
    if (HorizontalScrollbar) HorizontalScrollbar->SetValue(Clamp01(HorizontalScrollbar->Value() + stick.x));
    if (VerticalScrollbar) VerticalScrollbar->SetValue(Clamp01(VerticalScrollbar->Value() + stick.y));
}

void ThumbstickSlideListener::Describe(Type<ThumbstickSlideListener>& type) {
    type.Field("SlideActionProperty", &ThumbstickSlideListener::SlideActionProperty);
    type.Field("Slider", &ThumbstickSlideListener::Slider);
    type.Field("speed", &ThumbstickSlideListener::speed).Unit("1/s");
}

void ThumbstickSlideListener::OnStart() {
    if (!Slider) Slider = GetComponent<ui::Slider>();
}

void ThumbstickSlideListener::OnPointerEnter(const ui::PointerEvent& event) {
    if (pointerID != ThumbstickScrollListener::noPointer) return;
    pointerID = event.pointerId;
    SlideActionProperty.Enable();
}

void ThumbstickSlideListener::OnPointerExit(const ui::PointerEvent& event) {
    if (event.pointerId != pointerID) return;
    pointerID = ThumbstickScrollListener::noPointer;
    SlideActionProperty.Disable();
}

void ThumbstickSlideListener::OnFrame() {
    if (pointerID == ThumbstickScrollListener::noPointer || !SlideActionProperty.IsEnabled() || !Slider) return;
    const float range = Slider->maxValue - Slider->minValue;
    const float step = SlideActionProperty.Vector().x * speed * float(Time::Delta()) * range;
    Slider->SetValue(std::clamp(Slider->Value() + step, Slider->minValue, Slider->maxValue));
}

void CustomColor::Describe(Type<CustomColor>& type) {
    type.Field("colorSelection", &CustomColor::colorSelection);
}

// The background and foreground selections colour a panel and the text on it.
void CustomColor::OnStart() {
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    const auto [element, text] = [&]() -> std::pair<Color, Color> {
        switch (colorSelection) {
        case ColorSelection::PrimaryButtonColor: return {setting.primaryButtonColor, setting.primaryButtonTextColor};
        case ColorSelection::SecondaryButtonColor:
            return {setting.secondaryButtonColor, setting.secondaryButtonTextColor};
        case ColorSelection::MainBackgroundColor: return {setting.mainBackgroundColor, setting.mainForegroundColor};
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
    if (uiElementsToApplyTo.empty()) {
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
    Localization::OnChanged().Subscribe(this, [this] { UpdateTimeDisplay(_timeFormat.Resolve()); });
    refreshing = StartRoutine(Refresh());
}

void DateTimeDisplay::OnDisable() {
    refreshing.Stop();
    Localization::OnChanged().UnsubscribeAll(this);
}

Routine DateTimeDisplay::Refresh() {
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
    const std::string time = FormatLocalTime(Time::Wall(), german ? "HH:mm" : "h:mm tt");
    std::string label = format;
    if (const auto at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, time);
    if (_timeValue) _timeValue->SetText(label);
}

void BatteryStatus::Describe(Type<BatteryStatus>& type) {
    type.Field("_batteryValue", &BatteryStatus::_batteryValue);
    type.Field("_spriteParent", &BatteryStatus::_spriteParent);
}

int BatteryStatus::GetBatteyValue() {
    return static_cast<int>(std::floor(Service<Computer>().BatteryLevel() * 100));
}

void BatteryStatus::OnEnable() {
    if (_spriteParent) _spriteParent->SetActive(false);
    const int percent = GetBatteyValue();
    if (percent <= 0) return;
    if (_batteryValue) _batteryValue->SetText(fmt::format("{} %", percent));
    if (_spriteParent) _spriteParent->SetActive(true);
}

void Billboard::Describe(Type<Billboard>& type) {
    type.Field("keepVertical", &Billboard::keepVertical);
}

void Billboard::OnFrame() {
    const auto camera = Camera::Main();
    if (!camera) return;
    Owner().LookAt(2 * Owner().Position() - camera->Owner().Position(), Vec3::up);
}

void TurnImage::Describe(Type<TurnImage>& type) {
    type.Field("stepInterval", &TurnImage::stepInterval);
    type.Field("turnStep", &TurnImage::turnStep);
    type.Field("rotate", &TurnImage::rotate);
}

void TurnImage::OnFrame() {
    if (!rotate || Time::Now() - lastStepTime < stepInterval) return;
    lastStepTime = Time::Now();
    Owner().SetLocalEulerAngles(Owner().LocalEulerAngles() + turnStep);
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
    if (!GetComponent<ui::Hint>()) ContentFault("{} has no Hint on its object to show its text in", Label());
}

void Tooltip::OnStart() {
    ShowInHint();
}

void Tooltip::ShowInHint() {
    if (const Ref<ui::Hint> hint = GetComponent<ui::Hint>()) hint->SetText(Common::InfoPopup::Localized(toolTipText));
}

void DragHandle::Describe(Type<DragHandle>& type) {
    type.Field("dragTarget", &DragHandle::dragTarget);
    type.Field("OnDragStart", &DragHandle::OnDragStart);
    type.Field("OnDragEnd", &DragHandle::OnDragEnd);
}

std::optional<Ray> DragHandle::RayThrough(const ui::PointerEvent& event) {
    const auto camera = Camera::Main();
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(event.screenPosition);
}

void DragHandle::OnBeginDrag(const ui::PointerEvent& event) {
    const auto camera = Camera::Main();
    const auto ray = RayThrough(event);
    if (!dragTarget || !camera || !ray) return;
    // Only the holder of a shared object's state authority moves it for everyone.
    if (const auto shared = dragTarget->GetComponent<NetworkObject>()) shared->RequestStateAuthority();
    isDragging = true;
    distance = Distance(camera->Owner().Position(), dragTarget->Position());
    startDist = dragTarget->Position() - ray->PointAt(distance);
    OnDragStart.Raise(dragTarget);
}

void DragHandle::OnDrag(const ui::PointerEvent& event) {
    const auto ray = RayThrough(event);
    if (!isDragging || !dragTarget || !ray) return;
    dragTarget->SetPosition(ray->PointAt(distance) + startDist);
}

void DragHandle::OnEndDrag(const ui::PointerEvent& /*event*/) {
    OnDragEnd.Raise();
    isDragging = false;
}

void FloorProjection::Describe(Type<FloorProjection>& type) {
    type.Field("referenceTransform", &FloorProjection::referenceTransform);
    type.Field("floorLayers", &FloorProjection::floorLayers);
    type.Field("maxRaycastDistance", &FloorProjection::maxRaycastDistance);
    type.Field("heightOffset", &FloorProjection::heightOffset);
    type.Field("positionLerpSpeed", &FloorProjection::positionLerpSpeed);
    type.Field("rotationLerpSpeed", &FloorProjection::rotationLerpSpeed);
}

void FloorProjection::OnStart() {
    Owner().SetParent(nullptr);
    renderers = GetComponentsInChildren<Renderer>(Inactive::Include);
    if (!referenceTransform) {
        Log::Error("Reference Transform is not assigned to FloorProjection script!");
        SetEnabled(false);
        return;
    }
    targetPosition = Owner().Position();
    targetRotation = Owner().Rotation();
}

void FloorProjection::ShowMarker(bool shown) {
    for (const auto& renderer : renderers) {
        if (renderer) renderer->SetEnabled(shown);
    }
}

void FloorProjection::OnLateFrame() {
    if (!referenceTransform) return;
    const Vec3 reference = referenceTransform->Position();
    // Starting a little above the reference finds the floor that it rests on.
    const auto hit = Physics::CastRay({reference + Vec3{0, 0.1f, 0}, Vec3::down}, maxRaycastDistance, floorLayers);
    targetPosition = {reference.x, hit ? hit->point.y + heightOffset : Owner().Position().y, reference.z};
    targetRotation = Quat::Euler(0, referenceTransform->EulerAngles().y, 0);

    const Vec3 scale = referenceTransform->WorldScale();
    if (std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) < 1e-6f) {
        ShowMarker(false);
        wasDisabled = true;
        return;
    }
    ShowMarker(true);
    if (wasDisabled || Distance(Owner().Position(), targetPosition) > maxRaycastDistance) {
        Owner().SetWorldPose({targetPosition, targetRotation});
    } else {
        Owner().SetWorldPose({Lerp(Owner().Position(), targetPosition, Clamp01(positionLerpSpeed)),
                              Slerp(Owner().Rotation(), targetRotation, rotationLerpSpeed)});
    }
    wasDisabled = false;
}

}  // namespace Orvane
