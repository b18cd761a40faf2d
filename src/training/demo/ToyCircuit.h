#pragma once

#include "interaction/handles/Rotatable.h"
#include "interaction/snapping/SnapField.h"
#include "sync/Prelude.h"
#include "sync/syncvars/GenericVar.h"

namespace Orvane::Demo {

using Tavorin::BaseGrabbable;
using Tavorin::Rotatable;
using Tavorin::SnapField;
using Tavorin::Snappable;

/// One part of the toy circuit: it has two connections and passes a test current from one to the other. The walk is
/// a path, not a voltage: a current that comes back to its source having passed a consumer closes the circuit.
class ElectricalConductor {
public:
    virtual ~ElectricalConductor() = default;

    /// `isActive` marks the second, lighting pass; `consumer` says whether a consumer lies on the path so far.
    virtual void SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) = 0;
    virtual void SetInput(ElectricalConductor* c) = 0;
    virtual void SetOutput(ElectricalConductor* c) = 0;
    virtual void RemoveConnection(ElectricalConductor* c) = 0;
};

/// What the parts share: the two connections, the walk that forwards a current from one to the other, and a mark that
/// stops a pass that reaches a part twice (a miswired loop) instead of recursing without end.
class ConductorBase : public Component, public ElectricalConductor {
public:
    static void Describe(Type<ConductorBase>& type);

    void SetInput(ElectricalConductor* c) override { connection1 = c; }
    void SetOutput(ElectricalConductor* c) override { connection2 = c; }
    void RemoveConnection(ElectricalConductor* c) override;

    Ref<ElectricalConductor> connection1, connection2;

protected:
    /// Passes the current on to the other connection, if it came from one of the two and they differ.
    void Forward(int id, bool isActive, ElectricalConductor* prev, bool consumer);
    /// False, with one error line per part, when this pass has been here already.
    bool FirstVisit(int id, bool isActive);

private:
    std::uint64_t visitedFrame = 0;
    int visitedId = 0;
    bool visitedActive = false, reportedLoop = false;
};

/// A part with two sockets whose plugs it connects to each frame.
class SocketDevice : public ConductorBase {
public:
    static void Describe(Type<SocketDevice>& type);

    Ref<SceneObject> connection1SnapField, connection2SnapField;
    Ref<SnapField> snap1, snap2;

protected:
    void OnEnable() override;
    void PollSockets();
};

/// Takes the plug in a socket as the connection `slot`, or lets it go once it left. `first` picks which connection of
/// the plug the device becomes. A new connection that closes a ring without a source is reported once per device.
void PollSocket(ElectricalConductor& device, SnapField* socket, Ref<ElectricalConductor>& slot, bool first);

/// One plug of a cable; the cable is two plugs under one parent. A free plug has both connections on its partner, so
/// no current passes it.
class ElectricalCable : public ConductorBase {
public:
    static void Describe(Type<ElectricalCable>& type);

    void SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) override;
    void RemoveConnection(ElectricalConductor* c) override;

    Ref<ElectricalConductor> pairedConductor;

private:
    void OnStart() override;

    bool reportedFreeEnd = false;
};

/// A lamp holder or any other load. Parts are stepped before the source, so a powered consumer reads as powered in
/// the frame of the pass whatever the order in which they were made.
class ElectricalConsumer : public SocketDevice {
public:
    static void Describe(Type<ElectricalConsumer>& type);

    void SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) override;
    bool getIsActive() const { return isRealyActive; }

    bool isActive = false;       ///< Powered in this frame so far.
    bool isRealyActive = false;  ///< Powered in the last whole frame.

private:
    void OnFrame() override;
    void OnLateFrame() override { isRealyActive = isActive; }
};

/// Opens and closes the chain with a lever.
class ElectricalSwitch : public SocketDevice {
public:
    static void Describe(Type<ElectricalSwitch>& type);

    void SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) override;

    Ref<Rotatable> rotatableSwitch;
    Shared<BoolVar> on, fullyOpen;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override { PollSockets(); }
    void SwitchOn();
    void SwitchOff();
    void OpenFully();
};

/// The battery holder: sends a current into its output each frame and watches what comes back at its input.
class ElectricalSource : public Component, public ElectricalConductor {
public:
    static void Describe(Type<ElectricalSource>& type);

    void SendCurrent(int id, bool isActive, ElectricalConductor* prev, bool consumer) override;
    void SetInput(ElectricalConductor* c) override { input = c; }
    void SetOutput(ElectricalConductor* c) override { output = c; }
    void RemoveConnection(ElectricalConductor* c) override;

    Ref<ElectricalConductor> input, output;
    Ref<SceneObject> inputSnapField, outputSnapField;
    Ref<SnapField> snap1, snap2;
    Shared<BoolVar> batteryInPlace, isShortCircuit;
    bool shortCircuit = false, currentRecieved = false;
    float delay = 0;  ///< Seconds since a short circuit was last seen.
    int id = 0;

private:
    void OnStart() override;
    void OnFrame() override;
    void ChangeShortCircuit(bool value);
};

/// Lights its lamp while its consumer is powered, and darkens it after 0.1 s without current.
class LightController : public Component {
public:
    static void Describe(Type<LightController>& type);

    Ref<ElectricalConsumer> consumer;
    float delay = 0;  ///< Seconds without current.
    Shared<BoolVar> lightOn, bulbInPosition;

private:
    void OnCreate() override;
    void OnLateFrame() override;
};

}  // namespace Orvane::Demo
