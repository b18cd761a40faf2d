/*
 * Each action here sets itself up in `OnEnter`, then polls its target in `OnFrame` and sends its
 * event when the watched thing happens. The snap and grab actions note on entry what is already
 * the case, so that only a later change counts; the press and collision actions take no such note.
 * Speech playback starts a clip on entry and uses the frame step to notice that the source no
 * longer plays it. Targets without the needed component are logged or passed over, and the frame
 * steps check for null before they use one.
 */
#include "training/fsm-actions/TriggerActions.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "training/common/SpeechClip.h"

namespace Fsm::Actions {

using namespace Tavorin;

namespace {
constexpr std::string_view noGrabbable = "The specified GameObject does not have an IGrabbableProperty component.";
}

void TriggerEventOnSnapped::Describe(Type<TriggerEventOnSnapped>& type) {
    // Neither object is marked required, because either one alone gives a usable condition;
    // `OnEnter` warns when both are missing.
    type.Base<fsm::Action>();
    type.Field("gameObject", &TriggerEventOnSnapped::gameObject);
    type.Field("snapfieldObject", &TriggerEventOnSnapped::snapfieldObject);
    type.Field("triggerEvent", &TriggerEventOnSnapped::triggerEvent);
    type.Field("unlockSnapfield", &TriggerEventOnSnapped::unlockSnapfield);
    type.Field("unlockSnappable", &TriggerEventOnSnapped::unlockSnappable);
}

void TriggerEventOnSnapped::Reset() {
    Action::Reset();
    gameObject = snapfieldObject = Target::None();
    triggerEvent = {};
    unlockSnapfield = unlockSnappable = true;
}

void TriggerEventOnSnapped::OnEnter() {
    // A property whose object is not given keeps what an earlier entry found.
    if (const auto object = Get(gameObject)) {
        snappableProperty = object->GetComponent<Snappable>();
        // A given object without the component leaves its property null, so `IsSnapped` treats it
        // as not given. With a valid field beside it, the action then watches the field alone.
        if (!snappableProperty)
            LogErrorOnce(std::string(noGrabbable));
        else if (Get(unlockSnappable))
            snappableProperty->SetIsInteractable(true);
    }
    if (const auto object = Get(snapfieldObject)) {
        snapzoneProperty = object->GetComponent<SnapField>();
        if (!snapzoneProperty)
            LogErrorOnce("The specified SnapfieldObject does not have an ISnapZoneProperty component.");
        else if (Get(unlockSnapfield))
            snapzoneProperty->SetIsLocked(false);
    }
    if (!Get(gameObject) && !Get(snapfieldObject))
        LogWarning("Either a Snappable or a Snapfield (or both) should be given!");
    // Taken last, because `IsSnapped` reads both properties set above. A snap already in place on
    // entry therefore sends nothing.
    wasSnapped = IsSnapped();
}

bool TriggerEventOnSnapped::IsSnapped() const {
    // With both given, only this pairing counts: the snappable sitting in some other field is not
    // a snap here.
    if (snappableProperty && snapzoneProperty) return snappableProperty->CurrentSnapField() == snapzoneProperty;
    if (snappableProperty) return bool(snappableProperty->CurrentSnapField());
    if (snapzoneProperty) return snapzoneProperty->IsItemInPlace();
    return false;
}

void TriggerEventOnSnapped::OnFrame() {
    if (wasSnapped || !IsSnapped()) return;
    // Nothing in the frame step clears this, so one stay sends at most one event, even when the
    // item is taken out and snapped again.
    wasSnapped = true;
    SendEvent(triggerEvent);
}

void TriggerEventOnGrabbed::Describe(Type<TriggerEventOnGrabbed>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &TriggerEventOnGrabbed::gameObject).Required();
    type.Field("triggerEvent", &TriggerEventOnGrabbed::triggerEvent);
    type.Field("unlockObject", &TriggerEventOnGrabbed::unlockObject);
}

void TriggerEventOnGrabbed::Reset() {
    Action::Reset();
    gameObject = Target::None();
    triggerEvent = {};
    unlockObject = true;
}

void TriggerEventOnGrabbed::OnEnter() {
    baseGrabbable = ComponentOn<BaseGrabbable>(Get(gameObject));
    if (!baseGrabbable) return LogErrorOnce(std::string(noGrabbable));
    // An object held on entry starts as already grabbed. Only entry and exit reset the flag, so
    // letting go and grabbing again in the same stay sends nothing.
    wasGrabbed = baseGrabbable->IsGrabbed();
    if (Get(unlockObject)) baseGrabbable->SetIsInteractable(true);
}

void TriggerEventOnGrabbed::OnFrame() {
    if (!baseGrabbable || wasGrabbed || !baseGrabbable->IsGrabbed()) return;
    wasGrabbed = true;
    SendEvent(triggerEvent);
}

void TriggerEventOnPressed::Describe(Type<TriggerEventOnPressed>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &TriggerEventOnPressed::gameObject).Required();
    type.Field("triggerEvent", &TriggerEventOnPressed::triggerEvent);
    type.Field("unlockObject", &TriggerEventOnPressed::unlockObject);
}

