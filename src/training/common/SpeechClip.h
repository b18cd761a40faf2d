#pragma once

#include "engine/audio/AudioClip.h"

namespace Quendral::TTS {

using namespace engine;

/// A spoken passage: what is said, and its recording. Content writes one as an asset file:
/// `{ "type": "SpeechClip", "text": "Hello", "audioClip": "sounds/speech/hello.wav" }`.
class SpeechClip : public Asset {
public:
    static void Describe(Type<SpeechClip>& type) {
        type.Base<Asset>();
        type.Field("text", &SpeechClip::text);
        type.Field("audioClip", &SpeechClip::audioClip);
    }

    std::string text;
    Shared<AudioClip> audioClip;  ///< May be missing; players then report it.
};

}  // namespace Quendral::TTS
