#pragma once

#include "training/fsm-actions/TavorinStateAction.h"

namespace Tavorin {
class BaseGrabbable;
class Pressable;
class SnapField;
class Snappable;
}  // namespace Tavorin

namespace Quendral::TTS {
class SpeechClip;
}

namespace engine {
class AudioSource;
}

// Actions that watch an interaction object in every frame and send an event when something happens to it. They never
// finish by themselves: the event normally leads elsewhere.
namespace Fsm::Actions {

/// Fires once for a snap that happens during the stay: of the snappable into the field, of the snappable into any
/// field, or of the field's item reaching its place, by which of the two are given.
class TriggerEventOnSnapped : public fsm::Action {
public:
    static void Describe(Type<TriggerEventOnSnapped>& type);
    void Reset() override;

    Target gameObject, snapfieldObject;
    EventName triggerEvent;
    Parameter<bool> unlockSnapfield{true}, unlockSnappable{true};

private:
    void OnEnter() override;
    void OnFrame() override;
    bool IsSnapped() const;

    Ref<Tavorin::Snappable> snappableProperty;
    Ref<Tavorin::SnapField> snapzoneProperty;
    bool wasSnapped = false;
};

/// Fires when the object is grabbed; not for an object already held when the state was entered.
class TriggerEventOnGrabbed : public fsm::Action {
public:
    static void Describe(Type<TriggerEventOnGrabbed>& type);
    void Reset() override;

    Target gameObject;
    EventName triggerEvent;
    Parameter<bool> unlockObject{true};

private:
    void OnEnter() override;
    void OnFrame() override;
    void OnExit() override { wasGrabbed = false; }

    Ref<Tavorin::BaseGrabbable> baseGrabbable;
    bool wasGrabbed = false;
};

/// Fires in every frame in which the button is pressed.
class TriggerEventOnPressed : public fsm::Action {
public:
    static void Describe(Type<TriggerEventOnPressed>& type);
    void Reset() override;

    Target gameObject;
    EventName triggerEvent;
    Parameter<bool> unlockObject{true};

private:
    void OnEnter() override;
    void OnFrame() override;

    Ref<Tavorin::Pressable> pressable;
};

/// Fires once when the world bounds of the two objects' first colliders meet.
class TriggerEventOnCollision : public fsm::Action {
public:
    static void Describe(Type<TriggerEventOnCollision>& type);
    void Reset() override;

    Target gameObject, collider;
    EventName triggerEvent;

private:
    void OnEnter() override { isTriggered = false; }
    void OnFrame() override;

    bool isTriggered = false;
};

/// Plays a spoken passage on an audio source and shows its words on a label; by default it finishes when the audio
/// has ended, or was paused or stopped.
class PlaySpeechClip : public fsm::Action {
public:
    static void Describe(Type<PlaySpeechClip>& type);
    void Reset() override;

    OwnerOrObject AudioSource;
    Parameter<fsm::ObjectValue> speechClip;  ///< A `SpeechClip` asset.
    Parameter<float> volume{1.f};
    Target speechDisplay;  ///< An object with a text on it or below it.
    Parameter<bool> WaitForEndOfClip{true};
    EventName finishedEvent;

private:
    void OnEnter() override;
    void OnFrame() override;
    void End();
    /// The source of the target, looked up again only when the target changes.
    engine::AudioSource* Source(SceneObject* target);

    Ref<SceneObject> cachedTarget;
    Ref<engine::AudioSource> cachedSource;
    Shared<Quendral::TTS::SpeechClip> sc;
};

}  // namespace Fsm::Actions
