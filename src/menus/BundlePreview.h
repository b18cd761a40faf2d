#pragma once

#include "engine/ui/graphics/Image.h"
#include "menus/ListStatus.h"
#include "menus/Prelude.h"
#include "rooms/list/RoomList.h"

namespace Orvane {

/// Shows the back end's picture of a room bundle or a workspace. It fetches while it is enabled, and keeps the
/// identifier until then.
class BundlePreview : public Component, public IAssetBundlePreview {
public:
    static void Describe(Type<BundlePreview>& type);

    void SetIdentifier(std::string identifier) override;

    Ref<ui::Image> image;  ///< The one on this object, unless set.
    std::string identifier;

private:
    void OnEnable() override;
    Routine Load(std::string shown);

    std::string loaded;
    RoutineHandle loading;
};

/// A grid of tiles, one for each content room of the list, each opening the room popup.
class ContentRoomTiles : public Component {
public:
    static void Describe(Type<ContentRoomTiles>& type);

    void Rebuild();

    Shared<Template> tilePrefab;
    Ref<SceneObject> holder;  ///< This object, unless set.
    Ref<ListStatus> status;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::string shown;  ///< What the tiles were built from.
};

}  // namespace Orvane
