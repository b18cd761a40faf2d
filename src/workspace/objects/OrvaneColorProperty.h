#pragma once

#include "engine/render/Renderer.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// Recolours the workspace object that it is on, for all peers. Removing it brings the original colours back.
class OrvaneColorProperty : public Component {
public:
    struct MaterialColor {
        Ref<Renderer> renderer;
        int materialIndex = 0;
        Shared<Material> materialInstance;
        Color originalColor;
    };

    static void Describe(Type<OrvaneColorProperty>& type);

    Color GetColor() const { return color; }
    /// Reaches the other peers only with the object's state authority.
    void SetColor(Color value);
    /// Of the first recorded material; white without one.
    Color mainOriginalColor() const;

    /// Records the materials that are not recorded yet.
    void SaveOriginalColors();
    void UpdateMaterials();
    void ResetToOriginalColors();
    void NotifyColorChanged();

    std::vector<MaterialColor> originalMaterialColors;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Color color = Color::clear;
};

/// What the scene editor shows of an `OrvaneColorProperty`: this one property, and nothing else.
struct OrvaneColorPropertyDescriptor {
    static constexpr const char* label = "Color";
    static constexpr const char* property = "color";
};

}  // namespace Orvane
