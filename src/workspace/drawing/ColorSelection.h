#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/render/Renderer.h"
#include "engine/xr/Feedback.h"
#include "interaction/grab/Grabbable.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

class Drawer;
class InteractiveMenu;

/// A pen colour that everybody sees, stepped through with the stick of the hand that holds the pen.
class ColorSelection : public NetworkComponent {
public:
    static void Describe(Type<ColorSelection>& type);

    /// The stick of the holding hand; +y is forward.
    Vec2 ChangeColorAction() const;
    bool IsGrabbedByLocalPLayer() const;
    /// Takes `colorIndex`, wrapped into the list.
    void ChangePenColor();
    /// An index outside the list changes nothing.
    void ChangePenColor(int index);
    void UpdatePenMaterials();
    /// Ends the line being drawn in the old colour and goes on in the new one.
    void UpdateDrawColor();

    Networked<Color> PenColor;
    std::vector<Color> colorList;  ///< The first is the starting colour.
    std::vector<Ref<Renderer>> meshList;
    int colorIndex = 0;
    float changeColorCoolDown = 1;  ///< Seconds.
    std::string ColorChanged = "OnMenuItemSelected";
    Ref<Tavorin::Grabbable> grabbable;
    float minAction = 0.05f;                 ///< Of the trigger's travel, 0..1.
    float changeColorInputThreshold = 0.5f;  ///< Of the stick's travel, 0..1.
    int nbOfColorModificationBeforeDisablingInteractiveMenu = 2;
    Ref<InteractiveMenu> interactiveMenu;
    Ref<Drawer> drawer;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnNetworkTick() override;
    void OnColorChanged() { UpdatePenMaterials(); }

    void CheckColorModification();
    void ColorMeshes(Color color);

    Color previousColor = Color::clear;
    double lastColorChangedTime = -1e9;  ///< Seconds of game time.
    Ref<Feedback> feedback;
};

}  // namespace Quendral::Orvane
