#pragma once

#include <cstddef>
#include <cstdint>

// The plain functions that the video module offers. It is loaded on first use, so that the program starts without
// the codec libraries and their many dependencies.
extern "C" {

struct OrvaneVideoDecoder;

struct OrvaneVideoModule {
    int version;
    /// Copies nothing: the bytes must outlive the decoder. Null on failure, with a message in `error`.
    OrvaneVideoDecoder* (*open)(const void* bytes, size_t size, char* error, size_t errorSize);
    void (*close)(OrvaneVideoDecoder* decoder);
    int (*width)(const OrvaneVideoDecoder* decoder);
    int (*height)(const OrvaneVideoDecoder* decoder);
    /// Frames a second, 0 if the file does not say.
    double (*frameRate)(const OrvaneVideoDecoder* decoder);
    /// Writes the next picture as RGBA rows, top first, and its time in seconds. 1 for a picture, 0 at the end, -1
    /// for a fault.
    int (*next)(OrvaneVideoDecoder* decoder, std::uint8_t* rgba, double* seconds);
    /// Back to the first picture; false if that failed. Drops the sound not yet taken.
    bool (*rewind)(OrvaneVideoDecoder* decoder);
    /// The sound's frames a second and channels (1 or 2); false for a video without sound.
    bool (*soundFormat)(const OrvaneVideoDecoder* decoder, int* sampleRate, int* channels);
    /// Moves up to `capacity` interleaved values in -1..1 of the sound that `next` has come across so far into
    /// `values`, and returns how many it moved.
    size_t (*takeSound)(OrvaneVideoDecoder* decoder, float* values, size_t capacity);
};

inline constexpr int orvaneVideoModuleVersion = 2;
inline constexpr const char* orvaneVideoModuleEntry = "OrvaneVideoModuleEntry";
using OrvaneVideoModuleEntryFunction = const OrvaneVideoModule* (*)();
}
