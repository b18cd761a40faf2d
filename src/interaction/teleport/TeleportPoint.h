#pragma once

#include "engine/render/Renderer.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// A marker that the arc can land on, and that leads to a fixed destination.
class TeleportPoint : public Component {
public:
    static void Describe(Type<TeleportPoint>& type);

    void Show();
    void Hide();

    Ref<SceneObject> destination;
    bool useDestinationHeight = false;  ///< Otherwise the play area ends at height 0.
    bool hovered = false;
    Color colorOnHover = Color::white;

private:
    void OnCreate() override;
    void OnFrame() override;

    Color startColor = Color::green;
    float startSize = 1, counter = 0;  ///< Factor of the marker's scale; seconds hovered.
    Ref<Renderer> ren;
};

}  // namespace Tavorin
