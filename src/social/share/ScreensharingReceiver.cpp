/*
 * Turns remote video streams into pictures on surfaces in the room. The receiver makes a player
 * for each accepted remote stream and files it under the sender's player id; once the player
 * reports that it is ready, a routine builds a material and hands both to that sender's screen, or
 * to the default one. When the stream is removed, the player is disposed and the screen gets its
 * first material back. A further component follows the screen's isRendering flag and renders a
 * low-resolution copy at a limited rate. The map of players is shared by all receivers, so one
 * receiver's cleanup ends the players of all.
 */
#include "social/share/ScreensharingReceiver.h"

#include "engine/render/Shader.h"
#include "engine/scene/Search.h"
#include "shell/utilities/Extensions.h"

namespace Orvane {
namespace {

/// Only standalone headsets need a shader of their own for video textures.
constexpr bool onAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif

std::string Listed(const std::map<int, Shared<VideoStreamPlayer>>& players) {
    std::string text;
    for (const auto& [id, player] : players)
        text += fmt::format("{}{}: {}", text.empty() ? "" : ", ", id, player->ToString());
    return "{" + text + "}";
}

}  // namespace

// The screen

void ScreenSharingScreen::Describe(Type<ScreenSharingScreen>& type) {
    type.Field("screenRenderer", &ScreenSharingScreen::screenRenderer);
    type.Field("onScreensharingScreenVisibility", &ScreenSharingScreen::onScreensharingScreenVisibility);
    type.Field("usingShaderRequiringMatrix", &ScreenSharingScreen::usingShaderRequiringMatrix);
    type.Field("visibilityBehaviour", &ScreenSharingScreen::visibilityBehaviour);
    type.Field("notPlayingObject", &ScreenSharingScreen::notPlayingObject);
    type.Operation("ToggleScreenVisibility", &ScreenSharingScreen::ToggleScreenVisibility);
}

void ScreenSharingScreen::OnCreate() {
    if (!screenRenderer) screenRenderer = GetComponentInChildren<Renderer>(Inactive::Include);
    // Kept so that DisablePlayback can put it back after a stream's material was shown.
    if (screenRenderer) initialMaterial = screenRenderer->SharedMaterial();
    if (notPlayingObject && !Has(VisibilityBehaviour::DisplayNotPlayingObjectWhenNotPlaying))
        Log::Error(this,
                   "A notPlayingObject is set, but DisplayNotPlayingObjectWhenNotPlaying option is not choosen: "
                   "the object won't be used");
}

// The matrix is written anew each frame because the screen may move while it plays. It goes into
// the shared material, the one EnablePlayback installed.
void ScreenSharingScreen::OnFrame() {
    if (!isRendering || !usingShaderRequiringMatrix || !screenRenderer) return;
    if (const Shared<Material> material = screenRenderer->SharedMaterial())
        material->SetMatrix("_localToWorldMatrix", screenRenderer->Owner().LocalToWorld());
}

// The flags are independent bits: with both set (1 | 2 = 3), stopping hides the renderer and shows
// the substitute object; with None only isRendering and the event tell of the change. isRendering
// is set first, so listeners to the event read the new state.
void ScreenSharingScreen::ToggleScreenVisibility(bool ShouldScreenBeDisplayed) {
    isRendering = ShouldScreenBeDisplayed;
    if (Has(VisibilityBehaviour::HideScreenRendererWhenNotPlaying) && screenRenderer)
        screenRenderer->SetEnabled(ShouldScreenBeDisplayed);
    if (Has(VisibilityBehaviour::DisplayNotPlayingObjectWhenNotPlaying) && notPlayingObject)
        notPlayingObject->SetActive(!ShouldScreenBeDisplayed);
    onScreensharingScreenVisibility.Raise(ShouldScreenBeDisplayed);
}

// Needs a non-null player, since both log branches call ToString on it. A screen shows one player
// at a time: a second one takes over, and the earlier one is not disposed here.
void ScreenSharingScreen::EnablePlayback(Shared<Material> material, Shared<VideoStreamPlayer> videoPlayer) {
    if (currentVideoPlayer && currentVideoPlayer != videoPlayer) {
        Log::Info(this,
                  "Screen reused by another player {}. Note: make sure that the initial player is disposed by "
                  "orchestration logic.",
                  videoPlayer->ToString());
    } else {
        Log::Info(this, "Playback started on screen for videoPlayer {}", videoPlayer->ToString());
    }
    // Moved only after the log lines have used it, and stored before the visibility event so that
    // listeners find the new player.
    currentVideoPlayer = std::move(videoPlayer);
    ToggleScreenVisibility(true);
    if (screenRenderer) screenRenderer->SetSharedMaterial(std::move(material));
}

// The comparison protects a newer stream. If player A was replaced by B on this screen, the late
// removal of A leaves B's picture alone; B's own removal restores the initial material.
void ScreenSharingScreen::DisablePlayback(const Shared<VideoStreamPlayer>& videoPlayer) {
    if (videoPlayer != currentVideoPlayer) {
        Log::Info(this, "Not stopping playback because videoPlayer hasbeen reused by another player");
        return;
    }
    Log::Info(this, "Playback stopped for videoPlayer {}", videoPlayer ? videoPlayer->ToString() : "none");
    currentVideoPlayer = nullptr;
    ToggleScreenVisibility(false);
    if (screenRenderer) screenRenderer->SetSharedMaterial(initialMaterial);
}

// The receiver

void ScreensharingReceiver::Describe(Type<ScreensharingReceiver>& type) {
    type.Field("roomVoiceClient", &ScreensharingReceiver::roomVoiceClient);
    type.Field("defaultRemoteScreen", &ScreensharingReceiver::defaultRemoteScreen);
    type.Field("useCustomQuestScreenShader", &ScreensharingReceiver::useCustomQuestScreenShader);
    type.Field("customQuestScreenShaderName", &ScreensharingReceiver::customQuestScreenShaderName);
}

void ScreensharingReceiver::OnCreate() {
    if (!roomVoiceClient) roomVoiceClient = FindFirst<VideoStreams>(Inactive::Include);
    if (roomVoiceClient) {
        Log::Info(this, "ScreensharingReceiver: subscribing to the remote video streams of the room's voice client");
        roomVoiceClient->OnRemoteVoiceInfo.Subscribe(this, &ScreensharingReceiver::OnRemoteVoiceInfoAction);
    } else {
        Log::Error(this, "ScreensharingReceiver: the room's voice client was not found");
    }
    if (defaultRemoteScreen) defaultRemoteScreen->ToggleScreenVisibility(false);
    videoPlayerByPlayerIds();  // Made once for all receivers.
}

void ScreensharingReceiver::OnDestroy() {
    Cleanup();
}

// Disposes before clearing, so that a ShowWhenReady still waiting on one of these players sees
// IsDisposed and gives up. The removal callbacks hold their own references to the players and may
// still run later.
void ScreensharingReceiver::Cleanup() {
    auto& players = videoPlayerByPlayerIds();
    for (const auto& [id, player] : players) player->Dispose();
    players.clear();
}

void ScreensharingReceiver::OnRemoteVoiceInfoAction(int channelId, int playerId, uint8_t voiceId,
                                                    const VoiceInfo& voiceInfo, RemoteVoiceOptions& options) {
    if (voiceInfo.codec == StreamCodec::AudioOpus) return;  // The speakers play it.
    auto& players = videoPlayerByPlayerIds();
    Log::Info(this, "channelId: {}, playerId: {}, voiceId: {}, voiceInfo: {}, options: {}", channelId, playerId,
              voiceId, voiceInfo.ToString(), options.ToString());
    Log::Info(this, "Video players: {}", Listed(players));
    // The map has one place per player id, whatever the voiceId, so a second video stream from the
    // same sender replaces the first. The old player is disposed now; its removal callback may
    // come later, and Removed allows for that.
    if (const auto found = players.find(playerId); found != players.end()) {
        Log::Info(this, "VideoPlayer already exists for playerId {}", playerId);
        found->second->Dispose();
        players.erase(found);
    }
    const auto codec = voiceInfo.codec;
    if (codec != StreamCodec::VideoVP8 && codec != StreamCodec::VideoVP9 && codec != StreamCodec::VideoH264) return;
    Log::Info(this, "Before creating video Player");
    // The callbacks below can outlive this receiver, so they hold a Ref that they test instead of
    // a bare this.
    const Ref<ScreensharingReceiver> self = this;
    const Shared<VideoStreamPlayer> player = VideoStreamPlayer::Create(voiceInfo, [self](const auto& ready) {
        if (self) self->OnVideoPlayerReady(ready);
    });
    Log::Info(this, "Creating Video Player");
    options.decoder = player->Decoder();
    players[playerId] = player;
    // The callback owns a reference to the player, so it can dispose it even when the receiver is
    // gone or the map entry belongs to a newer stream.
    options.onRemoved = [self, playerId, player] {
        if (self)
            self->Removed(playerId, player);
        else
            player->Dispose();
    };
}

void ScreensharingReceiver::Removed(int playerId, const Shared<VideoStreamPlayer>& videoPlayer) {
    Log::Info(this, "Remote video stream of playerId {} removed", playerId);
    // A newer stream of the same player may hold the entry by now, and the old player may be disposed already.
    if (!videoPlayer->IsDisposed()) videoPlayer->Dispose();
    auto& players = videoPlayerByPlayerIds();
    if (const auto found = players.find(playerId); found != players.end() && found->second == videoPlayer)
        players.erase(found);
    if (const Ref<ScreenSharingScreen> screen = ScreenForPlayerId(playerId)) screen->DisablePlayback(videoPlayer);
}

void ScreensharingReceiver::OnVideoPlayerReady(Shared<VideoStreamPlayer> videoPlayer) {
    Log::Info(this, "OnVideoPlayerReady");
    StartRoutine(ShowWhenReady(std::move(videoPlayer)));
}

Routine ScreensharingReceiver::ShowWhenReady(Shared<VideoStreamPlayer> videoPlayer) {
    Log::Info(this, "Video player: {}", videoPlayer->ToString());
    // Should the ready callback arrive while OnRemoteVoiceInfoAction is still inside Create, the
    // map entry is not written yet. Waiting a frame lets it appear, as the id lookup below depends
    // on it.
    co_await NextFrame();
    Log::Info(this, "VideoPlayerReady after wait");
    // Its stream may have ended, or a newer one replaced it, while this waited.
    if (videoPlayer->IsDisposed()) co_return;
    // Stays -1 when no entry matches; unless screenByPlayerIds holds -1, ScreenForPlayerId then
    // answers with the default screen.
    int playerId = -1;
    for (const auto& [id, player] : videoPlayerByPlayerIds())
        if (player == videoPlayer) playerId = id;
    Log::Info(this, "Found associated player id: {}", playerId);
    const Ref<ScreenSharingScreen> screen = ScreenForPlayerId(playerId);
    if (!screen) {
        Log::Error(this, "No screen found for playerId {}.", playerId);
        co_return;
    }
    const Shared<Texture> view = videoPlayer->PlatformView();
    if (!view) {
        Log::Error(this, "The video player's view is no texture");
        co_return;
    }
    // A missing shader or an exception ends the routine before EnablePlayback, so the screen keeps
    // its present look.
    Shared<Material> material;
    try {
        if (onAndroid && useCustomQuestScreenShader) {
            Log::Info(this, "Using custom quest shader");
            if (!Service<ShaderLibrary>().Find(customQuestScreenShaderName)) {
                Log::Error(this, "Failed to load custom Quest shader.");
                co_return;
            }
            material = std::make_shared<Material>(customQuestScreenShaderName);
            material->SetTexture(view);
            const VideoFlip flip = videoPlayer->Flip();
            // Each factor mirrors one axis: a picture flipped only horizontally gives (-1, 1, 0,
            // 0), an unflipped one (1, 1, 0, 0).
            material->SetVector("_Flip", {flip.horizontal ? -1.f : 1.f, flip.vertical ? -1.f : 1.f, 0, 0});
            screen->usingShaderRequiringMatrix = true;
        } else {
            Log::Info(this, "Making material");
            material = CreateVideoTextureMaterial3D(view, videoPlayer->Flip());
        }
    } catch (const std::exception& error) {
        Log::Error(this, "Error creating video material: {}", error.what());
        co_return;
    }
    Log::Info(this, "Enabling Playback");
    screen->EnablePlayback(std::move(material), std::move(videoPlayer));
}

// An entry with an empty Ref counts as missing, so the default screen is used; the result is null
// when that is unset too.
Ref<ScreenSharingScreen> ScreensharingReceiver::ScreenForPlayerId(int playerId) const {
    const auto found = screenByPlayerIds.find(playerId);
    return found != screenByPlayerIds.end() && found->second ? found->second : defaultRemoteScreen;
}

// The copy for viewing from afar

void ScreenSharingScreenLODHandler::Describe(Type<ScreenSharingScreenLODHandler>& type) {
    type.Field("screen", &ScreenSharingScreenLODHandler::screen);
    type.Field("screenRenderTextureCamera", &ScreenSharingScreenLODHandler::screenRenderTextureCamera);
    type.Field("lowerResFPS", &ScreenSharingScreenLODHandler::lowerResFPS);
    type.Field("lowResRendererVisible", &ScreenSharingScreenLODHandler::lowResRendererVisible);
    type.Field("lowResRenderer", &ScreenSharingScreenLODHandler::lowResRenderer);
    type.Field("bias", &ScreenSharingScreenLODHandler::bias);
    type.Field("lowResResolution", &ScreenSharingScreenLODHandler::lowResResolution)
        .Header("Texture settings (replaced by screenRenderTextureCamera.targetTexture if any)")
        .Tooltip("Leave it to 0,0 if you want to use the values in the screenRenderTextureCamera.targetTexture");
    type.Field("anisoLevel", &ScreenSharingScreenLODHandler::anisoLevel);
}

void ScreenSharingScreenLODHandler::OnCreate() {
    if (!screen) screen = GetComponentInChildren<ScreenSharingScreen>(Inactive::Include);
    if (!screenRenderTextureCamera) screenRenderTextureCamera = GetComponentInChildren<Camera>(Inactive::Include);
    if (!lowResRendererVisible) lowResRendererVisible = GetComponentInChildren<RendererVisible>(Inactive::Include);
    if (!lowResRenderer && lowResRendererVisible) lowResRenderer = lowResRendererVisible->GetComponent<Renderer>();
    if (!screenRenderTextureCamera) return;
    // The camera's own target only lends its size, and only if either configured dimension is 0:
    // at 0, 0 with a 512 by 256 target the copy is 512 by 256. It is then replaced by
    // cameraTexture. Without a target, a zero becomes 1 below.
    if (const Shared<RenderTexture>& target = screenRenderTextureCamera->target) {
        if (lowResResolution.x == 0 || lowResResolution.y == 0)
            lowResResolution = {float(target->Width()), float(target->Height())};
    }
    const int width = std::max(int(lowResResolution.x), 1), height = std::max(int(lowResResolution.y), 1);
    cameraTexture = std::make_shared<RenderTexture>(width, height, true);
    screenRenderTextureCamera->target = cameraTexture;
    // A disabled camera does not render by itself each frame; Capture requests the single renders.
    screenRenderTextureCamera->SetEnabled(false);
    if (lowResRenderer) {
        lowResRenderer->OwnMaterial()->SetTexture(cameraTexture);
        lowResRenderer->SetEnabled(false);
    }
    DetermineNextCapture();
    if (lowResRendererVisible && !lowResRendererVisible->isVisible)
        Log::Info(this, "ScreenSharingScreenLODHandler Initial biais: {}", bias);
}

// Done in OnStart because screenRenderer may be filled in by the screen's own OnCreate. The mask
// keeps the camera to the screen's layer, so objects on other layers stay out of the copy.
void ScreenSharingScreenLODHandler::OnStart() {
    if (screenRenderTextureCamera && screen && screen->screenRenderer)
        screenRenderTextureCamera->cullingMask = LayerMask(screen->screenRenderer->Owner().GetLayer());
}

void ScreenSharingScreenLODHandler::OnFrame() {
    if (!screen) return;
    if (screen->isRendering != isRendering) {
        isRendering = screen->isRendering;
        if (lowResRenderer) lowResRenderer->SetEnabled(isRendering);
    }
    if (!isRendering || Time::Now() < nextCapture) return;
    // nextCapture is left as it is while the copy is out of view, so a copy that comes back into
    // view after that time is refreshed in the same frame.
    if (lowResRendererVisible && !lowResRendererVisible->isVisible) return;
    Capture();
    DetermineNextCapture();
}

void ScreenSharingScreenLODHandler::Capture() {
    if (screenRenderTextureCamera) screenRenderTextureCamera->RequestRender();
}

// Counts from now, so missed captures are not made up for. A rate of 4 gives 0.25 seconds; 0 or
// less is raised to 0.01, which gives 100 seconds and avoids a division by zero.
void ScreenSharingScreenLODHandler::DetermineNextCapture() {
    nextCapture = Time::Now() + 1 / std::max(lowerResFPS, 0.01f);
}

}  // namespace Orvane
