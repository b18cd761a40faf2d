#include <algorithm>
#include <cstdlib>

#include "bench/support/Figures.h"
#include "engine/core/storage/Files.h"
#include "support/core/TempFolder.h"
#include "support/services/SampleContent.h"
#include "support/services/SimulatedServer.h"

namespace {

using namespace engine;

constexpr double utteranceSeconds = 5;

/// Five seconds of espeak-ng's voice at its own rate, 22,050 Hz, as a WAV file: the server resamples it too.
std::string FiveSecondsOfSpeech() {
    const TempFolder folder;
    const auto file = folder.Path() / "speech.wav";
    const std::string command = fmt::format(
        "espeak-ng -v en-us -s 130 -w '{}' 'please call me tomorrow morning we will meet at the office at ten'",
        file.string());
    if (std::system(command.c_str()) != 0) throw Error("espeak-ng is missing; see scripts/packages.txt");
    std::string wav = ReadFile(file).value();
    // Cut or lengthen with silence to exactly five seconds, and make the header say so.
    const auto dataBytes = std::uint32_t(utteranceSeconds * 22050 * 2);
    wav.resize(44 + dataBytes, '\0');
    const auto put = [&](size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) wav[at + size_t(i)] = char(value >> (8 * i));
    };
    put(4, 36 + dataBytes);
    put(40, dataBytes);
    return wav;
}

}  // namespace

// The server's time to transcribe a 5 s utterance, against its length: 1 is real time.
FIGURE(speech_to_text_ratio) {
    SampleContent content;
    SimulatedServer server(std::make_shared<VirtualClock>(), {content.Path()});
    const Form::Encoded form =
        Form().Add("response_format", "json").AddFile("file", FiveSecondsOfSpeech(), "audio.wav").Encode();
    HttpRequest request{"POST", "https://127.0.0.1:7443/speech/v1/transcriptions", {}, form.body};
    request.headers.Set("Content-Type", form.contentType);
    request.headers.Set("Authorization", "Key " + server.Deployment()["speechServiceApiKey"].AsString());
    request.headers.Set("X-Organization", "home");

    server.Send(request);  // The model loads at the first request.
    std::vector<double> times;
    const SystemClock clock;
    for (int round = 0; round < 5; ++round) {
        const double start = clock.Now();
        const auto reply = server.Send(request);
        times.push_back(clock.Now() - start);
        if (reply.status != 200 || reply.json["text"].AsString().empty()) throw Error("No transcript: {}", reply.body);
    }
    std::ranges::sort(times);
    bench::Report("speech_to_text_ratio", times[times.size() / 2] / utteranceSeconds, 2);
}
