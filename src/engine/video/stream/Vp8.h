#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/image/Image.h"

namespace engine {

/// Compresses pictures of one size as VP8, for live streams: no frame waits for a later one.
class Vp8Encoder {
public:
    struct Frame {
        std::vector<uint8_t> bytes;
        bool key = false;
    };

    /// Both sides even and at least 16. Throws an `Error` if the codec refuses them.
    Vp8Encoder(int width, int height, int bitsPerSecond, double framesPerSecond);
    ~Vp8Encoder();

    /// The picture must be of the encoder's size. Empty when the codec chose to drop the frame.
    std::vector<Frame> Encode(const Image& picture, bool forceKey);

    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct Codec;
    std::unique_ptr<Codec> codec;
    int width, height;
    int64_t count = 0;
};

/// Turns VP8 frames back into pictures. A damaged frame is refused, never shown half.
class Vp8Decoder {
public:
    Vp8Decoder();
    ~Vp8Decoder();

    /// The picture, or none when the frame is damaged or needs an earlier one that is missing.
    std::optional<Image> Decode(std::span<const uint8_t> frame);

private:
    struct Codec;
    std::unique_ptr<Codec> codec;
};

/// Whether the frame, as written by the encoder, starts a picture on its own.
bool IsVp8KeyFrame(std::span<const uint8_t> frame);

}  // namespace engine
