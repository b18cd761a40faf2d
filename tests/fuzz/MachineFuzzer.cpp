#include "app/Types.h"
#include "engine/core/Text.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/content/Library.h"
#include "support/scene/TestEngine.h"

using namespace engine;

namespace {

/// Every event that a machine names, in its states' transitions and its global ones.
std::set<std::string> EventsOf(const fsm::StateMachine& machine) {
    std::set<std::string> events;
    for (const auto& [event, to] : machine.globalTransitions) events.insert(event);
    for (const fsm::State& state : machine.states)
        for (const auto& [event, to] : state.transitions) events.insert(event);
    return events;
}

/// A room's bundle, which a file of it is read in, and the folder in it where such files lie; without a room, the
/// application's own content, where the scenes lie.
struct Place {
    const char* room;
    std::string_view folder;
};
constexpr std::array places{Place{"state-machines", "stations/"},
                            Place{"state-machines", ""},
                            Place{"training-room", ""},
                            Place{"measuring-bench", ""},
                            Place{"machine-station", ""},
                            Place{"wiring-bench", ""},
                            Place{nullptr, "scenes/"}};

std::optional<std::filesystem::path> RoomFolder(const char* room) {
    for (const std::filesystem::path& content : DefaultContentFolders())
        if (std::filesystem::is_directory(content / "rooms" / room)) return content / "rooms" / room;
    return std::nullopt;
}

/// The input placed in a scene of its own, read as a file of the first bundle where the templates it names are
/// found, as the room's loader reads it; empty if it does not load. `bundle` is kept while the scene runs.
Ref<Scene> PlaceInScene(const std::string& input, std::unique_ptr<Library>& bundle) {
    for (const Place& place : places) {
        try {
            bundle = std::make_unique<Library>(place.room ? place.room : "fuzzed", Service<Library>());
            Library& library = *bundle;
            if (place.room) {
                const auto folder = RoomFolder(place.room);
                if (!folder) continue;
                library.AddFolder(*folder);
            }
            const std::string path = std::string(place.folder) + "fuzzed",
                              holder = std::string(place.folder) + "holder";
            library.AddFiles(
                {{path + ".jsonc", input}, {holder + ".jsonc", R"({ "objects": [{ "template": "fuzzed" }] })"}});
            const auto file = std::dynamic_pointer_cast<Template>(library.Load(path));
            if (!file) return {};
            const auto placed = file->IsScene() ? file : std::dynamic_pointer_cast<Template>(library.Load(holder));
            return Scenes::LoadNow(*placed, SceneMode::Additive);
        } catch (const Error& error) {
            if (!Contains(error.what(), "there is no file")) return {};
        }
    }
    return {};
}

}  // namespace

/// The input is an authored state machine, or a scenario's scene, as a content file: loaded and placed as a room's
/// loader places it (a template on its own inside a scene of one object), then run for a moment, with every event
/// that its machines name sent to them, and unloaded. The state machines' room and the training rooms make a corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TestEngine engine([](Registry& types) { types = *Orvane::AllTypes(); });
    engine.Use();
    std::unique_ptr<Library> bundle;
    const Ref<Scene> scene = PlaceInScene(std::string(reinterpret_cast<const char*>(data), size), bundle);
    if (scene) {
        engine.Step(2);
        for (const Ref<fsm::StateMachine>& machine : FindAll<fsm::StateMachine>(Inactive::Include)) {
            if (!machine) continue;
            for (const std::string& event : EventsOf(*machine)) {
                if (machine) machine->SendEvent(event);
                engine.Step();
            }
        }
        engine.Step(30);
        if (scene) Scenes::Unload(*scene);
        engine.Step(2);
    }
    engine.log.clear();
    engine.TakeErrors();
    return 0;
}
