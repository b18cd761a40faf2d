/*
 * Gives an action access to the state machine it belongs to, and reads, writes and copies action
 * slots and object values. An action finds its state, siblings, variables and owner through its
 * machine pointer and state index, so both must be set before these are asked for. Reading a slot
 * creates the action from the type name in the JSON, and remapping gives the slot an action of its
 * own.
 */
#include "engine/fsm/Action.h"

#include "engine/fsm/StateMachine.h"
#include "engine/scene/Registry.h"

namespace engine {

using fsm::Action;
using fsm::ActionSlot;

void Action::Describe(Type<Action>& type) {
    type.Field("enabled", &Action::enabled);
}

const fsm::State& Action::GetState() const {
    return machine->states[stateIndex];
}

const std::vector<ActionSlot>& Action::Siblings() const {
    return GetState().actions;
}

const std::string& Action::StateName() const {
    return GetState().name;
}

const std::string& Action::MachineName() const {
    return machine->name;
}

int Action::ActiveStateIndex() const {
    return machine->ActiveStateIndex();
}

// The owner flag comes first: when it is set, the target's object is not looked at.
SceneObject* Action::Resolve(const fsm::OwnerOrObject& target) const {
    if (target.owner) return &Owner();
    return Get(target.object).Get();
}

void Action::LogError(std::string message) const {
    machine->Write(*this, LogLevel::Error, std::move(message));
}

void Action::LogWarning(std::string message) const {
    machine->Write(*this, LogLevel::Warning, std::move(message));
}

// Compares whole texts, so a message with a changing number in it counts as new each time.
void Action::LogErrorOnce(std::string message) {
    if (std::ranges::find(saidOnce, message) != saidOnce.end()) return;
    // Copied here, since the next line moves the message away.
    saidOnce.push_back(message);
    LogError(std::move(message));
}

SceneObject& Action::Owner() const {
    return machine->Owner();
}

// Empty without a machine, so an action that is not attached yet can be asked too.
std::string Action::Label() const {
    return machine ? fmt::format("{} in state {}", machine->Label(), GetState().name) : std::string();
}

void Action::Finish() {
    machine->Finish(*this);
}

void Action::SendEvent(std::string_view event) const {
    machine->SendEvent(event);
}

fsm::Variables& Action::MachineVariables() const {
    return machine->variables;
}

// Expects an object with exactly one member, the type name with its fields, as in { "name": {
// "enabled": false } }.
void Codec<ActionSlot>::Read(ActionSlot& slot, const Json& json, Reader& reader) {
    if (json.AsObject().size() != 1) json.Fail("expected one action type with its fields");
    const auto& [name, fields] = json.AsObject().front();
    const TypeInfo* type = Service<Registry>().Find(name);
    // An unknown name, a type that cannot be created and a type that is no action all end as null
    // and fail with the same message.
    slot.action = std::dynamic_pointer_cast<Action>(type && type->create ? type->create() : nullptr);
    if (!slot.action) json.Fail(fmt::format("there is no action \"{}\"", name));
    if (const auto note = Service<Registry>().ObsoleteNote(name); !note.empty())
        Log::Warning("{}: the action {} has a newer name. {}", json.Source(), name, note);
    // Reset comes before the fields are read, so what the JSON gives has the last word.
    slot->Reset();
    type->Read(dynamic_cast<void*>(&*slot), fields, reader);
}

Json Codec<ActionSlot>::Write(const ActionSlot& slot) {
    const TypeInfo& type = *TypeOfObject(*slot);
    return Json::Members{{type.name, type.Write(dynamic_cast<void*>(&*slot))}};
}

// The slot holds a shared pointer, so copied slots would otherwise run the same action. A new one
// of the same type is filled from the old, with the clone map at hand for its references, and only
// then takes its place.
void Codec<ActionSlot>::Remap(ActionSlot& slot, const CloneMap& clones) {
    const TypeInfo& type = *TypeOfObject(*slot);
    const auto copy = std::static_pointer_cast<Action>(type.create());
    copy->Reset();
    type.Copy(dynamic_cast<void*>(&*slot), dynamic_cast<void*>(copy.get()), clones);
    slot.action = copy;
}

void Codec<fsm::ObjectValue>::Read(fsm::ObjectValue& value, const Json& json, Reader& reader) {
    // Cleared first, so a value never keeps an asset beside a newly read component. If the JSON
    // has both, the asset wins.
    value = {};
    if (const Json* asset = json.Find("asset")) {
        Codec<Shared<Asset>>::Read(value.asset, *asset, reader);
    } else if (const Json* component = json.Find("component")) {
        Codec<Ref<Component>>::Read(value.component, *component, reader);
    } else {
        json.Fail("expected { \"asset\": path } or { \"component\": path }");
    }
}

Json Codec<fsm::ObjectValue>::Write(const fsm::ObjectValue& value) {
    if (value.asset) return Json::Members{{"asset", ToJson(value.asset)}};
    if (value.component) return Json::Members{{"component", ToJson(value.component)}};
    return Json();
}

}  // namespace engine
