#include "scenarios/electrical/Register.h"

#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/Conductor.h"
#include "scenarios/electrical/circuit/DravoQuizManager.h"
#include "scenarios/electrical/circuit/MeasurementStateController.h"
#include "scenarios/electrical/circuit/MeasuringDevice.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"

namespace Electrical {

void RegisterElectrical(engine::Registry& types) {
    types.Add<ESim::ENode, ESim::Conductor, ESim::SwitchDevice, ESim::RCD, ESim::PowerCheck, ESim::MeasuringDevice,
              ESim::KendrixMeasuringDevice, ESim::CalmirexMeasuringDevice, ESim::Probe, ESim::ProbePoint,
              ESim::CalmirexScreenController, ESim::DravoController, ESim::DravoQuizManager,
              ESim::MeasurementStateController>();
    types.Add<OrvanePortHelper, MouseTool, DesktopInteractionManager>();
}

}  // namespace Electrical