void TriggerEventOnPressed::Reset() {
    Action::Reset();
    gameObject = Target::None();
    triggerEvent = {};
    unlockObject = true;
}

void TriggerEventOnPressed::OnEnter() {
    // Looked up afresh on each entry; a target without the component replaces an earlier find with
    // null, and `OnFrame` then does nothing.
    pressable = ComponentOn<Pressable>(Get(gameObject));
    if (!pressable) return LogErrorOnce(std::string(noGrabbable));
    if (Get(unlockObject)) pressable->SetIsInteractable(true);
}

void TriggerEventOnPressed::OnFrame() {
    // No flag limits this: a button that stays pressed for 10 frames sends the event 10 times,
    // unless the event leads out of the state. A button already down on entry counts too.
    if (pressable && pressable->IsButtonPressed()) SendEvent(triggerEvent);
}

void TriggerEventOnCollision::Describe(Type<TriggerEventOnCollision>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &TriggerEventOnCollision::gameObject).Required();
    type.Field("collider", &TriggerEventOnCollision::collider).Required();
    type.Field("triggerEvent", &TriggerEventOnCollision::triggerEvent);
}

void TriggerEventOnCollision::Reset() {
    Action::Reset();
    gameObject = collider = Target::None();
    triggerEvent = {};
}

void TriggerEventOnCollision::OnFrame() {
    if (isTriggered) return;
    // Both colliders are looked up in each frame until the event is sent, so a changed parameter
    // or a collider added during the stay is picked up. The test compares bounds, not exact
    // shapes, and objects that already overlap on entry fire in the first frame step.
    auto* first = ComponentOn<Collider>(Get(gameObject));
    auto* second = ComponentOn<Collider>(Get(collider));
    if (!first || !second || !first->WorldBounds().Intersects(second->WorldBounds())) return;
    isTriggered = true;
    SendEvent(triggerEvent);
}

void PlaySpeechClip::Describe(Type<PlaySpeechClip>& type) {
    type.Base<fsm::Action>();
    type.Field("AudioSource", &PlaySpeechClip::AudioSource);
    type.Field("speechClip", &PlaySpeechClip::speechClip);
    type.Field("volume", &PlaySpeechClip::volume);
    type.Field("speechDisplay", &PlaySpeechClip::speechDisplay);
    type.Field("WaitForEndOfClip", &PlaySpeechClip::WaitForEndOfClip);
    type.Field("finishedEvent", &PlaySpeechClip::finishedEvent);
}

void PlaySpeechClip::Reset() {
    Action::Reset();
    AudioSource = {};
    speechClip = Parameter<fsm::ObjectValue>::None();
    volume = 1.f;
    speechDisplay = Target::None();
    WaitForEndOfClip = true;
    finishedEvent = {};
}

engine::AudioSource* PlaySpeechClip::Source(SceneObject* target) {
    // A null result is cached as well: a source added later to the same target is not found until
    // the target changes.
    if (!(cachedTarget == target)) {
        cachedTarget = target;
        cachedSource = target ? target->GetComponent<engine::AudioSource>() : nullptr;
    }
    return cachedSource.Get();
}

void PlaySpeechClip::OnEnter() {
    SceneObject* target = Resolve(AudioSource);
    // Without a target the action finishes at once and sends no event. With a target but no
    // source, the next `OnFrame` finishes it, also without the event.
    if (!target) return Finish();
    auto* source = Source(target);
    if (!source) return;
    // The passage in the interface language, where it has a translation.
    sc = Quendral::TTS::SpeechClip::InCurrentLanguage(
        std::dynamic_pointer_cast<Quendral::TTS::SpeechClip>(Get(speechClip).asset));
    // Without a clip nothing plays, and the next frame step reports the end as for a clip that has ended.
    if (!sc) return LogErrorOnce("No SpeechClip Reference!");
    if (!sc->audioClip) return LogErrorOnce("No AudioClip referenced on speechClip " + sc->name);
    source->Stop();
    source->clip = sc->audioClip;
    // A volume of none means full volume here, and `OnFrame` then leaves the source's volume
    // alone.
    source->volume = volume.IsNone() ? 1.f : Get(volume);
    source->Play();
    if (const auto display = Get(speechDisplay)) {
        // Inactive children are searched too, so a label that is still hidden has its words ready
        // when it is shown.
        if (const auto text = display->GetComponentInChildren<ui::Text>(Inactive::Include)) text->SetText(sc->text);
    }
    // Without waiting, the event goes out now and the audio plays on after the action has
    // finished.
    if (!Get(WaitForEndOfClip)) End();
}

void PlaySpeechClip::OnFrame() {
    auto* source = Source(Resolve(AudioSource));
    if (!source) return Finish();
    // The clip is compared as well: when something else puts another clip on the same source, this
    // passage counts as ended although the source is playing.
    if (source->IsPlaying() && sc && sc->audioClip && source->clip == sc->audioClip) {
        // Follows a volume parameter that changes during playback.
        if (!volume.IsNone() && source->volume != Get(volume)) source->volume = Get(volume);
        return;
    }
    End();
}

void PlaySpeechClip::End() {
    SendEvent(finishedEvent);
    Finish();
}

}  // namespace Fsm::Actions
