#pragma once

#include "engine/render/renderers/SpriteRenderer.h"
#include "social/Prelude.h"
#include "sync/syncvars/GenericVar.h"

namespace engine {
class Recorder;
class Speaker;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Orvane::Voice {

using Common::SyncVars::BoolVar;

/// The local user's microphone and mute toggle: a mute icon, or a microphone icon coloured by the live input level.
/// A row of the player list for somebody else stops following the local state.
class MicrophoneDisplay : public Component {
public:
    static void Describe(Type<MicrophoneDisplay>& type);

    void Init();
    void OnMuteChanged(bool muted);
    void UpdateDisplay();
    Ref<Recorder> GetLocalRecorder() const;
    void DontUpdateFromMuteBoolVar();

    Shared<BoolVar> muteBool;
    Ref<ui::Image> muteIcon, microphoneIcon;
    Ref<ui::Text> label;
    std::string activeText, inactiveText;
    Color idleColor{1, 1, 1, 0.15f};
    Color activeColor{0, 1, 0, 0.9f};
    Color errorColor{1, 0, 0, 0.15f};
    Color muteColor{1, 1, 1, 0.5f};
    float activationLevel = 0.1f;  ///< 0..1: "Volume level to switch to active color".
    bool isMuted = false;
    bool isLocalMic = true;
    Ref<Recorder> recorder;

private:
    void OnStart() override;
    void OnFrame() override;
};

/// A sprite over a player's avatar that shows whether that player's voice is being played.
class OrvaneVoiceVisualizer : public Component {
public:
    static void Describe(Type<OrvaneVoiceVisualizer>& type);

    void UpdateSpriteOnSpriteRenderer();
    /// With n sprites, the first whose share (i + 1) / n reaches `volume`; empty without sprites.
    Shared<Texture> GetSpriteByNormalizedVolume(float volume) const;

    std::vector<Shared<Texture>> sprites;  ///< From silent to loud.
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Speaker> speaker;
    float MicVolume = 0;  ///< 0..1.

private:
    void OnCreate() override;
    void OnFrame() override { UpdateSpriteOnSpriteRenderer(); }
};

class MuteButtonVisibilityController : public Component {
public:
    static void Describe(Type<MuteButtonVisibilityController>& type);

    void SetVisibility(bool visible);

    Ref<SceneObject> visibleRoot;
    bool isVisibleAtStart = false;

private:
    void OnStart() override { SetVisibility(isVisibleAtStart); }
};

}  // namespace Orvane::Voice
