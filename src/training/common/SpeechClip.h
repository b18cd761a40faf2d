#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Localization.h"
#include "engine/scene/content/Asset.h"
#include "training/Prelude.h"

namespace Quendral::TTS {

using namespace engine;

/// The voice with which spoken passages are produced. Only the tool that makes the audio reads it.
class VoiceProfile : public Asset {
public:
    enum class TTSProvider { AiPlatform, VoiceService, CloudService };
    enum class ProvideTextNormalization { auto_, on, off };

    static void Describe(Type<VoiceProfile>& type);

    TTSProvider provider = TTSProvider::AiPlatform;
    std::string cloudVoice = "de-DE-Wavenet-C";
    int pitch = 0;
    float speakingRate = 1.1f;  ///< Factor of the voice's own pace.
    std::string languageCode = "de-DE";
    int seed = 53227;                                             ///< For a repeatable voice.
    float SimilarityBoost = 0.693f, Style = 0, Stability = 0.7f;  ///< Factors, 0..1.
    bool SpeakerBoost = true;
    ProvideTextNormalization provideTextNormalization = ProvideTextNormalization::auto_;
};

/// One spoken passage: the text as shown and its audio. The other fields are how the audio was made. A passage names
/// the same passage in the other language as its `translation`; content names the one that carries the translation.
///
///     { "type": "SpeechClip", "text": "Nimm den Würfel.", "audioClip": "speech/cube-de.wav", "voiceProfile":
///     "voice-de",
///       "translation": "cube-en" }
class SpeechClip : public Asset {
public:
    static void Describe(Type<SpeechClip>& type);

    /// The language its voice speaks: German for a language code "de-...", English otherwise.
    engine::Language SpokenLanguage() const;
    /// The passage or its translation, whichever is spoken in `language`; the passage itself when neither is.
    static Shared<SpeechClip> In(const Shared<SpeechClip>& clip, engine::Language language);
    /// In the interface language.
    static Shared<SpeechClip> InCurrentLanguage(const Shared<SpeechClip>& clip) {
        return In(clip, engine::Localization::Current());
    }

    Shared<VoiceProfile> voiceProfile;
    std::string text;
    std::string spokenText;  ///< As it was spoken, where it is written differently for the pronunciation.
    Shared<AudioClip> audioClip;
    Shared<SpeechClip> previousSpeechClip, nextSpeechClip;
    Shared<SpeechClip> translation;
    std::string previousText, nextText;  ///< Context for a continuous intonation.
    bool overwriteVoiceSettings = false;
    int seed = 53227;
    float SimilarityBoost = 0.693f, Style = 0, Stability = 0.7f;  ///< Factors, 0..1.
    bool SpeakerBoost = true;
    VoiceProfile::ProvideTextNormalization provideTextNormalization = VoiceProfile::ProvideTextNormalization::auto_;
};

}  // namespace Quendral::TTS
