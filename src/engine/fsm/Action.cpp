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

SceneObject& Action::Owner() const {
    return machine->Owner();
}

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

void Codec<ActionSlot>::Read(ActionSlot& slot, const Json& json, Reader& reader) {
    if (json.AsObject().size() != 1) json.Fail("expected one action type with its fields");
    const auto& [name, fields] = json.AsObject().front();
    const TypeInfo* type = Service<Registry>().Find(name);
    slot.action = std::dynamic_pointer_cast<Action>(type && type->create ? type->create() : nullptr);
    if (!slot.action) json.Fail(fmt::format("there is no action \"{}\"", name));
    type->Read(dynamic_cast<void*>(&*slot), fields, reader);
}

Json Codec<ActionSlot>::Write(const ActionSlot& slot) {
    const TypeInfo& type = *TypeOfObject(*slot);
    return Json::Members{{type.name, type.Write(dynamic_cast<void*>(&*slot))}};
}

void Codec<ActionSlot>::Remap(ActionSlot& slot, const CloneMap& clones) {
    const TypeInfo& type = *TypeOfObject(*slot);
    const auto copy = std::static_pointer_cast<Action>(type.create());
    type.Copy(dynamic_cast<void*>(&*slot), dynamic_cast<void*>(copy.get()), clones);
    slot.action = copy;
}

}  // namespace engine
