/*
 * Builds the registry for electrical scenes and writes such scenes as text. The two text builders
 * return sibling objects separated by commas, without enclosing brackets, so a caller can place
 * them in a larger list of objects. Nodes refer to each other by absolute paths such as "/L1 A",
 * so these objects have to stand at the root of the scene, and their names have to be unique
 * there.
 */
#include "support/electrical/Workshop.h"

#include "engine/fsm/Register.h"
#include "scenarios/electrical/Register.h"
#include "sdk/Register.h"
#include "training/Register.h"

namespace support {

void RegisterWorkshop(engine::Registry& registry) {
    RegisterUpToInteraction(registry);
    engine::RegisterFsm(registry);
    Orvane::RegisterSdk(registry);
    Orvane::RegisterTraining(registry);
    Electrical::RegisterElectrical(registry);
}

// Each pass closes the node before it and leaves a new one open, and the last brace closes the
// final node. With the name "K" and a count of 2, K0 holds the conductor "to K1", K1 holds "to
// K2", and K2 has no children. A count of 0 gives the feeding node alone.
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

namespace support {

std::string SmallInstallation() {
    // The text ends with a comma, so something must follow it. `below` becomes the children of the
    // "A" node; an empty one leaves an empty list.
    const auto feed = [](std::string_view name, std::string_view phase, float ohms, std::string_view below) {
        return fmt::format(R"({{ "name": "{0}", "ENode": {{ "phase": "{1}", "startDistribution": true }}, "children": [
            {{ "Conductor": {{ "outNode": "/{0} A", "calculateResistance": false, "resistance": {2} }} }} ] }},
            {{ "name": "{0} A", "ENode": {{}}, "children": [{3}] }},)",
                           name, phase, ohms, below);
    };
    // The object's name matters: the RCD finds its conductors by paths such as "/L1 A/RCD L1".
    const auto rcd = [](std::string_view name) {
        return fmt::format(R"({{ "name": "RCD {0}", "Conductor": {{ "outNode": "/{0} B", "calculateResistance": false,
            "resistance": 0.001 }} }})",
                           name);
    };
    // Only L1 and N pass through the RCD, which gives 0.2 + 0.001 = 0.201 ohm from "L1" to "L1 B"
    // and 0.301 ohm from "N" to "N B". The lever starts down, the position whose event passes true
    // to the conductors.
    return feed("L1", "L1", 0.2f, rcd("L1")) + feed("L2", "L2", 0.2f, "") + feed("L3", "L3", 0.2f, "") +
           feed("N", "N", 0.3f, rcd("N")) + feed("PE", "PE", 0.3f, "") + R"(
        { "name": "Earth", "ENode": { "phase": "ground" } },
        { "name": "L1 B", "ENode": {} }, { "name": "N B", "ENode": {} },
        { "name": "RCD lever", "FlipSwitch": { "switchAxis": ".", "isUp": false,
          "onFlipUp": [{ "target": "/RCD", "call": "RCD.SwitchAllConductors", "with": false }],
          "onFlipDown": [{ "target": "/RCD", "call": "RCD.SwitchAllConductors", "with": true }] } },
        { "name": "RCD", "RCD": { "deviceConductors": ["/L1 A/RCD L1", "/N A/RCD N"], "flipSwitch": "/RCD lever" } })";
}

}  // namespace support
