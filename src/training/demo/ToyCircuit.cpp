/*
 * Simulates a toy circuit by passing calls from part to part. Each frame the parts match their
 * connections to what sits in their sockets, then the source sends a test pass out of its output.
 * If that pass returns to the source, the loop is closed, and its `consumer` flag tells a working
 * circuit from a short one. The source then sends a second, live pass that marks the consumers as
 * active, and the lamps read that mark in the late frame. The passes are plain nested calls, so
 * both are over before the source goes on.
 */
#include "training/demo/ToyCircuit.h"

#include "engine/core/math/Random.h"

namespace Orvane::Demo {
namespace {

// The parts poll their sockets and take the passes before the source starts them, and the lamps read the result after.
constexpr int partsOrder = -1, lampOrder = 1;

Ref<ElectricalConductor> ConductorIn(SnapField& socket) {
    return socket.snappedObject ? socket.snappedObject->GetComponent<ElectricalConductor>() : nullptr;
}

void Change(const Shared<BoolVar>& variable, bool value) {
    if (variable) variable->ChangeValue(value);
}

/// Follows the chain from a part that just got a connection. True when it comes back to that part without meeting a
/// source (a source is not a `ConductorBase`, and the walk stops there).
bool ClosesRingWithoutSource(ElectricalConductor& start) {
    // `prev` and `at` move along the chain as a pair, because a part's two connections have no
    // fixed direction: the way onward is the one that does not lead back.
    const ElectricalConductor* prev = &start;
    const auto* part = dynamic_cast<ConductorBase*>(&start);
    if (!part || !part->connection2) return false;
    const ElectricalConductor* at = part->connection2.Get();
    // The bound ends the walk when the chain runs into a ring that does not contain `start`; that
    // counts as a ring too.
    for (int hops = 0; hops < 10000; ++hops) {
        if (at == &start) return true;
        const auto* next = dynamic_cast<const ConductorBase*>(at);
        // An open end stops the walk. A cable end in no socket has both connections on its paired
        // plug, hence the test for equality.
        if (!next || !next->connection1 || !next->connection2 || next->connection1 == next->connection2) return false;
        const ElectricalConductor* after =
            next->connection1 == prev ? next->connection2.Get() : next->connection1.Get();
        prev = std::exchange(at, after);
    }
    return true;
}

}  // namespace

// Keeps `slot` in step with the socket, and acts only when the two differ: an item that came in is
// linked on both sides, and one that was taken out is unlinked on both. `first` decides whether
// the neighbour gets the device as its output or as its input.
void PollSocket(ElectricalConductor& device, SnapField* socket, Ref<ElectricalConductor>& slot, bool first) {
    if (!socket) return;
    if (!slot && socket->IsItemInPlace()) {
        slot = ConductorIn(*socket);
        // An item that conducts nothing leaves the slot empty, so the socket is looked at again on
        // the next poll.
        if (!slot) return;
        if (first) {
            slot->SetOutput(&device);
        } else {
            slot->SetInput(&device);
        }
        // Checked just after a new link is made, so the message comes once per connection and not
        // in each frame.
        if (ClosesRingWithoutSource(device)) {
            Log::Info(dynamic_cast<Object*>(&device),
                      "The cables close a ring without the battery: no current can flow in it");
        }
    } else if (slot && !socket->IsItemInPlace()) {
        // The slot is emptied before the neighbour is told, so this side no longer points to it
        // during that call.
        std::exchange(slot, nullptr)->RemoveConnection(&device);
    }
}

void ConductorBase::Describe(Type<ConductorBase>& type) {
    type.Field("connection1", &ConductorBase::connection1);
    type.Field("connection2", &ConductorBase::connection2);
}

// Clears one connection at most, even if both lead to `c`.
void ConductorBase::RemoveConnection(ElectricalConductor* c) {
    if (connection1 == c) {
        connection1 = nullptr;
    } else if (connection2 == c) {
        connection2 = nullptr;
    }
}

// Remembers just the latest visit. The test and the live pass of one frame differ in `isActive`,
// so each gets through once; the same pass coming round again is refused, which ends what would be
// endless recursion in a miswired ring.
bool ConductorBase::FirstVisit(int id, bool isActive) {
    const bool seen = visitedFrame == Time::Frame() && visitedId == id && visitedActive == isActive;
    visitedFrame = Time::Frame();
    visitedId = id;
    visitedActive = isActive;
    // The flag keeps a lasting fault in the wiring from being logged in each frame.
    if (seen && !std::exchange(reportedLoop, true)) {
        Log::Error(this, "{}: the test current came back here without reaching its source; the chain is miswired",
                   Name());
    }
    return !seen;
}

void ConductorBase::Forward(int id, bool isActive, ElectricalConductor* prev, bool consumer) {
    // `FirstVisit` stands last because it records the visit: a part with an open end returns
    // before that.
    if (!connection1 || !connection2 || connection1 == connection2 || !FirstVisit(id, isActive)) return;
    // The current leaves by the end it did not come in through. If `prev` is at neither end, it
    // stops here.
    if (connection1 == prev) {
        connection2->SendCurrent(id, isActive, this, consumer);
    } else if (connection2 == prev) {
        connection1->SendCurrent(id, isActive, this, consumer);
    }
}

void SocketDevice::Describe(Type<SocketDevice>& type) {
    type.Base<ConductorBase>();
    type.Field("connection1SnapField", &SocketDevice::connection1SnapField);
    type.Field("connection2SnapField", &SocketDevice::connection2SnapField);
}

void SocketDevice::OnEnable() {
    // Starts with no links; the next poll finds the items that are already in the sockets and
    // links them again.
    connection1 = connection2 = nullptr;
    snap1 = connection1SnapField ? connection1SnapField->GetComponent<SnapField>() : nullptr;
    snap2 = connection2SnapField ? connection2SnapField->GetComponent<SnapField>() : nullptr;
}

void SocketDevice::PollSockets() {
    PollSocket(*this, snap1.Get(), connection1, true);
    PollSocket(*this, snap2.Get(), connection2, false);
}

void ElectricalCable::Describe(Type<ElectricalCable>& type) {
    type.Base<ConductorBase>();
    type.Order(partsOrder);
}

void ElectricalCable::OnStart() {
    connection1 = connection2 = nullptr;
    if (const auto grabbable = GetComponent<BaseGrabbable>()) grabbable->SetEnabled(true);
    const Ref<SceneObject> parent = Owner().Parent();
    if (!parent) return;
    const auto plugs = parent->GetComponentsInChildren<ElectricalConductor>(Inactive::Include);
    if (plugs.size() < 2) return;
    // A cable is two plugs under one parent, and each takes the other as its partner. With fewer
    // than two plugs the connections stay null.
    pairedConductor = plugs[0] == this ? plugs[1] : plugs[0];
    // Both connections on the partner mean that this end is free. `SendCurrent` and the ring check
    // rely on that equality.
    connection1 = connection2 = pairedConductor;
}

void ElectricalCable::SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) {
    const bool freeEnd = connection1 == connection2;
    if (freeEnd && !std::exchange(reportedFreeEnd, true))
        Log::Info(this, "{}: this end of the cable is in no socket, so no current passes", Name());
    // Arms the message again once the end is plugged in, so that each unplugging can be reported
    // once.
    if (!freeEnd) reportedFreeEnd = false;
    Forward(id, isActive, prev, consumer);
}

