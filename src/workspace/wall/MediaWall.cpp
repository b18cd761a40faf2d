/*
 * Shows a wall of images and videos whose current page is shared, while loading, muting and hiding
 * stay local to each peer. The spawner creates a networked wall for each placeholder and hands it
 * the placeholder's id; the wall then takes over pose, size and content and builds its own pages.
 * To turn a page, a peer notes the step, obtains the state authority, writes `ActivePage` and lets
 * the authority go, and the change of that field switches pages and dots. Pages get their
 * addresses while hidden and begin to load when they are first enabled.
 */
#include "workspace/wall/MediaWall.h"

#include <regex>

#include "common/RoomEvents.h"
#include "engine/http/WebRequest.h"
#include "engine/net/NetworkRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/image/Image.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "shell/widgets/Followers.h"

namespace Quendral::Orvane {
namespace {

constexpr Color activeDot{1, 1, 1, 1}, otherDot{0.5f, 0.5f, 0.5f, 1};
constexpr float hysteresis = 0.1f;  ///< Metres beyond the radius before the pages hide again.

/// The error stands still and upright where the loading circle turned.
void ShowErrorIn(const Ref<ui::Image>& loadingCircle, const ui::Sprite& errorSprite) {
    if (!loadingCircle) return;
    // Turning stops before the rotation is reset, or the error sprite would be tilted again.
    if (const auto turning = loadingCircle->GetComponent<::Orvane::TurnImage>()) turning->rotate = false;
    loadingCircle->sprite = errorSprite;
    loadingCircle->Owner().SetLocalRotation(Quat::identity);
    loadingCircle->Owner().SetActive(true);
}

}  // namespace

// The references marked as required are used in this class without a null test. The others may be
// left empty and are tested before use.
void MediaWallController::Describe(Type<MediaWallController>& type) {
    type.Base<NetworkComponent>();
    type.Field("OrvaneNetIdOfDataHolder", &MediaWallController::OrvaneNetIdOfDataHolder);
    type.Field("ActivePage", &MediaWallController::ActivePage).OnChange(&MediaWallController::UpdatePageSelection);
    type.Field("pageHolder", &MediaWallController::pageHolder).Required();
    type.Field("imagePagePrefab", &MediaWallController::imagePagePrefab).Required();
    type.Field("videoPagePrefab", &MediaWallController::videoPagePrefab).Required();
    type.Field("pointListHolder", &MediaWallController::pointListHolder);
    type.Field("listPointPrefab", &MediaWallController::listPointPrefab);
    type.Field("prevButton", &MediaWallController::prevButton);
    type.Field("nextButton", &MediaWallController::nextButton);
    type.Field("muteToggle", &MediaWallController::muteToggle);
    type.Field("frame", &MediaWallController::frame);
    type.Field("activationRadius", &MediaWallController::activationRadius);
    type.Operation("NextPage", &MediaWallController::NextPage);
    type.Operation("PreviousPage", &MediaWallController::PreviousPage);
    type.Operation("MuteMedia", &MediaWallController::MuteMedia);
}

void MediaWallController::SetupMediaWall() {
    // The wall is left without a holder, so that whichever peer turns a page can take the
    // authority.
    if (HasStateAuthority()) NetObject()->ReleaseStateAuthority();
    // Hidden before the pages are made beneath it, so that none is enabled and starts loading
    // before `ManageMediaWallActivity` finds the player near.
    pageHolder->SetActive(false);
    if (muteToggle) muteToggle->OnValueChanged.Subscribe(this, &MediaWallController::MuteMedia);
    // Must come before `PreparePages`, which builds the pages from the `mediaWallContent` found
    // here.
    LoadSettingsFromContent();
    PreparePages();
}

void MediaWallController::LoadSettingsFromContent() {
    const std::uint32_t id = OrvaneNetIdOfDataHolder;
    // The spawner passes 0 for a placeholder without an identity. That counts as not found, and
    // the wall then gets neither a pose nor pages.
    const Ref<OrvaneNetworkIdentity> holder = id ? OrvaneNetworkIdentity::GetByID(id) : nullptr;
    if (!holder) {
        Log::Error(this, "Media wall content holder for orvane network id: {} has not been found.", id);
        return;
    }
    mediaWallContent = holder->GetComponent<MediaWall>();
    SceneObject& placeholder = holder->Owner();
    placeholder.SetActive(false);
    const Vec3 scale = placeholder.LocalScale();
    // A placeholder scaled to 3 by 2 gives a frame of 300 by 200. This is the local scale, so the
    // scale of a parent is not counted, whereas the pose below is taken in world space.
    if (frame) frame->width = scale.x * 100, frame->height = scale.y * 100;
    Owner().SetWorldPose(placeholder.WorldPose());
    if (mediaWallContent) activationRadius = mediaWallContent->activationRadius;
}

void MediaWallController::PreparePages() {
    if (!mediaWallContent) {
        Log::Error(this, "No media wall conent is referenced.");
        return;
    }
    // Entries of another type or with an empty address give no page, so page numbers count the
    // pages made and not the entries. If the second of three entries has no address, the third
    // becomes page 1.
    for (const MediaWall::MediaContent& content : mediaWallContent->mediaContent) {
        if (content.type == MediaWall::ContentType::VIDEO) SetupVideoPage(content);
        if (content.type == MediaWall::ContentType::IMAGE) SetupImagePage(content);
    }
    for (size_t index = 0; index < contentPages.size(); ++index) {
        // For a peer that joins later `ActivePage` may have moved on already, so the first page is
        // not assumed.
        const bool active = int(index) == ActivePage;
        contentPages[index]->SetActive(active);
        if (!pointListHolder || !listPointPrefab) continue;
        const Ref<SceneObject> dot = Instantiate(listPointPrefab, {.parent = pointListHolder});
        // Stored even when the prefab has no image, so that a dot keeps the same index as its
        // page.
        points.push_back(dot->GetComponentInChildren<ui::Image>(Inactive::Include));
        if (points.back()) points.back()->SetColor(active ? activeDot : otherDot);
    }
    // A single page needs no paging: dots and buttons are hidden, and the buttons stay
    // unconnected.
    const bool paging = contentPages.size() > 1;
    if (pointListHolder) pointListHolder->SetActive(paging);
    for (const Ref<ui::Button>& button : {prevButton, nextButton})
        if (button) button->Owner().SetActive(paging);
    if (paging && prevButton) prevButton->OnClick.Subscribe(this, &MediaWallController::PreviousPage);
    if (paging && nextButton) nextButton->OnClick.Subscribe(this, &MediaWallController::NextPage);
}

// The position in `contentPages` is the number that `ActivePage` refers to, so the order of calls
// is the order of the pages.
Ref<SceneObject> MediaWallController::AddPage(const Shared<Template>& page) {
    const Ref<SceneObject> object = Instantiate(page, {.parent = pageHolder});
    contentPages.push_back(object);
    return object;
}

void MediaWallController::SetupVideoPage(const MediaWall::MediaContent& content) {
    const std::string address = MediaWallUtility::ConvertURLToDirectDownloadLink(content.fileURL);
    // Tested before `AddPage`, so that an entry without an address leaves no blank page behind.
    if (address.empty()) {
        Log::Error(this, "URL is null or empty. Content: {}", content.fileURL);
        return;
    }
    // The new page lies beneath the hidden `pageHolder`, so the search has to include inactive
    // objects. If the prefab has no `VideoController`, the page still counts but gets no address.
    if (const Ref<VideoController> video =
            AddPage(videoPagePrefab)->GetComponentInChildren<VideoController>(Inactive::Include))
        video->SetupVideo(address);
}

void MediaWallController::SetupImagePage(const MediaWall::MediaContent& content) {
    const std::string address = MediaWallUtility::ConvertURLToDirectDownloadLink(content.fileURL);
    if (address.empty()) {
        Log::Error(this, "URL is null or empty. Content: {}", content.fileURL);
        return;
    }
    // `SetURL` just stores the address; the download waits for the page's first `OnEnable`.
    if (const Ref<ImageController> image =
            AddPage(imagePagePrefab)->GetComponentInChildren<ImageController>(Inactive::Include))
        image->SetURL(address);
}

// `count` must be above 0, because the remainder by 0 is undefined. Of three pages, a step of +1
// from page 2 gives 3 % 3 = 0, and -1 from page 0 gives page 2. The negative case is handled apart
// because -1 % 3 is -1 in C++.
int MediaWallController::SteppedPage(int page, int step, int count) {
    const int next = page + step;
    if (next < 0) return count - 1;
    return next % count;
}

void MediaWallController::ChangePage(int step) {
    // Kept in a field because the authority may be granted later, in `OnStateAuthorityChanged`. A
    // second click before then replaces the step and does not add to it.
    changeActivePageBy = step;
    if (HasStateAuthority()) {
        ManageLocalValueOf_ActivePage();
    } else {
        NetObject()->RequestStateAuthority();
    }
}

void MediaWallController::OnStateAuthorityChanged() {
    // Every change of holder uses up the step: applied by the new holder, dropped by everyone else.
    if (HasStateAuthority()) {
        ManageLocalValueOf_ActivePage();
    } else {
        changeActivePageBy = 0;
    }
}

void MediaWallController::ManageLocalValueOf_ActivePage() {
    // An empty wall must stop here, since `SteppedPage` cannot work with a count of 0.
    if (contentPages.empty() || !HasStateAuthority()) return;
    // Reading the step also clears it, so that it is applied once. Without a pending step the page
    // keeps its number.
    ActivePage = SteppedPage(ActivePage, std::exchange(changeActivePageBy, 0), int(contentPages.size()));
    // Released at once, so that the next peer to turn a page can have it.
    NetObject()->ReleaseStateAuthority();
}

// If the page number changes before the pages are made, the loop has nothing to do, and
// `PreparePages` reads the number itself.
void MediaWallController::UpdatePageSelection() {
    for (size_t index = 0; index < contentPages.size(); ++index) {
        const bool active = int(index) == ActivePage;
        if (contentPages[index]) contentPages[index]->SetActive(active);
        if (index < points.size() && points[index]) points[index]->SetColor(active ? activeDot : otherDot);
    }
}

// Affects this peer alone. Hidden pages are included, so that a video stays muted when its page
// comes up later.
void MediaWallController::MuteMedia(bool state) {
    for (const Ref<SceneObject>& page : contentPages)
        if (const Ref<VideoController> video =
                page ? page->GetComponentInChildren<VideoController>(Inactive::Include) : nullptr)
            video->MuteVideo(state);
}

void MediaWallController::ManageMediaWallActivity() {
    const Ref<::Orvane::OrvaneAvatarSync> player = LocalPlayer();
    if (!player) return;
    const float distance = Distance(Owner().Position(), player->Owner().Position());
    const bool shown = pageHolder->ActiveSelf();
    // With a radius of 5 the pages appear below 5 m and go beyond 5.1 m. In between they stay as
    // they are, so a player standing on the border does not make them flicker.
    if (shown && distance > activationRadius + hysteresis) pageHolder->SetActive(false);
    if (!shown && distance < activationRadius) pageHolder->SetActive(true);
}

Ref<::Orvane::OrvaneAvatarSync> MediaWallController::LocalPlayer() {
    // One cache serves all walls, as each of them asks in every frame. While there is no local
    // player, every call searches again.
    static const Static<Ref<::Orvane::OrvaneAvatarSync>> localPlayer;
    Ref<::Orvane::OrvaneAvatarSync>& cached = localPlayer();
    if (!cached) {
        for (const auto& player : FindAll<::Orvane::OrvaneAvatarSync>())
            if (player->isLocalPlayer()) cached = player;
    }
    return cached;
}

void MediaWallSpawner::Describe(Type<MediaWallSpawner>& type) {
    type.Field("mediaWallPrefab", &MediaWallSpawner::mediaWallPrefab).Required();
    type.Operation("SpawnMediaWalls", &MediaWallSpawner::SpawnMediaWalls);
}

void MediaWallSpawner::OnStart() {
    ::Orvane::RoomEvents::OnNewRoomLoaded().Subscribe(this, &MediaWallSpawner::SpawnMediaWalls);
}

void MediaWallSpawner::SpawnMediaWalls() {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    if (!runner || !mediaWallPrefab) return;
    for (const Ref<MediaWall>& wall : FindAll<MediaWall>()) {
        // Just the drawing ends here. The object itself is deactivated by
        // `LoadSettingsFromContent` once the spawned wall has found it.
        if (const Ref<Renderer> area = wall->GetComponent<Renderer>()) area->SetEnabled(false);
        const Ref<OrvaneNetworkIdentity> identity = wall->GetComponent<OrvaneNetworkIdentity>();
        const std::uint32_t id = identity ? identity->netId : 0;
        // The id is part of the first state, so that every peer, this one too, sets the wall up from it.
        runner->Spawn(mediaWallPrefab, {.beforeSpawned = [id](NetworkObject& object) {
                          if (const Ref<MediaWallController> controller =
                                  object.GetComponentInChildren<MediaWallController>(Inactive::Include))
                              controller->SetDataHolderID(id);
                      }});
    }
}

void ImageController::Describe(Type<ImageController>& type) {
    type.Field("ownImage", &ImageController::ownImage).Required();
    type.Field("loadingCircle", &ImageController::loadingCircle);
    type.Field("url", &ImageController::url);
    type.Field("errorSprite", &ImageController::errorSprite);
}

void ImageController::OnEnable() {
    // A page that has its picture, or has no address, needs no loading circle. Otherwise the first
    // showing starts the download, and later ones leave it alone, so a failed image keeps its
    // error and is not fetched again.
    if (ownImage->sprite || url.empty()) {
        if (loadingCircle) loadingCircle->Owner().SetActive(false);
    } else if (!std::exchange(started, true)) {
        Download();
    }
}

Task<> ImageController::Download() {
    // The page may be destroyed during the download. This reference tells, and no member may be
    // touched after the wait until it was tested.
    const Ref<ImageController> self = this;
    Log::Info(this, "Loading image file: {}", url);
    const auto progress = [self](float share) {
        if (self) self->ReportProgress(share);
    };
    // Web addresses are downloaded; anything else is read from the library without waiting, and
    // reports no progress.
    const std::optional<std::string> bytes =
        IsWebAddress(url) ? co_await DownloadBytes(url, progress) : Service<Library>().FileBytes(url);
    if (!self) co_return;
    try {
        // Thrown so that a failed fetch ends in the same handler as an `Error` raised while
        // decoding.
        if (!bytes) throw Error("It could not be fetched");
        ownImage->sprite = std::make_shared<Texture>(DecodeImage(*bytes));
        if (loadingCircle) loadingCircle->Owner().SetActive(false);
    } catch (const Error& error) {
        Log::Error(this, "Error downloading imave: {}\nURL: {}", error.what(), url);
        ShowError();
    }
}

void ImageController::ReportProgress(float share) {
    Log::Info(this, "Downloading image... {:.0f}%", share * 100);
}

void ImageController::ShowError() {
    ShowErrorIn(loadingCircle, errorSprite);
    ownImage->SetEnabled(false);
}

void VideoController::Describe(Type<VideoController>& type) {
    type.Field("ownVC", &VideoController::ownVC).Required();
    type.Field("videoScreen", &VideoController::videoScreen).Required();
    type.Field("loadingCircle", &VideoController::loadingCircle);
    type.Field("errorSprite", &VideoController::errorSprite);
    type.Operation("MuteVideo", &VideoController::MuteVideo);
}

void VideoController::OnCreate() {
    // `Prepare` reports its outcome through these events: one puts the picture on the screen, the
    // other turns the loading circle into the error.
    ownVC->OnPrepareCompleted.Subscribe(this, &VideoController::OnPrepared);
    ownVC->OnError.Subscribe(this, &VideoController::OnFailed);
}

void VideoController::SetupVideo(std::string url) {
    Log::Info(this, "SetupVideo URL: {}", url);
    ownVC->url = std::move(url);
}

void VideoController::OnEnable() {
    // A page shown again with its video prepared goes on without a new preparation.
    if (ownVC->IsPrepared()) {
        if (loadingCircle) loadingCircle->Owner().SetActive(false);
    } else {
        PrepareVideo();
    }
}

void VideoController::PrepareVideo() {
    if (!ownVC->url.empty()) ownVC->Prepare();
}

void VideoController::OnPrepared() {
    // The texture is taken here because the player has its pictures once it is prepared.
    videoTexture = ownVC->texture;
    videoScreen->sprite = videoTexture;
    if (loadingCircle) loadingCircle->Owner().SetActive(false);
}

void VideoController::OnFailed(const std::string&) {
    Log::Error(this, "Failed to load {}", ownVC->url);
    ShowErrorIn(loadingCircle, errorSprite);
    ownVC->SetEnabled(false);
}

void VideoController::MuteVideo(bool state) {
    Log::Info(this, "Set Video Audio: {}", state ? "mute" : "unmute");
    ownVC->mute = state;
    // The sound may come from a separate output, which needs the flag as well.
    if (ownVC->audioOutput) ownVC->audioOutput->mute = state;
}

// The search finds the pattern anywhere in the address, and the identifier ends at the first
// character outside the class: "/file/d/AbC_1/view" yields "AbC_1". An empty address comes back
// empty, which the page setup relies on to reject it.
std::string MediaWallUtility::ConvertURLToDirectDownloadLink(const std::string& url) {
    static const std::regex shareLink(pattern);
    std::smatch match;
    if (std::regex_search(url, match, shareLink)) return directDownloadPrefix() + match[1].str();
    return url;
}

}  // namespace Quendral::Orvane
