/*
 * Checks pictures in memory and on their way through PNG and JPG: round trips, refusal of damaged
 * or oversized input, 16-bit samples, gamma and halving. Corners supplies the picture for the
 * encoders, while PngFile writes files whose depth, interlacing and gamma the test chooses.
 * Lossless paths are compared exactly, lossy or converted ones within a tolerance.
 */
#include "engine/render/image/Image.h"

#include "engine/core/math/Random.h"
#include "support/render/PngFiles.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

// Red, with a half transparent blue quarter at the bottom right. Unequal sides and a single odd
// corner make a flip or a swap of x and y show.
Image Corners() {
    Image image(48, 32, {250, 10, 10, 255});
    for (int y = 16; y < 32; ++y)
        for (int x = 24; x < 48; ++x) image.Set(x, y, {10, 10, 250, 128});
    return image;
}

TEST(Image, PngKeepsEveryByteAndJpgKeepsThePicture) {
    EXPECT_EQ(DecodeImage(EncodePng(Corners())), Corners());

    // JPG stores no alpha, so the blue comes back opaque. Both samples lie well away from the
    // colour border, where compression smears.
    const Image jpg = DecodeImage(EncodeJpg(Corners()));
    ASSERT_EQ(std::pair(jpg.width, jpg.height), std::pair(48, 32));
    EXPECT_THAT(jpg.At(4, 28), IsPixel(Pixel{250, 10, 10, 255}, 6));
    EXPECT_THAT(jpg.At(44, 28), IsPixel(Pixel{10, 10, 250, 255}, 6));
}

TEST(Image, ALargeJpgOutgrowsTheFirstBuffer) {
    Image noise(256, 256);
    Random random;
    // Noise hardly compresses, which together with quality 100 makes the file large.
    for (auto& byte : noise.pixels) byte = static_cast<std::uint8_t>(random.Next());
    const std::string bytes = EncodeJpg(noise, 100);
    EXPECT_GT(bytes.size(), 40'000u);
    EXPECT_EQ(DecodeImage(bytes).height, 256);
}

TEST(Image, ATruncatedFileIsAnErrorAndNoPartialPicture) {
    for (const std::string& bytes : {EncodePng(Corners()), EncodeJpg(Corners())}) {
        // Cuts within the last bytes are not tried: a PNG ends in a 12-byte IEND chunk and a JPG
        // in a 2-byte marker, so no picture data need be lost there.
        constexpr std::size_t trailer = 20;
        for (std::size_t size = 0; size + trailer < bytes.size(); ++size)
            EXPECT_THROW(DecodeImage(std::string_view(bytes).substr(0, size)), Error) << size;
    }
}

TEST(Image, HugeDimensionsAreRefused) {
    std::string jpg = EncodeJpg(Corners());
    // FF C0 opens the JPG frame header. Two marker bytes, two of length and one of precision come
    // before height and width, two bytes each; 0xf0f0 is 61680.
    jpg.replace(jpg.find("\xff\xc0") + 5, 4, "\xf0\xf0\xf0\xf0");
    EXPECT_THAT([&] { DecodeImage(jpg); }, testing::ThrowsMessage<Error>(testing::HasSubstr("61680 x 61680")));
    EXPECT_THROW(Image(16384, 16384), Error);
    EXPECT_THROW(EncodePng(Image()), Error);
}

TEST(Image, SixteenBitPicturesDecodeAlikeInterlacedOrNot) {
    Random random;
    for (const auto kind : {PngFile::Grey, PngFile::GreyAlpha, PngFile::Rgb, PngFile::Rgba}) {
        // Odd sides leave some of the seven interlacing passes short or empty.
        PngFile file{.width = 13, .height = 9, .kind = kind, .depth = 16};
        for (int i = 0; i < file.width * file.height * file.Channels(); ++i)
            file.samples.push_back(random.Next() & 0xffff);

        const Image plain = DecodeImage(file.Write());
        file.interlaced = true;
        EXPECT_EQ(DecodeImage(file.Write()), plain) << kind;

        // The expected byte for a 16-bit sample, rounded to nearest by adding half the divisor:
        // 128 gives 65407 / 65535 = 0, 129 gives 65662 / 65535 = 1.
        const auto eight = [&](int x, int y, int channel) {
            return uint8_t((file.samples[size_t((y * file.width + x) * file.Channels() + channel)] * 255 + 32767) /
                           65535);
        };
        // The last pixel is right only if every row before it was read at its full length.
        const Pixel last = plain.At(12, 8);
        const bool colour = kind == PngFile::Rgb || kind == PngFile::Rgba;
        EXPECT_EQ(last.r, eight(12, 8, 0)) << kind;
        // Grey kinds repeat their single channel as colour, so blue is channel 0 there.
        EXPECT_EQ(last.b, eight(12, 8, colour ? 2 : 0)) << kind;
        EXPECT_EQ(last.a, kind == PngFile::GreyAlpha ? eight(12, 8, 1)
                          : kind == PngFile::Rgba    ? eight(12, 8, 3)
                                                     : 255)
            << kind;
    }
}

TEST(Image, HalvingAveragesEachSquareOfFourAndAnOddEdgeIsDropped) {
    Image checker(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) checker.Set(x, y, (x + y) % 2 ? Pixel{255, 255, 255, 0} : Pixel{0, 0, 0, 255});
    const Image bytes = checker.Halved(false), light = checker.Halved(true);
    ASSERT_EQ(std::pair(bytes.width, bytes.height), std::pair(2, 1));
    // Two blacks and two whites give 510 / 4 = 127.5, rounded up. The whites have alpha 0 and
    // still count in full: colour is not weighted by alpha.
    EXPECT_EQ(bytes.At(1, 0), (Pixel{128, 128, 128, 128}));
    // Half black and half white is half the light, which sRGB writes as 188; alpha is never a colour.
    EXPECT_EQ(light.At(0, 0), (Pixel{188, 188, 188, 128}));

    // A line stays a line and ends in one pixel, as the levels of a mipmap do.
    Image line(4, 1, {10, 20, 30, 40});
    // A side of 1 must stay 1 and not halve to 0.
    for (const int width : {2, 1}) {
        line = line.Halved(true);
        EXPECT_EQ(std::pair(line.width, line.height), std::pair(width, 1));
        EXPECT_THAT(line.At(0, 0), IsPixel(Pixel{10, 20, 30, 40}, 1));
    }
}

TEST(Image, AGammaChunkIsAppliedUnlessTheCallerTakesTheBytesAsTheyStand) {
    // A file that says its values are linear: 64 of 255 is a dark grey that sRGB writes as about 137.
    const PngFile file{.kind = PngFile::Rgb, .gamma = 1.0, .samples = {64, 64, 64}};
    EXPECT_THAT(DecodeImage(file.Write()).At(0, 0), IsPixel(Pixel{137, 137, 137, 255}, 2));
    EXPECT_EQ(DecodeImage(file.Write(), FileGamma::Ignore).At(0, 0), (Pixel{64, 64, 64, 255}));
    // Without a gamma value the bytes are kept by default too.
    EXPECT_EQ(DecodeImage(PngFile{.kind = PngFile::Rgb, .samples = {64, 64, 64}}.Write()).At(0, 0),
              (Pixel{64, 64, 64, 255}));
}

}  // namespace
}  // namespace engine
