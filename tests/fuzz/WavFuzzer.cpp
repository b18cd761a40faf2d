/*
 * Decodes the input as WAV and tolerates only the engine's own errors.
 */
#include "engine/audio/Samples.h"
#include "engine/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    try {
        engine::DecodeWav({bytes, size});
    } catch (const engine::Error&) {
    }
    return 0;
}
