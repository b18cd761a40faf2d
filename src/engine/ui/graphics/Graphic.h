#pragma once

#include "engine/render/Material.h"
#include "engine/ui/Element.h"

namespace engine::ui {

/// An image or a text.
class Graphic : public Element {
public:
    static void Describe(Type<Graphic>& type);

    Color GetColor() const { return color.Resolve(); }
    void SetColor(Color value) { color = value; }
    void SetAlpha(float alpha) { color = color.WithAlpha(alpha); }
    /// `material`, or else the standard one that all graphics share.
    Shared<Material> MaterialForRendering() const;

    Ink color;
    bool catchesPointer = true;
    /// A changed copy of `MaterialForRendering`, such as one with another depth test. Change it before handing it in.
    Shared<Material> material;

protected:
    void Poll() override;
    void Paint(Painter& painter, Vec2 size) final;
    bool CatchesPointer() const override { return catchesPointer; }
    /// `shown` is `color` as the state of its control changes it.
    virtual void Draw(Painter& painter, Vec2 size, Color shown) = 0;

private:
    friend class Selectable;

    void ShowState(Color tint, Color veil) {
        stateTint = tint;
        stateVeil = veil;
    }

    Color stateTint = Color::white, stateVeil = Color::clear;
    Ink seenColor;
    bool seenCatching = true;
    Shared<Material> seenMaterial;
};

}  // namespace engine::ui
