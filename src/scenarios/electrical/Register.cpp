#include "scenarios/electrical/Register.h"

#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/Conductor.h"
#include "scenarios/electrical/circuit/MeasuringDevice.h"

namespace Electrical {

void RegisterElectrical(engine::Registry& types) {
    types.Add<ESim::ENode, ESim::Conductor, ESim::SwitchDevice, ESim::RCD, ESim::PowerCheck, ESim::MeasuringDevice,
              ESim::KendrixMeasuringDevice, ESim::CalmirexMeasuringDevice>();
}

}  // namespace Electrical
