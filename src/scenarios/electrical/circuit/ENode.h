#pragma once

#include "scenarios/electrical/Prelude.h"

namespace ESim {

class Conductor;

/// Marks what one pass over the circuit has seen, so that a pass costs nothing per conductor to remember it. One
/// per engine.
struct CircuitPasses {
    std::uint64_t last = 0;
    static std::uint64_t Next() { return ++Service<CircuitPasses>().last; }
};

/// A measure point of the installation. Its phase fixes its potential and phase angle; distribution along the
/// conductors sets the phase of every node below a feeding point.
class ENode : public Component {
public:
    enum class Phase : std::int32_t { None, L1, L2, L3, NPE, PE, N, ground, plus, minus };

    static void Describe(Type<ENode>& type);

    /// Volts and degrees of a phase; 0 and 0 outside `L1` to `minus`.
    static float PotentialOf(Phase phase);
    static float AngleOf(Phase phase);

    Phase phase() const { return phase_; }
    /// Raises `phaseChangedEvent` first when the phase changes (its listeners see the old potential), then sets the
    /// potential and the angle.
    void setPhase(Phase value);
    float voltagePotential() const { return voltagePotential_; }
    float phaseAngle() const { return phaseAngle_; }
    const std::vector<Ref<Conductor>>& conductorList() const { return conductorList_; }
    void AddConductor(Conductor& conductor, bool unlessListed);
    void RemoveConductor(const Conductor& conductor);

    /// Ohms over closed conductors along the first path found, 0 to itself, -1 when there is none. The search walks
    /// each conductor once, up and down the tree.
    float GetResistanceToNode(const ENode* endNode) const;
    /// Whether following the incoming conductors from here reaches `node`.
    bool CheckCircuitForConnectionUpwards(const ENode* node) const;
    void groundNode() { setPhase(Phase::ground); }

    bool startDistribution = false;  ///< A feeding point: its outgoing conductors start distribution.
    Ref<ENode> distributionNode;     ///< The feeding point this node's power comes from.
    SceneEvent<> phaseChangedEvent;
    Event<ENode&> OnNodeDataChanged;  ///< After a conductor pushed new data onto this node.
    Ref<ENode> calculateResistanceTo;

private:
    void OnCreate() override;
    void OnStart() override;

    float GetResistanceToNode(const ENode* endNode, std::uint64_t pass, float sum) const;
    bool CheckCircuitForConnectionUpwards(const ENode* node, std::uint64_t pass) const;

    float voltagePotential_ = 0, phaseAngle_ = 0;  ///< Volts and degrees.
    Phase phase_ = Phase::None;
    std::vector<Ref<Conductor>> conductorList_;

    friend class Conductor;
    std::uint64_t reachedInPass = 0;  ///< The last distribution pass that reached this node.
};

/// A snapshot of a node with a numbering of its own.
struct NodeData {
    enum class Phase : std::int32_t { L1, L2, L3, NPE, PE, N, None };

    NodeData() = default;
    explicit NodeData(Phase value) { setPhase(value); }
    NodeData(const NodeData& other) : thisNode(other.thisNode) { setPhase(other.phase_); }
    NodeData& operator=(const NodeData& other) = default;

    Phase phase() const { return phase_; }
    /// Values outside the table keep the potential and the angle.
    void setPhase(Phase value);

    Ref<ENode> thisNode;
    float voltagePotential = 0, phaseAngle = 0;  ///< Volts and degrees.

private:
    Phase phase_ = Phase::None;
};

std::string_view NameOf(ENode::Phase phase);

}  // namespace ESim
