#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Values.h"

namespace engine::ui {

class Canvas;
class Painter;
struct Pointing;

/// What a canvas has to do again.
enum class Change { None, Look, Layout };

/// Anything on a canvas that is seen, takes room or catches the pointer. Lengths are canvas units from the top left
/// corner of its `Box`, y down.
class Element : public Component {
public:
    static void Describe(Type<Element>& type);

    /// The nearest one above it, shown or not.
    Ref<Canvas> GetCanvas() const;
    Vec2 Size() const;
    /// Enabled, on an enabled canvas, and not faded out by a `Group`.
    bool IsShown() const;
    /// Where the pointer meets the plane of the box, also beside it.
    std::optional<Vec2> PointUnder(const Pointing& pointing) const;

    /// What a person reads on it, without tags; for an icon, its name.
    virtual std::string ShownText() { return {}; }

protected:
    friend class Canvas;
    friend class CanvasTree;

    void Invalidate(Change change) { pending = std::max(pending, change); }
    /// Invalidates if `value` differs from what was `seen` last time.
    template <class T>
    bool Watch(T& seen, const std::type_identity_t<T>& value, Change change) {
        if (seen == value) return false;
        seen = value;
        Invalidate(change);
        return true;
    }

    /// Called before the canvas is used, to look for changed fields and move animations on. Must not change the scene.
    virtual void Poll() {}
    /// The width (axis 0) it would like, or the height (axis 1) at the given width.
    virtual float Measure(int /*axis*/, float /*width*/) { return 0; }
    /// A chance to change the rules of its box before the layout, and to move its children after it.
    virtual void BeforeLayout(LayoutNode&) {}
    virtual void AfterLayout(LayoutNode&) {}
    virtual void Paint(Painter&, Vec2 /*size*/) {}
    /// Over its children.
    virtual void PaintOnTop(Painter&, Vec2 /*size*/) {}
    virtual bool CatchesPointer() const { return false; }
    virtual bool ClipsChildren() const { return false; }
    /// A factor on everything from this object down.
    virtual float Opacity() const { return 1; }

private:
    Change pending = Change::None;
};

/// Fades or locks everything from its object down.
class Group final : public Element {
public:
    static void Describe(Type<Group>& type);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);

    float alpha = 1;             ///< Factor, 0..1.
    bool catchesPointer = true;  ///< Otherwise the pointer passes through, as it does at an alpha of 0.

private:
    void Poll() override;
    float Opacity() const override { return Clamp01(alpha); }

    bool interactable = true;
    Vec2 seen{1, 1};
};

}  // namespace engine::ui
