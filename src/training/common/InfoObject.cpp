/*
 * Shows and hides a label on a timer, turns trigger contacts into scene events, passes on the
 * room-loaded signal, turns an object each frame and picks the passage spoken in a wanted
 * language. The label keeps one pending hide, which each showing replaces. A contact goes through
 * the one comparison chosen in the content, and only a match reaches the log and the event. The
 * passage is picked by the language code of its voice profile. The components do not call one
 * another.
 */
#include "training/common/InfoObject.h"

#include "common/RoomEvents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "training/common/SpeechClip.h"

namespace Orvane::Common {
namespace {

// Shared by the two tag comparisons; it returns string literals, so the pointer stays valid for
// the whole run.
const char* Prefix(bool entering) {
    return entering ? "Invoke on TriggerEnter for gameObject" : "Invoke on TriggerExit for gameObject";
}

}  // namespace

void InfoObject::Describe(Type<InfoObject>& type) {
    // ShowInfo and HideInfo use the label without a null check, so content has to name one.
    type.Field("infoLabel", &InfoObject::infoLabel).Required();
    type.Operation("ShowInfo", &InfoObject::ShowInfo);
    type.Operation("HideInfo", &InfoObject::HideInfo);
}

void InfoObject::ShowInfo() {
    // The earlier hide is cancelled before a new one is set. Shown at 1.00 s and again at 1.05 s,
    // the label goes at 1.25 s; without the stop, the first timer would hide it at 1.20 s.
    hiding.Stop();
    infoLabel->SetActive(true);
    hiding = CallLater(hideAfter, [this] { HideInfo(); });
}

void InfoObject::HideInfo() {
    hiding.Stop();
    infoLabel->SetActive(false);
}

void TriggerEvents::Describe(Type<TriggerEvents>& type) {
    // The value of compare decides which of GameobjectToEnter, triggerName, idTag and
    // gameObjectTag is read; the other three are then ignored.
    type.Field("GameobjectToEnter", &TriggerEvents::GameobjectToEnter);
    type.Field("triggerName", &TriggerEvents::triggerName);
    type.Field("idTag", &TriggerEvents::idTag);
    type.Field("gameObjectTag", &TriggerEvents::gameObjectTag);
    type.Field("compare", &TriggerEvents::compare);
    type.Field("logEvents", &TriggerEvents::logEvents);
    type.Field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent);
    type.Field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent);
    type.Field("OnTriggerStayEvent", &TriggerEvents::OnTriggerStayEvent);
}

// Each case either returns, which ends the contact without log or event, or builds the log line
// and falls out of the switch to the raising code.
void TriggerEvents::Pass(Collider& other, bool entering) {
    SceneObject& object = other.Owner();
    std::string line;
    switch (compare) {
    case CompareMethod::GAMEOBJECT:
        // Compares addresses, so another object with the same name does not match.
        if (&object != GameobjectToEnter.Get()) return;
        line = fmt::format("{} {}.",
                           entering ? "Invoke on TriggerEnter for GameObject" : "Invoke on TriggerExit for GameObject",
                           object.Name());
        break;
    case CompareMethod::NAME:
        if (object.Name() != triggerName) return;
        line = fmt::format(
            "{} {}.",
            entering ? "Invoke on TriggerEnter for gameObject of name" : "Invoke on TriggerExit for gameObject of name",
            object.Name());
        break;
    case CompareMethod::TAG: {
        Ref<Tavorin::Identification> identity = object.GetComponent<Tavorin::Identification>();
        // An Identification on the collider's own object wins; the one on its body is a fallback
        // for colliders that sit on a different object.
        if (!identity && other.Body()) identity = other.Body()->GetComponent<Tavorin::Identification>();
        // The null check on ID comes before the comparison: otherwise an unset idTag could match
        // an unset ID, and the next line would read a name through null.
        if (!identity || !identity->ID || identity->ID != idTag) return;
        line = fmt::format("{} {} with tag {}.", Prefix(entering), object.Name(), identity->ID->name);
        break;
    }
    case CompareMethod::GAMEOBJECT_TAG:
        if (object.Tag() != gameObjectTag) return;
        line = fmt::format("{} {} with tag {}.", Prefix(entering), object.Name(), object.Tag());
        break;
    default: return;
    }
    if (logEvents) Log::Info(this, "{}", line);
    (entering ? OnTriggerEnterEvent : OnTriggerExitEvent).Raise(&object);
}

