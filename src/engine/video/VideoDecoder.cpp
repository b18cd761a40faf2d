/*
 * Decodes videos through a separate shared library, loaded when the first video is opened. `Open`
 * gets the module's function table, has it create a decoder for the given bytes, and wraps the two
 * in an object whose destructor closes the decoder. Pictures and sound are then pulled by the
 * caller, and failures to load, open or decode become exceptions.
 */
#include "engine/video/VideoDecoder.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/core/Error.h"
#include "engine/video/module/VideoModule.h"

namespace engine {
namespace {

constexpr const char* moduleFile = "liborvane-video.so";

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // If the link cannot be read, the result is an empty path, and the module's bare file name is
    // left for `dlopen`.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

/// The module is part of the process, like any shared library, so it is loaded once for all engines.
const OrvaneVideoModule* LoadModule(std::string& problem) {
    static const OrvaneVideoModule* loaded = nullptr;
    static std::string failure;
    // A failure is remembered like a success, so later calls report the same problem without
    // trying again.
    if (loaded || !failure.empty()) {
        problem = failure;
        return loaded;
    }
    void* library = dlopen((ProgramFolder() / moduleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    // A name without a slash makes the dynamic linker search its usual library paths.
    if (!library) library = dlopen(moduleFile, RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        library ? reinterpret_cast<OrvaneVideoModuleEntryFunction>(dlsym(library, orvaneVideoModuleEntry)) : nullptr;
    const OrvaneVideoModule* module = entry ? entry() : nullptr;
    // The version is compared before any function of the table is used, as another version could
    // lay the table out differently.
    if (module && module->version == orvaneVideoModuleVersion) {
        loaded = module;
    } else {
        const char* reason = dlerror();
        failure = fmt::format("Videos cannot be played here: {}", reason ? reason : "the video module does not fit");
        problem = failure;
    }
    return loaded;
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string_view bytes) {
    std::string problem;
    const OrvaneVideoModule* module = LoadModule(problem);
    if (!module) throw Error("{}", problem);
    char error[256] = {};
    OrvaneVideoDecoder* decoder = module->open(bytes.data(), bytes.size(), error, sizeof error);
    if (!decoder) throw Error("{}", error);
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(*module, *decoder));
}

VideoDecoder::~VideoDecoder() {
    module.close(&decoder);
}

int VideoDecoder::Width() const {
    return module.width(&decoder);
}

int VideoDecoder::Height() const {
    return module.height(&decoder);
}

double VideoDecoder::FrameRate() const {
    const double rate = module.frameRate(&decoder);
    // Rates such as 0, 1000 or NaN fail the test and become 25, so callers can divide by the
    // result.
    return rate > 0 && rate <= 240 ? rate : 25;
}

bool VideoDecoder::Next(Image& picture, double& seconds) {
    // Sized first, because the module writes the pixels straight into this image.
    picture = Image(Width(), Height());
    const int outcome = module.next(&decoder, picture.pixels.data(), &seconds);
    // Negative means damage, zero that there is no picture, and positive that one was written.
    if (outcome < 0) throw Error("The video is damaged");
    return outcome > 0;
}

bool VideoDecoder::Rewind() {
    return module.rewind(&decoder);
}

bool VideoDecoder::HasSound() const {
    return module.soundFormat(&decoder, nullptr, nullptr);
}

Samples VideoDecoder::TakeSound() {
    Samples sound;
    if (!module.soundFormat(&decoder, &sound.sampleRate, &sound.channels)) return sound;
    constexpr size_t piece = 4096;
    // A piece that is not full ends the loop: 10000 waiting values arrive as 4096, 4096 and 1808.
    // Exactly 8192 take a third call, which yields none.
    for (size_t taken = piece; taken == piece;) {
        const size_t start = sound.values.size();
        sound.values.resize(start + piece);
        taken = module.takeSound(&decoder, sound.values.data() + start, piece);
        sound.values.resize(start + taken);
    }
    return sound;
}

}  // namespace engine
