#pragma once

#include "engine/ui/Element.h"
#include "support/xr/PersonAtEngine.h"

namespace support {

/// A person who reads panels and works their controls, with the mouse or, where the application takes that instead,
/// with the controller ray. Texts are given as they are read, without tags; an icon reads as its name ("close") and an
/// empty field as its placeholder. What a person could not do throws, and says what they see instead.
class Viewer : public Person {
public:
    /// In drawing order: all that is in the picture and neither clipped nor faded out.
    std::vector<std::string> VisibleTexts();
    /// The visible labels that have too little room.
    std::vector<std::string> CutOffTexts();
    /// Where what clipping leaves of an object's box lies in the window, in pixels; none while nothing is shown.
    std::optional<engine::Rect> ScreenRect(engine::SceneObject& object);
    /// Whether a visible text contains this one.
    bool Sees(std::string_view text);
    void WaitForText(std::string_view text, double seconds = 10);
    void WaitUntilGone(std::string_view text, double seconds = 10);

    /// Clicks the control that shows this text, or else one whose text contains it. Waits a moment for it to appear,
    /// and scrolls to it. Throws if it stays hidden, covered or disabled. Of several it takes the one closest in the
    /// hierarchy to the text `beside`, else the first that can be used.
    void Click(std::string_view text, std::string_view beside = {});
    void Click(engine::SceneObject& control);
    /// Rests the pointer on a control, or on a text whose hint says what it is.
    void Hover(std::string_view text, std::string_view beside = {});
    /// Clicks a field and replaces its text. In VR that is done on the keyboard in the world, and confirmed.
    void Fill(std::string_view field, std::string_view text);
    /// Clicks the keys of the open keyboard in the world, turning its pages as needed.
    void TypeInWorld(std::string_view text);
    /// Drags from the middle of an object's box by so many canvas units, x to the right and y up.
    void Drag(engine::SceneObject& object, engine::Vec2 by, double seconds = 0.3);

protected:
    using Person::Person;

private:
    /// With `rests`, the pointer only rests there, and a text that explains itself in a hint will do as well.
    engine::Ref<engine::SceneObject> Find(std::string_view text, std::string_view beside, bool rests = false);
    void ScrollTo(engine::SceneObject& object);
    void Reach(engine::SceneObject& object, bool rests = false);
    /// `point` is asked again as the pointer moves, because panels follow the head.
    void Aim(engine::ui::Canvas& canvas, const std::function<engine::Vec3()>& point, double seconds = 0);
    void SetPressed(bool byRay, bool pressed);
    HandSide PointingHand();
    [[noreturn]] void Fail(std::string_view problem);
};

using ViewerAtEngine = AtEngine<Viewer>;

}  // namespace support