void RoomLoadedEvents::Describe(Type<RoomLoadedEvents>& type) {
    type.Field("OnRoomLoaded", &RoomLoadedEvents::OnRoomLoaded);
}

void RoomLoadedEvents::OnCreate() {
    // Two events share this name: RoomEvents::OnRoomLoaded() is the source, and the member raised
    // in the lambda is the one that content listens to.
    RoomEvents::OnRoomLoaded().Subscribe(this, [this] { OnRoomLoaded.Raise(); });
}

void Rotate::Describe(Type<Rotate>& type) {
    type.Field("speed", &Rotate::speed);
}

void Rotate::OnFrame() {
    // Scaling by the frame time keeps the pace independent of the frame rate: 90 degrees a second
    // over a 0.02 s frame is a turn of 1.8 degrees.
    Owner().Rotate(speed * Time::Delta());
}

}  // namespace Orvane::Common

namespace Quendral::TTS {

void VoiceProfile::Describe(Type<VoiceProfile>& type) {
    type.Field("provider", &VoiceProfile::provider);
    type.Field("cloudVoice", &VoiceProfile::cloudVoice);
    type.Field("pitch", &VoiceProfile::pitch);
    type.Field("speakingRate", &VoiceProfile::speakingRate);
    type.Field("languageCode", &VoiceProfile::languageCode);
    type.Field("seed", &VoiceProfile::seed);
    type.Field("SimilarityBoost", &VoiceProfile::SimilarityBoost);
    type.Field("Style", &VoiceProfile::Style);
    type.Field("Stability", &VoiceProfile::Stability);
    type.Field("SpeakerBoost", &VoiceProfile::SpeakerBoost);
    type.Field("provideTextNormalization", &VoiceProfile::provideTextNormalization);
}

void SpeechClip::Describe(Type<SpeechClip>& type) {
    type.Field("voiceProfile", &SpeechClip::voiceProfile);
    type.Field("text", &SpeechClip::text);
    type.Field("spokenText", &SpeechClip::spokenText);
    type.Field("audioClip", &SpeechClip::audioClip);
    type.Field("previousSpeechClip", &SpeechClip::previousSpeechClip);
    type.Field("nextSpeechClip", &SpeechClip::nextSpeechClip);
    type.Field("translation", &SpeechClip::translation);
    type.Field("previousText", &SpeechClip::previousText);
    type.Field("nextText", &SpeechClip::nextText);
    type.Field("overwriteVoiceSettings", &SpeechClip::overwriteVoiceSettings);
    type.Field("seed", &SpeechClip::seed);
    type.Field("SimilarityBoost", &SpeechClip::SimilarityBoost);
    type.Field("Style", &SpeechClip::Style);
    type.Field("Stability", &SpeechClip::Stability);
    type.Field("SpeakerBoost", &SpeechClip::SpeakerBoost);
    type.Field("provideTextNormalization", &SpeechClip::provideTextNormalization);
}

engine::Language SpeechClip::SpokenLanguage() const {
    // A clip without a profile yields an empty code and so counts as English. The view points into
    // the profile's own string, without a copy.
    const std::string_view code = voiceProfile ? std::string_view(voiceProfile->languageCode) : std::string_view();
    return code.starts_with("de") ? engine::Language::German : engine::Language::English;
}

// Null comes back as null, so callers still have to check. Just one step is followed: a German
// clip asked for in English gives its English translation, or itself if it has none, but not the
// translation's own translation.
Shared<SpeechClip> SpeechClip::In(const Shared<SpeechClip>& clip, engine::Language language) {
    if (!clip || clip->SpokenLanguage() == language) return clip;
    if (clip->translation && clip->translation->SpokenLanguage() == language) return clip->translation;
    return clip;
}

}  // namespace Quendral::TTS
