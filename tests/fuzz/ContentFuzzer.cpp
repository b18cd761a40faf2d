#include "app/Types.h"
#include "engine/scene/content/Builder.h"
#include "engine/scene/content/Bundle.h"
#include "support/scene/TestEngine.h"

using namespace engine;

/// The input is a bundle if it starts like a zip, and a scene file otherwise. content/ makes a good corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TestEngine engine([](Registry& types) { types = *Orvane::AllTypes(); });
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        if (input.starts_with("PK")) {
            Bundle::Open("fuzzed", input);
        } else {
            Library library("fuzzed", Service<Library>());
            library.AddFiles({{"room.jsonc", input}});
            if (const auto file = std::dynamic_pointer_cast<Template>(library.Load("room"))) Builder().Build(*file);
        }
    } catch (const Error&) {
    }
    engine.log.clear();
    engine.TakeErrors();
    return 0;
}
