#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/video/stream/VideoStreamPlayer.h"
#include "social/Prelude.h"

namespace Orvane {
class RendererVisible;

/// A surface that shows a shared screen while one plays, and otherwise what its flags say.
class ScreenSharingScreen : public Component {
public:
    enum class VisibilityBehaviour {
        None = 0,
        HideScreenRendererWhenNotPlaying = 1,
        DisplayNotPlayingObjectWhenNotPlaying = 2,
    };

    static void Describe(Type<ScreenSharingScreen>& type);

    void EnablePlayback(Shared<Material> material, Shared<VideoStreamPlayer> videoPlayer);
    /// Only the player that is shown stops the playback; another one that was shown before does not.
    void DisablePlayback(const Shared<VideoStreamPlayer>& videoPlayer);
    virtual void ToggleScreenVisibility(bool ShouldScreenBeDisplayed);
    bool Has(VisibilityBehaviour flag) const { return (int(visibilityBehaviour) & int(flag)) != 0; }

    Ref<Renderer> screenRenderer;
    SceneEvent<bool> onScreensharingScreenVisibility;
    Shared<Material> initialMaterial;
    bool isRendering = false;
    bool usingShaderRequiringMatrix = true;
    Shared<VideoStreamPlayer> currentVideoPlayer;
    VisibilityBehaviour visibilityBehaviour = VisibilityBehaviour::None;
    Ref<SceneObject> notPlayingObject;

private:
    void OnCreate() override;
    void OnFrame() override;
};

/// Shows the screens that others share: one video player for each sending player, on that player's screen.
class ScreensharingReceiver : public Component {
public:
    static void Describe(Type<ScreensharingReceiver>& type);

    void OnRemoteVoiceInfoAction(int channelId, int playerId, uint8_t voiceId, const VoiceInfo& voiceInfo,
                                 RemoteVoiceOptions& options);
    void OnVideoPlayerReady(Shared<VideoStreamPlayer> videoPlayer);
    Ref<ScreenSharingScreen> ScreenForPlayerId(int playerId) const;
    /// Disposes every video player.
    void Cleanup();

    /// The video players by player id, shared by all receivers of the engine.
    static inline const Static<std::map<int, Shared<VideoStreamPlayer>>> videoPlayerByPlayerIds;

    Ref<VideoStreams> roomVoiceClient;
    Ref<ScreenSharingScreen> defaultRemoteScreen;
    std::map<int, Ref<ScreenSharingScreen>> screenByPlayerIds;
    bool useCustomQuestScreenShader = true;
    std::string customQuestScreenShaderName = "QuestVideoTextureExt3D";

private:
    void OnCreate() override;
    void OnDestroy() override;
    Routine ShowWhenReady(Shared<VideoStreamPlayer> videoPlayer);
    void Removed(int playerId, const Shared<VideoStreamPlayer>& videoPlayer);
};

/// Renders a low-resolution copy of a playing screen, at most `lowerResFPS` times a second and only while that copy
/// is in view, for those who look at it from afar.
class ScreenSharingScreenLODHandler : public Component {
public:
    static void Describe(Type<ScreenSharingScreenLODHandler>& type);

    void Capture();
    void DetermineNextCapture();

    Ref<ScreenSharingScreen> screen;
    Ref<Camera> screenRenderTextureCamera;
    float lowerResFPS = 1;  ///< Hz.
    Ref<RendererVisible> lowResRendererVisible;
    Ref<Renderer> lowResRenderer;
    float bias = 0.12f;  ///< Mip-map bias of the captures, where the device offers one.
    double nextCapture = 0;
    bool isRendering = false;
    Shared<RenderTexture> cameraTexture;
    /// Leave it at 0, 0 to take the size of the camera's own target.
    Vec2 lowResResolution{};
    int anisoLevel = 0;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace Orvane
