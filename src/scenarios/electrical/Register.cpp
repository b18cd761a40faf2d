/*
 * Adds the component types of the electrical workshop to the engine's registry, in one function
 * that the host calls with its `Registry`. The calls are grouped roughly by area: circuit and
 * instruments, desktop interaction, settings, scene shell, machines, then wiring and tools. A new
 * component needs its header included above and its name in one of these lists.
 */
#include "scenarios/electrical/Register.h"

#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/MeasurementStateController.h"
#include "scenarios/electrical/shell/Machines.h"
#include "scenarios/electrical/shell/SceneShell.h"
#include "scenarios/electrical/shell/Settings.h"
#include "scenarios/electrical/tools/Drivers.h"
#include "scenarios/electrical/tools/Pliers.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableCollider.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/ConnectionList.h"
#include "scenarios/electrical/wiring/ControlBox.h"
#include "scenarios/electrical/wiring/DesktopCabeling.h"
#include "scenarios/electrical/wiring/Dispensers.h"
#include "scenarios/electrical/wiring/Wire.h"
#include "scenarios/electrical/wiring/WireTerminals.h"

namespace Electrical {

// The `ESim` names are pulled in for this function body alone, so the lists can mix both
// namespaces without opening `ESim` to the rest of `Electrical`.
void RegisterElectrical(engine::Registry& types) {
    using namespace ESim;
    // `CalmirexMeasuringDevice` describes `MeasuringDevice` as its base, so keep both registered.
    types.Add<ENode, Conductor, SwitchDevice, RCD, PowerCheck, MeasuringDevice, KendrixMeasuringDevice,
              CalmirexMeasuringDevice, Probe, ProbePoint, CalmirexScreenController, DravoController, DravoQuizManager,
              MeasurementStateController>();
    types.Add<OrvanePortHelper, MouseTool, DesktopInteractionManager>();
    // The host has a settings manager of its own; content names this one "Electrical.SettingsManager".
    types.Add<SettingsManager, SettingsAgent, DifficultyManager>();
    types.Add<SetupDesktopOrXRMode, ReloadScene, SceneLoadManager, EnableOnReload, ChapterSelection,
              CameraLocationController, ControllerHintManagement, ChildTransformResetter, ObjectPositionReset,
              ChildrenInteractabilityChanger, EventDebugger, LogSomething, StartEvent, ZoomCamera, MenueController,
              CustomUIButton, SyncButton, SyncButtonManager, ClickRotatable>();
    types.Add<BeltAnimation, WorkStationPower, SignalLampController, OpenCloseAnimationTrigger,
              SnapfieldAnimationTrigger, PingPongVector, AutoFlip, EventCounter, FaceObject, MarkManyObjects,
              MerovicIndicator, KettendurchhangDisplay, Kettenantriebe_StehlagerDisplacement,
              BeltTensionMeasurementTool, WriteDistanceToText, LibelleBubbleColor, HaarlinealArrows, SpiritLevel,
              ElectricComponent, SubDistributionBoardController>();
    // `CableCollider` is written with its namespace because it lives outside both `ESim` and
    // `Electrical`.
    types.Add<WireController, WireEndController, ChangeWireEnd, KinematicJoint, SnapField_Wire,
              Orvane::Demo::CableCollider, WirePlacementPoint, WireScrewedPoint, PlacedWire, CorrectCableChecker,
              SameCableChecker, ScrewBehaviour, AutoScrewOnRotate>();
    // Spellings such as `CorrectCableingStateManager` follow the class declarations. Content
    // refers to types by name, so treat a rename as a change to content too.
    types.Add<CableManager, CableMeshController, CableMeshHandler, CableNumbering, CorrectCableingStateManager,
              FinishedCableDispenser, DesktopCabelingManager, DesktopCableRemover, Screwdriver, ElectricDrillController,
              ClippingTool, CrimpingTool>();
    // The one-ended state manager is a type of its own beside `CorrectCableingStateManager`;
    // registering one doesn't cover the other.
    types.Add<CorrectCableingStateManagerOneEnded, WriteCableConnectionsToCSV, WireDispenseController, CutWireInitiator,
              DispenserCableColliders, CableCutter, FerruleDispenser>();
}

}  // namespace Electrical
