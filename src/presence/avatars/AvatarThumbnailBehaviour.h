#pragma once

#include "common/Prelude.h"
#include "engine/ui/Values.h"

namespace engine::ui {
class Image;
}

namespace Orvane {

/// A tile of the built-in avatar picker: loading, showing a portrait, or chosen.
class AvatarThumbnailBehaviour : public Component {
public:
    enum class ThumbnailState : std::int32_t { LOADING = 0, PREVIEW = 1, SELECTED = 2 };

    static void Describe(Type<AvatarThumbnailBehaviour>& type);

    void AssignThumbnail(ui::Sprite sprite);
    void Select(bool showSelectionBorder);
    void UpdateThumbnailDisplay();

    Ref<ui::Image> thumbnail;
    Ref<SceneObject> loadingGO, selectionBorder;
    ThumbnailState state = ThumbnailState::LOADING;
};

}  // namespace Orvane
