#pragma once

#include "devtools/Prelude.h"
#include "engine/core/time/Task.h"

namespace Orvane::Speech {

/// Who is asking: the account's key and organisation. The key is a secret: it goes into the request's header and
/// nowhere else, and `Masked` is what may be shown of it.
struct Authentication {
    std::string apiKey;
    std::string organization;

    std::string Masked() const;
};

struct TranscriptionRequest {
    std::string audio;  ///< A WAV file.
    std::string fileName = "audio.wav";
    std::string responseFormat = "json";
};

/// The client of the speech-to-text web service at `address` (e.g. "https://example.org:7443/speech/v1/").
class SpeechClient {
public:
    SpeechClient(std::string address, Authentication authentication);

    /// The transcript of the request's audio. Throws an `Error` with the service's reason when it refuses or cannot
    /// be reached. Resumes on the main thread; nothing waits meanwhile.
    Task<std::string> CreateTranscriptionAsText(TranscriptionRequest request) const;

private:
    std::string address;
    Authentication authentication;
};

}  // namespace Orvane::Speech
