#include "app/Types.h"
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

}  // namespace

/// The input is an authored state machine, or a scenario's scene, as a content file: loaded and placed as a room's
/// loader places it (a template on its own inside a scene of one object), then run for a moment, with every event
/// that its machines name sent to them, and unloaded. The state machines' room and the training rooms make a corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TestEngine engine([](Registry& types) { types = *Orvane::AllTypes(); });
    engine.Use();
    Ref<Scene> scene;
    try {
        Library library("fuzzed", Service<Library>());
        library.AddFiles({{"machine.jsonc", std::string(reinterpret_cast<const char*>(data), size)},
                          {"holder.jsonc", R"({ "objects": [{ "template": "machine" }] })"}});
        const auto file = std::dynamic_pointer_cast<Template>(library.Load("machine"));
        if (file) {
            const auto placed = file->IsScene() ? file : std::dynamic_pointer_cast<Template>(library.Load("holder"));
            scene = Scenes::LoadNow(*placed, SceneMode::Additive);
        }
    } catch (const Error&) {
    }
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
