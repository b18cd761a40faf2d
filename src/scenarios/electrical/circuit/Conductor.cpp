/*
 * Spreads phases through a tree of nodes joined by conductors, and opens, closes or watches parts
 * of that tree. On creation conductors attach themselves to their nodes, and on start those below
 * a feeding node push its phase downwards. A later switch spreads power again from the switched
 * conductor only, since nothing above it changes. Switch devices work through that same call, and
 * the power check polls the resulting phases each frame.
 */
#include "scenarios/electrical/circuit/Conductor.h"

#include "interaction/buttons/FlipSwitch.h"

namespace ESim {
namespace {

// Leaves the white colour tag open; the callers' format strings close it right after the name.
std::string ErrorHead(const SceneObject& object) {
    return "<color=red>Conductor Error: </color><color=white>" + object.Name();
}

}  // namespace

void Conductor::Describe(Type<Conductor>& type) {
    type.Field("isClosed", &Conductor::isClosed_);
    type.Field("outNode", &Conductor::outNodeField);
    type.Field("calculateResistance", &Conductor::calculateResistance);
    type.Field("diameter", &Conductor::diameter);
    type.Field("length", &Conductor::length);
    type.Field("resistance", &Conductor::resistance);
    type.Operation("SwitchConductor", &Conductor::SwitchConductor);
    // The lambda picks the public overload, because the name alone would be ambiguous with the
    // private recursive one.
    type.Operation("DistributePower", +[](Conductor& self) { self.DistributePower(); });
    // Feeding points start distribution once their conductors exist.
    type.Order(1);
}

void Conductor::Validate() {
    // A node fed by two conductors, or a chain that leads back to where it started, has no single source: refuse
    // the scene with the node's name. The first conductor below a root object checks them all, in one pass.
    const SceneObject& root = Owner().Root();
    // Inactive conductors count too, so a fault in a switched-off part of the scene is also found.
    if (root.GetComponentInChildren<Conductor>(Inactive::Include).Get() != this) return;
    const auto conductors = root.GetComponentsInChildren<Conductor>(Inactive::Include);
    std::unordered_map<const ENode*, const Conductor*> feeders;
    for (const Ref<Conductor>& conductor : conductors) {
        const ENode* out = conductor->outNodeField.Get();
        if (!out) continue;
        if (!feeders.emplace(out, conductor.Get()).second) {
            throw Error("the node \"{}\" is fed by two conductors", out->Owner().Name());
        }
    }
    // Every node has one feeder at most, so a loop is a chain of feeders that comes back to where it started.
    std::unordered_map<const ENode*, int> state;  // 1 on the walk now, 2 done
    for (const auto& [start, feeder] : feeders) {
        std::vector<const ENode*> walk;
        // Climbs from feeder to feeder until it meets a node without one or a node already seen.
        // With A->B, B->C and C->A, a walk from B marks B, A and C, then meets B still at 1 and
        // throws.
        for (const ENode* node = start; node && !state.contains(node);) {
            state[node] = 1;
            walk.push_back(node);
            const auto up = feeders.find(node);
            node = up == feeders.end() ? nullptr
                                       : up->second->Owner().GetComponentInParent<ENode>(Inactive::Include).Get();
            if (node && state.contains(node) && state[node] == 1) {
                throw Error("the node \"{}\" lies on a loop of conductors", node->Owner().Name());
            }
        }
        // Marked done, these nodes end later walks early, so no node is climbed twice and joining
        // a finished chain is not taken for a loop.
        for (const ENode* node : walk) state[node] = 2;
    }
}

void Conductor::OnCreate() {
    if (const Ref<ENode> in = Owner().GetComponentInParent<ENode>(Inactive::Include)) {
        nodes[0] = in;
        in->AddConductor(*this, true);
    }
    // The in node already lists this conductor here, so a later spread of power through it reaches
    // the error for a missing out node.
    if (!outNodeField) {
        Log::Info(this,
                  "{}'s</color> conductor has no out Node assigned. Please assign it in the Inspector or remove this "
                  "conductor.",
                  ErrorHead(Owner()));
        return;
    }
    nodes[1] = outNodeField;
    outNodeField->AddConductor(*this, true);
    if (nodes[0]) Owner().SetName(nodes[0]->Owner().Name() + "->" + outNodeField->Owner().Name());
}

void Conductor::OnStart() {
    if (ENode* in = inNode(); in && in->startDistribution) {
        // A feeding node is its own source. This must be set before power is spread, because each
        // conductor copies the value from its in node to its out node.
        in->distributionNode = in;
        in->setPhase(in->phase());
        DistributePower();
    }
    if (calculateResistance) CalculateResistance();
}

// Overwrites the scene's resistance. For example, 10 m at 2.5 mm² gives 10 / 2.5 * 0.0178571,
// about 0.071 ohms.
float Conductor::CalculateResistance() {
    resistance = length / diameter * resistivity;
    return resistance;
}

// Only rewires: phases below stay as they were until power is spread again. Null leaves the
// conductor without an in node.
void Conductor::setInNode(ENode* node) {
    if (nodes[0]) nodes[0]->RemoveConductor(*this);
    nodes[0] = node;
    if (node) node->AddConductor(*this, false);
}

void Conductor::setOutNode(ENode* node) {
    if (nodes[1]) nodes[1]->RemoveConductor(*this);
    nodes[1] = node;
    outNodeField = node;
    if (!node) return;
    node->AddConductor(*this, false);
    // The source is handed on at once, but the phase is not; that takes a call to DistributePower.
    if (nodes[0]) node->distributionNode = nodes[0]->distributionNode;
}

void Conductor::SwitchConductor(bool closed) {
    isClosed_ = closed;
    DistributePower();
}

void Conductor::DistributePower() {
    bool broken = false;
    DistributePower(CircuitPasses::Next(), broken);
}

// Depth-first walk. All branches of a pass share the number and the flag, so one broken branch
// also stops its siblings still waiting.
void Conductor::DistributePower(std::uint64_t pass, bool& broken) {
    if (broken) return;
    ENode* out = outNode();
    if (!out) {
        return Log::Error(this,
                          "{}'s</color> conductor has no OUT Node assigned. Please assign it in the Inspector or "
                          "remove this conductor.",
                          ErrorHead(Owner()));
    }
    ENode* in = inNode();
    if (!in) return Log::Error(this, "{}'s</color> conductor has no IN Node assigned.", ErrorHead(Owner()));
    // Stamps the node and reads its previous stamp in one step; an equal stamp means this pass has
    // been here before.
    if (std::exchange(out->reachedInPass, pass) == pass) {
        broken = true;
        return Log::Error(this, "The node \"{}\" is fed twice or lies on a loop; power is not spread further.",
                          out->Owner().Name());
    }
    // An open conductor does not end the walk: it passes None on, so that everything below loses
    // its phase too. The source is still copied.
    out->setPhase(isClosed_ ? in->phase() : ENode::Phase::None);
    out->distributionNode = in->distributionNode;
    out->OnNodeDataChanged.Raise(*out);
    // By index: listeners may add to the list meanwhile.
    for (std::size_t i = 0; i < out->conductorList().size(); ++i) {
        // The node's list also holds the conductor that feeds it, hence the test against this one.
        // A second feeder in the list would lead back to the same node and break the pass.
        Conductor* conductor = out->conductorList()[i].Get();
        if (conductor && conductor != this) conductor->DistributePower(pass, broken);
    }
}

void SwitchDevice::Describe(Type<SwitchDevice>& type) {
    type.Field("isSwitchedOn", &SwitchDevice::isSwitchedOn);
    type.Field("isClosedOnStart", &SwitchDevice::isClosedOnStart);
    type.Field("deviceConductors", &SwitchDevice::deviceConductors);
    type.Field("OnSwitchedOn", &SwitchDevice::OnSwitchedOn);
    type.Field("OnSwitchedOff", &SwitchDevice::OnSwitchedOff);
    type.Operation("SwitchAllConductors", &SwitchDevice::SwitchAllConductors);
    type.Order(2);
}

void SwitchDevice::OnStart() {
    if (deviceConductors.empty()) {
        Log::Info(this,
                  "<color=white>ConductorDevice: </white>There are no conductors assigned to <color=yellow>{}</color>.",
                  Owner().Name());
    }
    SwitchAllConductors(isClosedOnStart);
}

// The flag changes after the conductors, so listeners to node changes during the loop still see
// the old state, while those of the two events below see the new one.
void SwitchDevice::SwitchAllConductors(bool closed) {
    for (const Ref<Conductor>& conductor : deviceConductors) {
        if (conductor) conductor->SwitchConductor(closed);
    }
    isSwitchedOn = closed;
    (closed ? OnSwitchedOn : OnSwitchedOff).Raise();
}

void RCD::Describe(Type<RCD>& type) {
    type.Base<SwitchDevice>();
    type.Field("flipSwitch", &RCD::flipSwitch);
    type.Operation("flipRCDSwitch", &RCD::flipRCDSwitch);
}

// Compares with the out nodes, so a node on the supply side of the device does not count as
// protected. One matching conductor is enough.
bool RCD::checkRCDCircuitForMeasurePoint(const ENode* eNode) const {
    if (!eNode) return false;
    return std::ranges::any_of(deviceConductors, [&](const Ref<Conductor>& conductor) {
        return conductor && conductor->outNode() && eNode->CheckCircuitForConnectionUpwards(conductor->outNode());
    });
}

// Moves only the lever and leaves the conductors to whatever is bound to it. Without a lever
// nothing is switched.
void RCD::flipRCDSwitch(bool switchOn) {
    if (!flipSwitch) return Log::Warning(this, "The RCD {} has no lever.", Owner().Name());
    switchOn ? flipSwitch->FlipDown() : flipSwitch->FlipUp();
}

void PowerCheck::MeasurePointCondition::Describe(Type<MeasurePointCondition>& type) {
    type.Field("gameObjectPoweringMP", &MeasurePointCondition::gameObjectPoweringMP);
    type.Field("phaseNeeded", &MeasurePointCondition::phaseNeeded);
}

void PowerCheck::Describe(Type<PowerCheck>& type) {
    type.Field("measurePointsToCheck", &PowerCheck::measurePointsToCheck);
    type.Field("gameObjectsToActivate", &PowerCheck::gameObjectsToActivate);
    type.Field("gameObjectActivationState", &PowerCheck::gameObjectActivationState);
    type.Field("OnAllPoweringConditionsMet", &PowerCheck::OnAllPoweringConditionsMet);
    type.Field("OnPoweringConditionsNotMet", &PowerCheck::OnPoweringConditionsNotMet);
}

void PowerCheck::OnFrame() {
    // A condition without a node counts as not met, whereas an empty list counts as met from the
    // first frame.
    const bool met = std::ranges::all_of(measurePointsToCheck, [](const MeasurePointCondition& condition) {
        return condition.gameObjectPoweringMP && condition.gameObjectPoweringMP->phase() == condition.phaseNeeded;
    });
    // Acts on changes only. As the stored state begins as false, conditions unmet from the outset
    // raise no event and leave the objects as the scene set them.
    if (met == conditionsMet) return;
    for (const Ref<SceneObject>& object : gameObjectsToActivate) {
        // With the activation state true, objects are active while the conditions hold; with
        // false, they are active while they do not.
        if (object) object->SetActive(met == gameObjectActivationState);
    }
    (met ? OnAllPoweringConditionsMet : OnPoweringConditionsNotMet).Raise();
    conditionsMet = met;
}

}  // namespace ESim
