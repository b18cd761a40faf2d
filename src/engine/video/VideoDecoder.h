#pragma once

#include <memory>
#include <string>

#include "engine/audio/Samples.h"
#include "engine/render/image/Image.h"

struct OrvaneVideoDecoder;
struct OrvaneVideoModule;

namespace engine {

/// One open video, decoded by the module that is loaded on first use.
class VideoDecoder {
public:
    /// Throws an `Error` that says what is wrong: no module, or no video in the bytes. The bytes must outlive it.
    static std::unique_ptr<VideoDecoder> Open(std::string_view bytes);
    ~VideoDecoder();

    int Width() const;
    int Height() const;
    /// Frames a second; 25 where the file does not say, or says something absurd.
    double FrameRate() const;
    /// The next picture and its time in seconds; false at the end. Throws for a damaged file.
    bool Next(Image& picture, double& seconds);
    /// Drops the sound not yet taken.
    bool Rewind();

    bool HasSound() const;
    /// The sound that `Next` has read past since the last call, in the file's order; empty for a silent video.
    Samples TakeSound();

private:
    VideoDecoder(const OrvaneVideoModule& module, OrvaneVideoDecoder& decoder) : module(module), decoder(decoder) {}

    const OrvaneVideoModule& module;
    OrvaneVideoDecoder& decoder;
};

}  // namespace engine
