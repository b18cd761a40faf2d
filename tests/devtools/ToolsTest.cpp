/*
 * Checks the developer tools through functions that need no scene and no network: the WAV encoder,
 * the masking of a speech key, and the version comparison. The WAV tests build a clip from known
 * samples, encode it, and read the header fields back from the bytes with Number().
 */
#include "devtools/api/OrvanePlatformClientTests.h"
#include "devtools/speech/SpeechToTextTester.h"

namespace Orvane {
namespace {

using Quendral::Orvane::Platform::OrvanePlatformClientTests;

// Reads a little-endian number of up to four bytes. The cast to uint8_t stops a byte of 0x80 or
// more from being sign-extended and filling the higher bits.
std::uint32_t Number(const std::string& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint32_t(std::uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return value;
}

TEST(SpeechToText, TwoSecondsAtSixteenKilohertzMakeTheCanonicalWavFile) {
    const AudioClip clip(Samples{16000, 1, std::vector<float>(32000, 0.25f)});
    const std::string wav = SpeechToTextTester::AudioClipToWAV(clip);
    // 32000 samples of two bytes make 64000 bytes of data, and the header adds 44. The RIFF size
    // leaves out its own first 8 bytes, hence 64036.
    ASSERT_EQ(wav.size(), 64044u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(Number(wav, 4, 4), 64036u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Number(wav, 16, 4), 16u);
    EXPECT_EQ(Number(wav, 20, 2), 1u);
    EXPECT_EQ(Number(wav, 22, 2), 1u);
    EXPECT_EQ(Number(wav, 24, 4), 16000u);
    EXPECT_EQ(Number(wav, 28, 4), 32000u);
    EXPECT_EQ(Number(wav, 32, 2), 2u);
    EXPECT_EQ(Number(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Number(wav, 40, 4), 64000u);
}

// Scaling is by 32767 and drops the fraction: 0.99999 gives 32766.67 and so 32766, where rounding
// would give 32767. Values beyond 1 are clamped first, so -1.5 becomes -32767.
TEST(SpeechToText, SamplesAreCutTowardsZeroAndStereoKeepsItsChannels) {
    const AudioClip clip(Samples{44100, 2, {0.99999f, -0.99999f, 1.0f, -1.5f}});
    const std::string wav = SpeechToTextTester::AudioClipToWAV(clip);
    EXPECT_EQ(Number(wav, 22, 2), 2u);
    EXPECT_EQ(Number(wav, 28, 4), 4u * 44100);
    EXPECT_EQ(Number(wav, 32, 2), 4u);
    std::vector<std::int16_t> samples;
    for (size_t at = 44; at < wav.size(); at += 2) samples.push_back(std::int16_t(Number(wav, at, 2)));
    EXPECT_THAT(samples, testing::ElementsAre(32766, -32766, 32767, -32767));
}

TEST(SpeechToText, TheKeyIsShownMaskedOnly) {
    const Speech::Authentication account{"0123456789abcdef0123456789abcdef", "orvane"};
    EXPECT_EQ(account.Masked(), "••••••••cdef");
    // A key of five characters shows no tail, since its last four would give nearly the whole key
    // away.
    EXPECT_EQ((Speech::Authentication{"short", ""}.Masked()), "••••••••");
    EXPECT_EQ(Speech::Authentication{}.Masked(), "(none)");
}

TEST(ApiPanel, TheVersionVerdictComparesNumbersPartByPart) {
    EXPECT_EQ(OrvanePlatformClientTests::VersionVerdict("2.0.0", "1.9.5"),
              "NEW Version Available (latest Version: 2.0.0, this version: 1.9.5)");
    EXPECT_EQ(OrvanePlatformClientTests::VersionVerdict("1.10", "1.9.5"),
              "NEW Version Available (latest Version: 1.10, this version: 1.9.5)");
    EXPECT_EQ(OrvanePlatformClientTests::VersionVerdict("1.9.5", "1.9.5"),
              "NO new version available (latest version: 1.9.5, this version: 1.9.5)");
    // Refused are a part that is no number, a single part, five parts, and a negative part.
    for (const std::string_view text : {"1.x", "2", "1.2.3.4.5", "1.-2"})
        EXPECT_THROW(OrvanePlatformClientTests::VersionVerdict(std::string(text), "1.0"), std::exception) << text;
}

}  // namespace
}  // namespace Orvane
