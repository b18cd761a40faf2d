/*
 * Keeps a picker tile's picture, loading object and selection border in step with one state.
 * AssignThumbnail and Select set that state and then call UpdateThumbnailDisplay, which applies it
 * to whichever of the three parts are present.
 */
#include "presence/avatars/AvatarThumbnailBehaviour.h"

#include "engine/ui/graphics/Image.h"

namespace Orvane {

void AvatarThumbnailBehaviour::Describe(Type<AvatarThumbnailBehaviour>& type) {
    type.Field("thumbnail", &AvatarThumbnailBehaviour::thumbnail);
    type.Field("loadingGO", &AvatarThumbnailBehaviour::loadingGO);
    type.Field("selectionBorder", &AvatarThumbnailBehaviour::selectionBorder);
    type.Field("state", &AvatarThumbnailBehaviour::state);
    type.Operation("Select", &AvatarThumbnailBehaviour::Select);
}

void AvatarThumbnailBehaviour::AssignThumbnail(ui::Sprite sprite) {
    if (thumbnail) thumbnail->sprite = std::move(sprite);
    state = ThumbnailState::PREVIEW;
    UpdateThumbnailDisplay();
}

void AvatarThumbnailBehaviour::Select(bool showSelectionBorder) {
    if (showSelectionBorder) {
        state = ThumbnailState::SELECTED;
    } else {
        // Deselecting works the state out from the sprite: a tile that has a portrait returns to
        // PREVIEW, one without goes back to LOADING.
        state = thumbnail && thumbnail->sprite ? ThumbnailState::PREVIEW : ThumbnailState::LOADING;
    }
    UpdateThumbnailDisplay();
}

void AvatarThumbnailBehaviour::UpdateThumbnailDisplay() {
    if (state == ThumbnailState::LOADING && thumbnail) thumbnail->sprite = nullptr;
    if (loadingGO) loadingGO->SetActive(state == ThumbnailState::LOADING);
    if (selectionBorder) selectionBorder->SetActive(state == ThumbnailState::SELECTED);
}

}  // namespace Orvane
