/*
 * Feeds a controller's stick into scroll views and sliders. ThumbstickScroll passes the axis on as
 * a velocity every frame, whether or not anything points at the view. The two listeners instead
 * wait for a pointer: entering claims the widget and enables the input action, OnFrame then moves
 * the value, and the exit of that same pointer releases both.
 */
#include "shell/widgets/Thumbstick.h"

#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Orvane {

void ThumbstickScroll::OnStart() {
    scrollView = GetComponent<ui::ScrollView>();
    controller = GetComponentInParent<Tavorin::TOV_Controller>(Inactive::Include);
}

void ThumbstickScroll::OnFrame() {
    // The velocity is replaced, not added to, so a stick at rest stops the view.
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
    // Bars assigned in content win; the view's own bars only fill the gaps.
    if (!VerticalScrollbar) VerticalScrollbar = view->verticalScrollbar;
    if (!HorizontalScrollbar) HorizontalScrollbar = view->horizontalScrollbar;
}

void ThumbstickScrollListener::OnPointerEnter(const ui::PointerEvent& event) {
    // While one pointer holds the widget, a second one is ignored. It does not take over when the
    // first leaves, but has to enter again.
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
    // Scaling by the frame time makes the pace independent of the frame rate: half a push at speed
    // 1 over 0.02 s moves a bar by 0.01.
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
    // Claiming works as in ThumbstickScrollListener and shares its noPointer value, so ids such as
    // 0 or -1 remain usable for real pointers.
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
    // Multiplying by the range turns a share into slider units: from 10 to 50, a full push at
    // speed 1 over 0.02 s moves 0.8.
    const float step = SlideActionProperty.Vector().x * speed * float(Time::Delta()) * range;
    // std::clamp requires minValue to be no greater than maxValue.
    Slider->SetValue(std::clamp(Slider->Value() + step, Slider->minValue, Slider->maxValue));
}

}  // namespace Orvane
