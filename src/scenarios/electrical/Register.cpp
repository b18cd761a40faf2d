#include "scenarios/electrical/Register.h"

#include "scenarios/electrical/circuit/Conductor.h"

namespace Electrical {

void RegisterElectrical(engine::Registry& types) {
    types.Add<ESim::ENode, ESim::Conductor, ESim::SwitchDevice, ESim::RCD, ESim::PowerCheck>();
}

}  // namespace Electrical
