/*
 * Reaches the members of a described type through a bare address, so that callers can read, write,
 * copy and call them without knowing the type. Searches climb from the derived type to its bases,
 * while listings start at the root. Where an object is given, `toBase` shifts its address from
 * level to level, and a member is returned together with the address of its own level. Values then
 * travel as `std::any` and are converted by the member's `kind`.
 */
#include "engine/scene/types/TypeInfo.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/scene/types/Reader.h"

namespace engine {
namespace {

// The nearest level wins, so a derived member hides one of the same name in a base. The result
// converts to false if nothing matches.
BoundMember FindMember(const TypeInfo* type, void* self, std::string_view name, bool operation) {
    for (; type; type = type->base) {
        for (const auto& member : type->members) {
            if (member->isOperation == operation && member->name == name) return {member.get(), self};
        }
        // A base may lie at another offset in the object, and members cast the address straight to
        // their own type. The root has no `toBase` to call.
        if (type->base) self = type->toBase(self);
    }
    return {};
}

}  // namespace

std::string detail::DottedName(std::string_view qualified) {
    if (qualified.starts_with("engine::")) qualified.remove_prefix(8);
    // The anonymous part has to go before the colons become dots, or it would no longer match:
    // "engine::ui::(anonymous namespace)::Row" ends as "ui.Row".
    return ReplaceAll(ReplaceAll(qualified, "(anonymous namespace)::", ""), "::", ".");
}

void TypeInfo::ForEachLevel(void* self, const std::function<void(const TypeInfo&, void*)>& visit) const {
    if (base) base->ForEachLevel(toBase(self), visit);
    visit(*this, self);
}

std::vector<BoundMember> TypeInfo::Fields(void* self) const {
    std::vector<BoundMember> fields;
    ForEachLevel(self, [&](const TypeInfo& level, void* owner) {
        for (const auto& member : level.members) {
            if (!member->isOperation) fields.push_back({member.get(), owner});
        }
    });
    return fields;
}

std::vector<BoundMember> TypeInfo::Commands(void* self) const {
    std::vector<BoundMember> commands;
    ForEachLevel(self, [&](const TypeInfo& level, void* owner) {
        for (const auto& member : level.members) {
            if (member->isOperation && !member->kind) commands.push_back({member.get(), owner});
        }
    });
    return commands;
}

// Reached by fields and by operations with a parameter; `OperationOf` overrides it for the others.
std::string MemberInfo::Run(void* /*owner*/) const {
    throw Error("{} is not an operation without an argument", name);
}

bool TypeInfo::Is(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        // Comparing addresses is enough, because `TypeOf` keeps one static description per type.
        if (type == &other) return true;
    }
    return false;
}

const MemberInfo* TypeInfo::MemberNamed(std::string_view name) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const auto& member : type->members) {
            if (!member->isOperation && member->name == name) return member.get();
        }
    }
    return nullptr;
}

bool TypeInfo::HasEnabledSwitch() const {
    const MemberInfo* member = MemberNamed("enabled");
    return member && member->kind && member->kind->type == typeid(bool);
}

BoundMember TypeInfo::FindField(void* self, std::string_view field) const {
    return FindMember(this, self, field, false);
}

BoundMember TypeInfo::FindCallable(void* self, std::string_view member) const {
    const BoundMember operation = FindMember(this, self, member, true);
    // The whole chain is searched for operations first, so one in a distant base still goes before
    // a field of the derived type.
    return operation ? operation : FindField(self, member);
}

// Setters run in the order of the keys in `fields`. A null leaves its field untouched, and a
// failure part way leaves the earlier fields set.
void TypeInfo::Read(void* self, const Json& fields, Reader& reader) const {
    for (const auto& [key, json] : fields.AsObject()) {
        const BoundMember field = FindField(self, key);
        if (!field && !reader.ignoreUnknownFields) json.Fail(fmt::format("{} has no field \"{}\"", name, key));
        if (!field || json.IsNull()) continue;
        std::any value = field.Get();
        field.info->kind->read(value, json, reader);
        field.Set(value);
    }
    if (reader.incomplete) return;
    // This looks at the object rather than the keys, so a required field passes if its default is
    // not empty, and inherited fields are checked too.
    for (const BoundMember& field : Fields(self)) {
        if (field.info->required && field.info->kind->isEmpty(field.Get())) {
            fields.Fail(fmt::format("{} needs \"{}\"", name, field.info->name));
        }
    }
}

Json TypeInfo::Write(const void* self) const {
    Json fields = Json::Members();
    for (const BoundMember& field : Fields(const_cast<void*>(self))) {
        fields.Set(field.info->name, field.info->kind->write(field.Get()));
    }
    return fields;
}

void TypeInfo::Copy(const void* from, void* to, const CloneMap& clones) const {
    // Both addresses must be of this very type: the lists come from one description, so equal
    // indices mean the same member.
    const auto originals = Fields(const_cast<void*>(from)), copies = Fields(to);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        std::any value = originals[i].Get();
        copies[i].info->kind->remap(value, clones);
        // Properties go through their setters here too, so a copied canvas runs `SetSpace`.
        copies[i].Set(value);
    }
}

}  // namespace engine
