/*
 * Feeds arbitrary bytes to the image decoder if they start like a PNG or JPEG, and to the glTF
 * reader otherwise, then samples and builds whatever was accepted.
 */
#include "engine/anim/gltf/Gltf.h"
#include "engine/anim/model/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    const std::string_view bytes(data, size);
    engine::ModelData model;
    try {
        if (bytes.starts_with("\x89PNG") || bytes.starts_with("\xff\xd8"))
            engine::DecodeImage(bytes);
        else
            model = engine::ReadGltf(bytes);
    } catch (const engine::Error&) {
        // Refusing bad input with an Error is a proper outcome.
        return 0;
    }
    // Whatever was accepted must be usable, so nothing may throw from here on.
    for (const auto& clip : model.clips)
        for (const engine::Track& track : clip.tracks) track.Sample((track.times.front() + track.times.back()) / 2);
    // After an image the model is still empty.
    engine::Model usable(std::move(model));
    return 0;
}
