#include "engine/render/image/Image.h"

#include "engine/core/math/Random.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

Image Corners() {
    Image image(48, 32, {250, 10, 10, 255});
    for (int y = 16; y < 32; ++y)
        for (int x = 24; x < 48; ++x) image.Set(x, y, {10, 10, 250, 128});
    return image;
}

TEST(Image, PngKeepsEveryByteAndJpgKeepsThePicture) {
    EXPECT_EQ(DecodeImage(EncodePng(Corners())), Corners());

    const Image jpg = DecodeImage(EncodeJpg(Corners()));
    ASSERT_EQ(std::pair(jpg.width, jpg.height), std::pair(48, 32));
    EXPECT_THAT(jpg.At(4, 28), IsPixel(Pixel{250, 10, 10, 255}, 6));
    EXPECT_THAT(jpg.At(44, 28), IsPixel(Pixel{10, 10, 250, 255}, 6));
}

TEST(Image, ALargeJpgOutgrowsTheFirstBuffer) {
    Image noise(256, 256);
    Random random;
    for (auto& byte : noise.pixels) byte = static_cast<std::uint8_t>(random.Next());
    const std::string bytes = EncodeJpg(noise, 100);
    EXPECT_GT(bytes.size(), 40'000u);
    EXPECT_EQ(DecodeImage(bytes).height, 256);
}

TEST(Image, ATruncatedFileIsAnErrorAndNoPartialPicture) {
    for (const std::string& bytes : {EncodePng(Corners()), EncodeJpg(Corners())}) {
        constexpr std::size_t trailer = 20;
        for (std::size_t size = 0; size + trailer < bytes.size(); ++size)
            EXPECT_THROW(DecodeImage(std::string_view(bytes).substr(0, size)), Error) << size;
    }
}

TEST(Image, HugeDimensionsAreRefused) {
    std::string jpg = EncodeJpg(Corners());
    jpg.replace(jpg.find("\xff\xc0") + 5, 4, "\xf0\xf0\xf0\xf0");
    EXPECT_THAT([&] { DecodeImage(jpg); }, testing::ThrowsMessage<Error>(testing::HasSubstr("61680 x 61680")));
    EXPECT_THROW(Image(16384, 16384), Error);
    EXPECT_THROW(EncodePng(Image()), Error);
}

}  // namespace
}  // namespace engine