void ElectricalCable::RemoveConnection(ElectricalConductor* c) {
    if (connection1 == c) {
        // Falls back to the partner instead of null, which restores the free-end state and keeps
        // the link within the cable.
        connection1 = pairedConductor;
    } else if (connection2 == c) {
        connection2 = pairedConductor;
    }
}

void ElectricalConsumer::Describe(Type<ElectricalConsumer>& type) {
    type.Base<SocketDevice>();
    type.Order(partsOrder);
}

void ElectricalConsumer::OnFrame() {
    // Cleared before the source sends its passes in the same frame, so the mark lasts only while
    // the live pass keeps arriving.
    isActive = false;
    PollSockets();
}

void ElectricalConsumer::SendCurrent(int id, bool active, ElectricalConductor* prev, bool) {
    // The test pass leaves the mark alone, since at that point the loop is not known to be closed.
    if (active) isActive = isRealyActive = true;
    // Passes on `true` whatever came in, so the source learns that the current met at least one
    // consumer.
    Forward(id, active, prev, true);
}

void ElectricalSwitch::Describe(Type<ElectricalSwitch>& type) {
    type.Base<SocketDevice>();
    type.Order(partsOrder);
    type.Field("on", &ElectricalSwitch::on);
    type.Field("fullyOpen", &ElectricalSwitch::fullyOpen);
}

void ElectricalSwitch::OnEnable() {
    // This override replaces the base version, which has to be called to reset the links and find
    // the sockets.
    SocketDevice::OnEnable();
    rotatableSwitch = GetComponentInChildren<Rotatable>(Inactive::Include);
    if (!rotatableSwitch) return;
    rotatableSwitch->OnLowerLimitReached.Subscribe(this, &ElectricalSwitch::SwitchOn);
    rotatableSwitch->OnUpperThresholdReached.Subscribe(this, &ElectricalSwitch::SwitchOn);
    rotatableSwitch->OnLowerThresholdReached.Subscribe(this, &ElectricalSwitch::SwitchOff);
    rotatableSwitch->OnUpperLimitReached.Subscribe(this, &ElectricalSwitch::OpenFully);
}

