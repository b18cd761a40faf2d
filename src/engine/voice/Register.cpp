/*
 * Adds the recorder, speaker and connection components to the given registry in a single call.
 */
#include "engine/voice/Register.h"

#include "engine/scene/Registry.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/Speaker.h"
#include "engine/voice/VoiceConnection.h"

namespace engine {

void RegisterVoice(Registry& registry) {
    registry.Add<Recorder, Speaker, VoiceConnection>();
}

}  // namespace engine
