#pragma once

#include "scenarios/electrical/circuit/ENode.h"

namespace ESim {

/// A piece of wire from its in node (the node on its own object or the nearest one above) to its out node.
class Conductor : public Component {
public:
    /// Of copper, in ohms times square millimetres per metre.
    static constexpr float resistivity = 0.0178571f;

    static void Describe(Type<Conductor>& type);

    bool isClosed() const { return isClosed_; }
    /// Sets the flag and spreads power again from here.
    void SwitchConductor(bool closed);
    /// Pushes the in node's phase (or none when open) onto the out node and on through everything below it. A node
    /// reached twice in one pass (fed twice, or on a loop) ends the pass with one error line.
    void DistributePower();
    float CalculateResistance();

    ENode* inNode() const { return nodes[0].Get(); }
    ENode* outNode() const { return nodes[1].Get(); }
    void setInNode(ENode* node);
    void setOutNode(ENode* node);
    const std::array<Ref<ENode>, 2>& Nodes() const { return nodes; }

    bool calculateResistance = true;
    float diameter = 2.5f;      ///< The cross-section in square millimetres.
    float length = 1;           ///< Metres.
    float resistance = 0.001f;  ///< Ohms.
    /// Bookkeeping of the path searches: the last one that walked this conductor.
    mutable std::uint64_t walkedInPass = 0;

private:
    void Validate() override;
    void OnCreate() override;
    void OnStart() override;

    void DistributePower(std::uint64_t pass, bool& broken);

    bool isClosed_ = true;
    std::array<Ref<ENode>, 2> nodes;
    Ref<ENode> outNodeField;  ///< As the scene gives it.
};

/// Opens and closes a group of conductors together.
class SwitchDevice : public Component {
public:
    static void Describe(Type<SwitchDevice>& type);

    /// Switches each conductor in list order, then raises `OnSwitchedOn` or `OnSwitchedOff`.
    void SwitchAllConductors(bool closed);

    bool isSwitchedOn = false;
    bool isClosedOnStart = true;
    std::vector<Ref<Conductor>> deviceConductors;
    SceneEvent<> OnSwitchedOn, OnSwitchedOff;

private:
    void OnStart() override;
};

}  // namespace ESim

namespace Tavorin {
class FlipSwitch;
}

namespace ESim {

/// A residual-current device. Its lever follows the scene's bindings: lever up (tripped) opens its conductors.
class RCD : public SwitchDevice {
public:
    static void Describe(Type<RCD>& type);

    /// Whether the node lies downstream of one of the device's conductors.
    bool checkRCDCircuitForMeasurePoint(const ENode* eNode) const;
    /// True flips the lever down (on), false flips it up (tripped).
    void flipRCDSwitch(bool switchOn);

    Ref<Tavorin::FlipSwitch> flipSwitch;
};

/// Switches objects on or off while chosen nodes carry chosen phases.
class PowerCheck : public Component {
public:
    struct MeasurePointCondition {
        static void Describe(Type<MeasurePointCondition>& type);

        Ref<ENode> gameObjectPoweringMP;
        ENode::Phase phaseNeeded = ENode::Phase::None;
    };

    static void Describe(Type<PowerCheck>& type);

    bool ConditionsMet() const { return conditionsMet; }

    std::vector<MeasurePointCondition> measurePointsToCheck;
    std::vector<Ref<SceneObject>> gameObjectsToActivate;
    bool gameObjectActivationState = true;
    SceneEvent<> OnAllPoweringConditionsMet, OnPoweringConditionsNotMet;

private:
    void OnFrame() override;

    bool conditionsMet = false;
};

}  // namespace ESim
