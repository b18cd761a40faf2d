/*
 * Sends recordings to the speech route of a simulated server and checks the text heard, the
 * refusals and their wording; further tests cover the mixing of audio and the lookup of cities by
 * address. `Spoken` and `Wav` make the recordings, and `Transcribe` wraps them in a form and adds
 * key and organisation. The espeak-ng program must be installed, since the speech is synthesised
 * while the test runs.
 */
#include <cstdlib>

#include "ApiFixture.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "services/geo/GeoLookup.h"
#include "services/speech/SpeechWav.h"
#include "support/core/TempFolder.h"

namespace {

using engine::HttpRequest;
using Reply = engine::SimulatedServer::Reply;

constexpr std::string_view address = "https://127.0.0.1:7443/speech/v1/transcriptions";

/// What espeak-ng says, as a WAV file of its own rate (22,050 Hz mono).
std::string Spoken(std::string_view sentence) {
    // Removed with its contents when the function returns, by which time the file has been read
    // into the result.
    const engine::TempFolder folder;
    const auto file = folder.Path() / "spoken.wav";
    // The sentence goes to the shell in single quotes, so it must not contain an apostrophe.
    const std::string command = fmt::format("espeak-ng -v en-us -s 130 -w '{}' '{}'", file.string(), sentence);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("espeak-ng is missing; see scripts/packages.txt");
    return engine::ReadFile(file).value();
}

// `dataLength` is what the header claims and `bytesPresent` the number of zero bytes that really
// follow. Passing different values makes a header that lies.
std::string Wav(int channels, int rate, int bits, std::uint32_t dataLength, size_t bytesPresent) {
    std::string wav;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) wav.push_back(char(value >> (8 * i)));
    };
    wav += "RIFF";
    put(36 + std::uint32_t(bytesPresent), 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(std::uint32_t(channels), 2), put(std::uint32_t(rate), 4);
    // Bytes per second, then bytes per frame: stereo at 44,100 Hz and 16 bits gives 176,400 and 4.
    put(std::uint32_t(rate * channels * bits / 8), 4), put(std::uint32_t(channels * bits / 8), 2),
        put(std::uint32_t(bits), 2);
    wav += "data";
    put(dataLength, 4);
    wav.append(bytesPresent, '\0');
    return wav;
}

class SpeechService : public ApiFixture {
protected:
    // Without a key the deployment's own is used. An empty string is a given key and is sent as it
    // is, which is how the "no key" case works.
    Reply Transcribe(std::string wav, std::optional<std::string> key = {}, std::string organisation = "home") {
        const Form::Encoded form =
            Form().Add("response_format", "json").AddFile("file", std::move(wav), "audio.wav").Encode();
        HttpRequest request{"POST", std::string(address), {}, form.body};
        request.headers.Set("Content-Type", form.contentType);
        request.headers.Set("Authorization",
                            "Key " + key.value_or(server.Deployment()["speechServiceApiKey"].AsString()));
        request.headers.Set("X-Organization", organisation);
        return server.Send(request);
    }
};

