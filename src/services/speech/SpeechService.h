#pragma once

#include "services/api/Call.h"

namespace services {

/// The speech-to-text service: POST /speech/v1/transcriptions with the header "Authorization: Key <key>" (the
/// deployment's `speechServiceApiKey`), "X-Organization" naming an organisation of the seed, and a multipart form
/// with the WAV file as "file" and "response_format" = "json". The answer is {"text": transcript}. Recognising takes
/// real time, so these requests run beside the others rather than in turn with them.
Routes SpeechRoutes();

}  // namespace services
