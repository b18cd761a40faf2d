#include "support/electrical/Workshop.h"

#include "engine/fsm/Register.h"
#include "scenarios/electrical/Register.h"
#include "sdk/Register.h"

namespace support {

void RegisterWorkshop(engine::Registry& registry) {
    RegisterUpToInteraction(registry);
    engine::RegisterFsm(registry);
    Orvane::RegisterSdk(registry);
    Electrical::RegisterElectrical(registry);
}

std::string NodeChain(std::string_view name, std::string_view phase, int count, float ohms) {
    std::string text =
        fmt::format(R"({{ "name": "{}0", "ENode": {{ "phase": "{}", "startDistribution": true }})", name, phase);
    std::string closing;
    for (int i = 1; i <= count; ++i) {
        text += fmt::format(R"(, "children": [ {{ "name": "to {0}{1}", "Conductor": {{ "outNode": "/{0}{1}",
            "calculateResistance": false, "resistance": {2} }} }} ] }}, {{ "name": "{0}{1}", "ENode": {{}})",
                            name, i, ohms);
    }
    return text + " }";
}

}  // namespace support
