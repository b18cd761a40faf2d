/*
 * Answers an upload of recorded speech with its transcript. The handler checks the key, then the
 * organisation, then the form, and only then parses the sound and hands it to the recogniser; each
 * failed check leaves as a refusal with its own status. All requests share one recogniser, which
 * lives as long as a copy of the handler.
 */
#include "services/speech/SpeechService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/speech/Recognizer.h"

namespace services {
namespace {

// Room for the multipart boundaries, headers and small fields around a file of the largest size:
// 10 MiB + 64 KiB in all.
constexpr size_t formOverhead = 64 << 10;

Reply Transcribe(Recognizer& recognizer, Call& call) {
    const BackendSettings& settings = call.store.settings;
    const std::string credentials = call.headers.Get("Authorization").value_or("");
    constexpr std::string_view scheme = "Key ";
    // Without a configured key every request is refused, whatever it sends.
    if (settings.speechKey.empty() || !credentials.starts_with(scheme) ||
        !SameSecret(credentials.substr(scheme.size()), settings.speechKey))
        throw Refusal(401, "The speech service key is not valid.");
    const std::string organisation = call.headers.Get("X-Organization").value_or("");
    const auto& known = call.store.catalogue.organisations;
    if (std::ranges::find(known, organisation, &Organisation::identifier) == known.end())
        throw Refusal(403, "The speech service does not know this organisation.");

    const std::string format = call.Text("response_format").value_or("json");
    if (format != "json") throw Refusal(400, "Only the response format \"json\" is offered.");
    const engine::Form::Field* file = call.form.Find("file");
    if (!file || !file->fileName) throw Refusal(400, "The recording is missing: send it as the file \"file\".");

    const Utterance utterance = Utterance::Read(file->value);
    // Only the length goes to the log; what was said stays between the speaker and the service.
    engine::Log::Info("Transcribing {:.1f} s of speech", utterance.Seconds());
    return Json::Members{{"text", recognizer.Transcribe(utterance)}};
}

}  // namespace

Routes SpeechRoutes() {
    // Creating it loads nothing; the first transcription does.
    auto recognizer = std::make_shared<Recognizer>(Recognizer::InstalledModel());
    return {{.method = "POST",
             .path = "/speech/v1/transcriptions",
             .audience = Audience::Anyone,
             .handler = [recognizer](Call& call) { return Transcribe(*recognizer, call); },
             .bodyLimit = Utterance::maxBytes + formOverhead,
             .standalone = true}};
}

}  // namespace services
