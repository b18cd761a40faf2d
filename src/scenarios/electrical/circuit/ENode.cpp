/*
 * Models the measure points of the circuit: each node derives its potential and angle from its
 * phase and searches its conductors for paths to other nodes. Searches run recursively from node
 * to node and share one pass number, which marks walked conductors so that loops end. A new number
 * makes all earlier marks stale, so nothing has to be cleared between searches.
 */
#include "scenarios/electrical/circuit/ENode.h"

#include "scenarios/electrical/circuit/Conductor.h"

namespace ESim {
namespace {

struct PhaseValues {
    float potential, angle;
};

// Indexed by ENode::Phase, so the rows must keep the order of that enum. The last two rows, plus
// and minus, have the angle -1, which sets them apart from the mains phases in the tester's
// voltage check.
constexpr std::array<PhaseValues, 10> phaseTable{{
    {0, 0},
    {230, 0},
    {230, 120},
    {230, 240},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {24, -1},
    {0, -1},
}};

/// Whether the conductor was walked in this pass; marks it walked.
bool Visited(const Conductor& conductor, std::uint64_t pass) {
    // Tests and marks in one step: a conductor last marked 4 returns false in pass 5 and stores 5,
    // so the next call in pass 5 returns true.
    return std::exchange(conductor.walkedInPass, pass) == pass;
}

}  // namespace

void ENode::Describe(Type<ENode>& type) {
    type.Field("phase", &ENode::phase_);
    type.Field("startDistribution", &ENode::startDistribution);
    type.Field("distributionNode", &ENode::distributionNode);
    type.Field("phaseChangedEvent", &ENode::phaseChangedEvent);
    type.Field("calculateResistanceTo", &ENode::calculateResistanceTo);
    type.Operation("groundNode", &ENode::groundNode);
    type.Operation("SetPhase", &ENode::setPhase);
}

float ENode::PotentialOf(Phase phase) {
    const auto index = static_cast<std::size_t>(phase);
    return index < phaseTable.size() ? phaseTable[index].potential : 0;
}

float ENode::AngleOf(Phase phase) {
    const auto index = static_cast<std::size_t>(phase);
    return index < phaseTable.size() ? phaseTable[index].angle : 0;
}

void ENode::setPhase(Phase value) {
    if (value != phase_) {
        phase_ = value;
        phaseChangedEvent.Raise();
    }
    // Assigned again after the event, so that phase, potential and angle agree even if a listener
    // set another phase meanwhile.
    phase_ = value;
    voltagePotential_ = PotentialOf(value);
    phaseAngle_ = AngleOf(value);
}

void ENode::OnCreate() {
    // A phase loaded from the scene has no potential yet. Passing the same value raises no event
    // but fills in potential and angle; None needs no call, as its values are the zero defaults.
    if (phase_ != Phase::None) setPhase(phase_);
}

void ENode::OnStart() {
    if (!calculateResistanceTo) return;
    Log::Info(
        this,
        "Resistance between <color=yellow> {}</color> and <color=yellow>{}</color> is <color=white>{} Ohm</color>",
        Owner().Name(), calculateResistanceTo->Owner().Name(),
        ToText(GetResistanceToNode(calculateResistanceTo.Get())));
}

void ENode::AddConductor(Conductor& conductor, bool unlessListed) {
    if (unlessListed &&
        std::ranges::any_of(conductorList_, [&](const Ref<Conductor>& each) { return each.Get() == &conductor; })) {
        return;
    }
    conductorList_.emplace_back(&conductor);
}

// Removes one entry at most, so a conductor added twice stays listed once.
void ENode::RemoveConductor(const Conductor& conductor) {
    const auto found =
        std::ranges::find_if(conductorList_, [&](const Ref<Conductor>& each) { return each.Get() == &conductor; });
    if (found != conductorList_.end()) conductorList_.erase(found);
}

float ENode::GetResistanceToNode(const ENode* endNode) const {
    return GetResistanceToNode(endNode, CircuitPasses::Next(), 0);
}

// Searches depth first, with the ohms walked so far in sum: 0.5 and then 0.7 return 1.2. The end
// node is recognised before the search steps into it, so the 0 above answers only a query from a
// node to itself. A negative result is a dead end, and the next conductor is tried.
float ENode::GetResistanceToNode(const ENode* endNode, std::uint64_t pass, float sum) const {
    if (endNode == this) return 0;
    for (const Ref<Conductor>& conductor : conductorList_) {
        if (!conductor || !conductor->isClosed() || Visited(*conductor, pass)) continue;
        for (const Ref<ENode>& node : conductor->Nodes()) {
            // A conductor without an out node has an empty slot: there is no way on through it.
            if (!node || node.Get() == this) continue;
            if (node.Get() == endNode) return sum + conductor->resistance;
            const float found = node->GetResistanceToNode(endNode, pass, sum + conductor->resistance);
            if (found >= 0) return found;
        }
    }
    return -1;
}

bool ENode::CheckCircuitForConnectionUpwards(const ENode* node) const {
    return CheckCircuitForConnectionUpwards(node, CircuitPasses::Next());
}

// Climbs through in nodes only; a conductor whose in node is this one leads downwards and is
// skipped. A direct in node matches even over an open conductor, but climbing further needs a
// closed one, and the first such conductor decides the result.
bool ENode::CheckCircuitForConnectionUpwards(const ENode* node, std::uint64_t pass) const {
    if (node == this) return true;
    for (const Ref<Conductor>& conductor : conductorList_) {
        if (!conductor) continue;
        ENode* in = conductor->inNode();
        if (in && in == node) return true;
        if (!conductor->isClosed() || in == this || !in || Visited(*conductor, pass)) continue;
        return in->CheckCircuitForConnectionUpwards(node, pass);
    }
    return false;
}

// This enum starts with L1 at 0, whereas ENode::Phase has None there, so a number must not be cast
// from one to the other.
void NodeData::setPhase(Phase value) {
    phase_ = value;
    constexpr std::array<float, 7> potentials{230, 230, 230, 0, 0, 0, 0}, angles{0, 120, 240, 0, 0, 0, 0};
    const auto index = static_cast<std::size_t>(value);
    if (index >= potentials.size()) return;
    voltagePotential = potentials[index];
    phaseAngle = angles[index];
}

std::string_view NameOf(ENode::Phase phase) {
    return EnumName(phase);
}

}  // namespace ESim
