#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/video/VideoPlayer.h"
#include "rooms/Collaborators.h"
#include "sdk/bridge/Markers.h"
#include "workspace/Prelude.h"

namespace Orvane {
class OrvaneAvatarSync;
}

namespace Quendral::Orvane {

/// A networked slide show of images and videos that takes the place of a `MediaWall` placeholder. Everybody sees the
/// same page; each user sees the pages only while near the wall.
class MediaWallController : public NetworkComponent, public ::Orvane::IMediaWall {
public:
    static void Describe(Type<MediaWallController>& type);

    void SetDataHolderID(std::uint32_t id) { OrvaneNetIdOfDataHolder = id; }
    void SetupMediaWall();
    void LoadSettingsFromContent();
    void PreparePages();
    void SetupVideoPage(const MediaWall::MediaContent& content);
    void SetupImagePage(const MediaWall::MediaContent& content);
    void NextPage() { ChangePage(+1); }
    void PreviousPage() { ChangePage(-1); }
    /// Applies the pending step. Only the state authority writes the page.
    void ManageLocalValueOf_ActivePage();
    void UpdatePageSelection();
    void MuteMedia(bool state);
    /// Shows the pages while the local player's object is within `activationRadius`, and hides them 0.1 m beyond it.
    /// Without a local player nothing changes.
    void ManageMediaWallActivity();
    /// The page after stepping from `page` by `step` among `count`, going round at both ends.
    static int SteppedPage(int page, int step, int count);

    Networked<std::uint32_t> OrvaneNetIdOfDataHolder;
    Networked<int> ActivePage;

    Ref<SceneObject> pageHolder;
    Shared<Template> imagePagePrefab, videoPagePrefab;
    Ref<SceneObject> pointListHolder;
    Shared<Template> listPointPrefab;
    std::vector<Ref<ui::Image>> points;
    Ref<ui::Button> prevButton, nextButton;
    Ref<ui::Toggle> muteToggle;
    Ref<ui::Box> frame;          ///< Sized to the placeholder, 100 units a metre.
    float activationRadius = 5;  ///< Metres.
    Ref<MediaWall> mediaWallContent;
    std::vector<Ref<SceneObject>> contentPages;
    int changeActivePageBy = 0;

private:
    void OnSpawned() override { SetupMediaWall(); }
    void OnStateAuthorityChanged() override;
    void OnFrame() override { ManageMediaWallActivity(); }
    void ChangePage(int step);
    Ref<SceneObject> AddPage(const Shared<Template>& page);
    /// Found by looking through all players the first time, and again once the one found is gone.
    static Ref<::Orvane::OrvaneAvatarSync> LocalPlayer();
};

/// Spawns a wall for every placeholder once the first user has loaded the room.
class MediaWallSpawner : public Component {
public:
    static void Describe(Type<MediaWallSpawner>& type);
    void SpawnMediaWalls();

    Shared<Template> mediaWallPrefab;

private:
    void OnStart() override;
};

/// An image page. It loads its picture the first time it is shown.
class ImageController : public Component {
public:
    static void Describe(Type<ImageController>& type);
    void SetURL(std::string address) { url = std::move(address); }

    Ref<ui::Image> ownImage;
    Ref<ui::Image> loadingCircle;
    std::string url;
    ui::Sprite errorSprite = ui::Sprite::Icon("broken_image");

private:
    void OnEnable() override;
    Task<> Download();
    void ReportProgress(float share);
    void ShowError();

    bool started = false;
};

/// A video page. It fetches and prepares its video the first time it is shown.
class VideoController : public Component {
public:
    static void Describe(Type<VideoController>& type);
    void SetupVideo(std::string url);
    void PrepareVideo();
    void MuteVideo(bool state);

    Ref<VideoPlayer> ownVC;
    Ref<ui::Image> videoScreen;
    Shared<Texture> videoTexture;  ///< The player's pictures, once it is prepared.
    Ref<ui::Image> loadingCircle;
    ui::Sprite errorSprite = ui::Sprite::Icon("broken_image");

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnPrepared();
    void OnFailed(const std::string& problem);
};

struct MediaWallUtility {
    static constexpr const char* pattern = "/file/d/([a-zA-Z0-9_-]+)";
    /// Where a share link of the file service downloads from; the file's identifier follows.
    static inline const Static<std::string> directDownloadPrefix{"https://drive.google.com/uc?export=download&id="};
    /// A share link becomes its direct download; any other address stays.
    static std::string ConvertURLToDirectDownloadLink(const std::string& url);
};

}  // namespace Quendral::Orvane