void ElectricalSwitch::OnDisable() {
    if (!rotatableSwitch) return;
    // Must name the same four events as `OnEnable`; one left out would gain a further subscription
    // each time the switch is enabled again.
    for (auto* event : {&rotatableSwitch->OnLowerLimitReached, &rotatableSwitch->OnUpperThresholdReached,
                        &rotatableSwitch->OnLowerThresholdReached, &rotatableSwitch->OnUpperLimitReached}) {
        event->UnsubscribeAll(this);
    }
}

void ElectricalSwitch::SwitchOn() {
    Change(on, true);
    Change(fullyOpen, false);
}

void ElectricalSwitch::SwitchOff() {
    // `fullyOpen` is left as it is: it becomes true at the upper limit and false in `SwitchOn`.
    Change(on, false);
}

void ElectricalSwitch::OpenFully() {
    Change(fullyOpen, true);
}

void ElectricalSwitch::SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) {
    // An open switch, or one without its variable, swallows the test pass as well, so the source
    // sees an open circuit.
    if (on && on->Value()) Forward(id, isActive, prev, consumer);
}

void ElectricalSource::Describe(Type<ElectricalSource>& type) {
    type.Field("inputSnapField", &ElectricalSource::inputSnapField);
    type.Field("outputSnapField", &ElectricalSource::outputSnapField);
    type.Field("batteryInPlace", &ElectricalSource::batteryInPlace);
    type.Field("isShortCircuit", &ElectricalSource::isShortCircuit);
}

void ElectricalSource::OnStart() {
    input = output = nullptr;
    delay = 0;
    shortCircuit = currentRecieved = false;
    // Marks the passes of this source, so that `SendCurrent` can ignore those of another one in
    // the same chain.
    id = Service<Random>().Range(0, 2147483647);
    snap1 = inputSnapField ? inputSnapField->GetComponent<SnapField>() : nullptr;
    snap2 = outputSnapField ? outputSnapField->GetComponent<SnapField>() : nullptr;
}

void ElectricalSource::RemoveConnection(ElectricalConductor* c) {
    if (input == c) {
        input = nullptr;
    } else if (output == c) {
        output = nullptr;
    }
}

void ElectricalSource::OnFrame() {
    PollSocket(*this, snap1.Get(), input, true);
    PollSocket(*this, snap2.Get(), output, false);
    currentRecieved = false;
    const bool inPlace = batteryInPlace && batteryInPlace->Value();
    // When this call returns, the passes have run through the chain, and `currentRecieved` and
    // `shortCircuit` hold this frame's result.
    if (snap2 && snap2->IsItemInPlace() && output && input && inPlace) output->SendCurrent(id, false, this, false);

    delay += Time::Delta();
    // `delay` measures the time since the last short circuit. The shared flag drops after more
    // than 0.1 s without one, so a brief gap does not make it flicker: at 0.04 s a frame, `delay`
    // reads 0.04, 0.08 and 0.12, and the third frame clears it.
    if (shortCircuit) {
        ChangeShortCircuit(true);
        delay = 0;
    }
    if (!currentRecieved) shortCircuit = false;
    if (delay > 0.1f) ChangeShortCircuit(false);
    // Stands last so that taking the battery out clears the flag at once, without the wait.
    if (!inPlace) ChangeShortCircuit(false);
}

void ElectricalSource::SendCurrent(int currentId, bool isActive, ElectricalConductor*, bool consumer) {
    if (currentId != id) return;
    currentRecieved = true;
    // `exchange` yields the former state, so each message is logged on the change and not in each
    // frame.
    if (consumer) {
        if (std::exchange(shortCircuit, false)) Log::Info(this, "<color=yellow>Kurzschluss beendet!</color>");
    } else if (!std::exchange(shortCircuit, true)) {
        Log::Info(this, "<color=yellow>Kurzschluss!</color>");
    }
    // Only the returning test pass starts the live one. The live pass comes back here too, and
    // without this condition it would start another without end.
    if (!isActive && output) output->SendCurrent(id, true, this, consumer);
}

void ElectricalSource::ChangeShortCircuit(bool value) {
    Change(isShortCircuit, value);
}

void LightController::Describe(Type<LightController>& type) {
    type.Order(lampOrder);
    type.Field("lightOn", &LightController::lightOn);
    type.Field("bulbInPosition", &LightController::bulbInPosition);
}

void LightController::OnCreate() {
    delay = 0;
    consumer = GetComponent<ElectricalConsumer>();
}

void LightController::OnLateFrame() {
    // Without its bulb the lamp goes off at once; the wait below is for lost power alone.
    if (!bulbInPosition || !bulbInPosition->Value()) return Change(lightOn, false);
    delay += Time::Delta();
    const bool powered = consumer && consumer->getIsActive();
    if (powered) {
        delay = 0;
        Change(lightOn, true);
    }
    // Bridges short breaks in the current: the light stays on until `delay`, which each powered
    // frame sets back to 0, has passed 0.1 s.
    if (delay > 0.1f && !powered) Change(lightOn, false);
}

}  // namespace Orvane::Demo