TEST_F(SpeechService, HearsWhatWasSaid) {
    // A synthetic voice is not a person's, so the words need only come back nearly.
    const Reply reply = Transcribe(Spoken("please call me tomorrow morning we will meet at the office"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    const std::vector<std::string> heard = engine::Split(reply.json["text"].AsString(), ' ');
    int matches = 0;
    // Each word counts once, however often it was heard; seven of the nine must be there.
    for (const std::string word : {"please", "call", "me", "tomorrow", "morning", "we", "will", "meet", "office"})
        matches += std::ranges::count(heard, word) > 0;
    EXPECT_GE(matches, 7) << reply.json["text"].AsString();
}

TEST_F(SpeechService, RefusesWhatItCannotOrMustNotHear) {
    // One second: 16,000 samples of 2 bytes. It is accepted first, so the refusals below that
    // reuse it can only come from the changed key or organisation.
    const std::string silence = Wav(1, 16000, 16, 32000, 32000);
    ASSERT_EQ(Transcribe(silence).status, 200);
    EXPECT_EQ(Transcribe(silence).json["text"].AsString(), "");

    struct Case {
        std::string what;
        Reply reply;
        int status;
        std::string_view says;
    };
    // The requests are sent while the array is built, in this order. 31 × 32,000 bytes are 31 s,
    // just over the limit. The last case has 11 << 20 = 11,534,336 bytes, about 60 s of stereo at
    // 48 kHz, so it breaks both limits, and the 413 shows that size is what gets reported.
    const Case cases[] = {
        {"wrong key", Transcribe(silence, "not-the-key"), 401, "key is not valid"},
        {"no key", Transcribe(silence, ""), 401, "key is not valid"},
        {"unknown organisation", Transcribe(silence, {}, "elsewhere"), 403, "organisation"},
        {"no WAV", Transcribe("ID3 an mp3 file, or so it says"), 400, "not a WAV"},
        {"8-bit samples", Transcribe(Wav(1, 16000, 8, 1000, 1000)), 400, "16-bit PCM"},
        {"a header that lies", Transcribe(Wav(1, 16000, 16, 64000, 640)), 400, "claims more"},
        {"over 30 s", Transcribe(Wav(1, 16000, 16, 31 * 32000, 31 * 32000)), 400, "longer than 30 s"},
        {"over 10 MB", Transcribe(Wav(2, 48000, 16, 11 << 20, 11 << 20)), 413, "too large"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.reply.status, each.status) << each.what;
        EXPECT_THAT(each.reply.json["message"].AsString(), testing::HasSubstr(each.says)) << each.what;
    }
}

TEST(Utterance, IsMixedDownAndResampledToSixteenKilohertz) {
    // One second of stereo at 44.1 kHz, with a block of another kind, of odd length, before the samples.
    std::string wav = Wav(2, 44100, 16, 0, 0);
    // The first 36 bytes are the RIFF head and the format block, without the data block's head.
    // The LIST block states 3 bytes but is followed by a fourth, since RIFF pads blocks to an even
    // length. A reader that forgot the padding would look for "data" one byte too early.
    const std::string header = wav.substr(0, 36), list = std::string("LIST\x03\0\0\0abc\0", 12);
    std::string samples;
    for (int frame = 0; frame < 44100; ++frame) samples += std::string("\x00\x10\x00\x30", 4);  // 4096 and 12288
    std::string data = "data";
    // The length is written least significant byte first: 44,100 frames of 4 bytes are 176,400.
    for (int i = 0; i < 4; ++i) data.push_back(char(std::uint32_t(samples.size()) >> (8 * i)));
    wav = header + list + data + samples;
    // `Wav` wrote a length for an empty file, so bytes 4 to 7 are replaced: 36 + 12 + 8 + 176,400
    // is 176,456 in all, less the first 8 bytes.
    const std::uint32_t riff = std::uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + size_t(i)] = char(riff >> (8 * i));

    const services::Utterance utterance = services::Utterance::Read(wav);
    EXPECT_NEAR(utterance.Seconds(), 1, 0.001);
    // Each channel is constant, so a sample away from the ends must be (4096 + 12288) / 2 after
    // resampling.
    EXPECT_EQ(utterance.samples.at(100), 8192) << "the mean of both channels";
}

TEST_F(SpeechService, TheDeploymentNamesTheServiceAndItsKey) {
    const Json deployment = server.Deployment();
    EXPECT_EQ(deployment["speechServiceURL"].AsString(), "https://127.0.0.1:7443/speech/v1/");
    EXPECT_EQ(deployment["speechServiceApiKey"].AsString().size(), 48u);
    // The key has to outlast a restart, or clients that already hold it would be refused.
    Restart();
    EXPECT_EQ(server.Deployment()["speechServiceApiKey"], deployment["speechServiceApiKey"]);
}

TEST(GeoLookup, KnowsOnlyPublicAddressesOfItsTable) {
    const Json table = Json::Parse(R"([{ "network": "192.0.2.0/24", "city": "Musterstadt" },
                                       { "network": "2001:db8::/32", "city": "Beispielhausen" }])");
    // Among the unknown are a neighbour just past the table's /24 network, the private, loopback
    // and link-local ranges, and an address just above the private 172.16/12 block, which is
    // public but not in the table. The last entry is an IPv4 address written in IPv6 form and must
    // be found like the plain one.
    const std::pair<std::string_view, std::string_view> cases[] = {{"192.0.2.77", "Musterstadt"},
                                                                   {"2001:db8::1", "Beispielhausen"},
                                                                   {"192.0.3.1", "unknown"},
                                                                   {"127.0.0.1", "unknown"},
                                                                   {"10.1.2.3", "unknown"},
                                                                   {"172.16.0.1", "unknown"},
                                                                   {"172.32.0.1", "unknown"},
                                                                   {"192.168.1.1", "unknown"},
                                                                   {"169.254.0.9", "unknown"},
                                                                   {"::1", "unknown"},
                                                                   {"fd00::1", "unknown"},
                                                                   {"fe80::1", "unknown"},
                                                                   {"::ffff:192.0.2.5", "Musterstadt"}};
    for (const auto& [address, city] : cases) EXPECT_EQ(services::CityOf(table, address), city) << address;
    // Text that is no address at all is refused rather than answered with "unknown".
    EXPECT_THROW(services::CityOf(table, "example.org"), services::Refusal);
}

TEST_F(ApiFixture, GeoRoutesAnswerFromThisServerAlone) {
    // The address that the server takes for the caller's, which the first route must give back.
    server.peer = "203.0.113.9";
    const auto get = [&](std::string_view path) {
        return server.Call("", "GET", "https://127.0.0.1:7443" + std::string(path));
    };
    EXPECT_EQ(get("/geo/ip").body, "203.0.113.9");
    EXPECT_EQ(get("/geo/127.0.0.1/city/").body, "unknown");
    // The colons are percent-encoded, so the route must decode them before the lookup; otherwise
    // this would be refused like the text in the next case.
    EXPECT_EQ(get("/geo/%3A%3A1/city/").body, "unknown");
    EXPECT_EQ(get("/geo/not-an-address/city/").status, 400);
}

}  // namespace
