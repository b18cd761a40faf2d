#pragma once

#include <any>
#include <array>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace engine {

class Reader;

/// From the objects and components of an original to those of its clone.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// Gives the address of an object as some type, or null if it is not one.
using Caster = void* (*)(Object&);

/// Searches ask most components whether they are a `T` and are mostly told no, and a failing `dynamic_cast` compares
/// type names. So the last few types that are no `T` are remembered; a type's answer never changes.
template <class T>
void* CastTo(Object& object) {
    static constexpr int remembered = 8;
    static thread_local std::array<const std::type_info*, remembered> notT{};
    static thread_local int next = 0;
    const std::type_info* type = &typeid(object);
    for (const std::type_info* known : notT) {
        if (known == type) return nullptr;
    }
    T* cast = dynamic_cast<T*>(&object);
    if (!cast) notT[std::exchange(next, (next + 1) % remembered)] = type;
    return cast;
}

/// What can be done with a value of some type without knowing the type; see `Codec`.
struct ValueKind {
    std::type_index type;
    std::any (*make)();
    void (*read)(std::any& value, const Json& json, Reader& reader);
    Json (*write)(const std::any& value);
    void (*remap)(std::any& value, const CloneMap& clones);
    bool (*isEmpty)(const std::any& value);
};

/// A described field, property or operation.
class MemberInfo {
public:
    virtual ~MemberInfo() = default;

    /// Loading fails if the field is left empty.
    MemberInfo& Required() {
        required = true;
        return *this;
    }
    /// The content check fails if two objects of one scene have the same value, other than the default.
    MemberInfo& Unique() {
        unique = true;
        return *this;
    }
    /// What the inspector says about the field while the pointer rests on it.
    MemberInfo& Tooltip(std::string text) {
        tooltip = std::move(text);
        return *this;
    }
    /// The unit of a number, as a symbol: "m", "s", "°", "m/s", "°/s", "kg", "Hz", "px". The inspector shows it after
    /// the value.
    MemberInfo& Unit(std::string symbol) {
        unit = std::move(symbol);
        return *this;
    }
    /// The title of a group of fields, which the inspector shows above this one.
    MemberInfo& Header(std::string text) {
        header = std::move(text);
        return *this;
    }

    /// Empty for an operation.
    virtual std::any Get(void* /*owner*/) const { return {}; }
    /// Sets the field, or calls the operation.
    virtual void Set(void* owner, const std::any& value) const = 0;
    /// Calls an operation that takes no argument and gives what it returned as text: empty for nothing. Throws
    /// what the operation throws, and `Error` for a field or an operation that needs an argument.
    virtual std::string Run(void* owner) const;

    std::string name;
    const ValueKind* kind = nullptr;  ///< Null for an operation without a parameter.
    bool isOperation = false, required = false, unique = false;
    std::string tooltip, header, unit;  ///< Empty for none.
};

/// A member together with the address that it applies to.
struct BoundMember {
    explicit operator bool() const { return info != nullptr; }
    std::any Get() const { return info->Get(owner); }
    void Set(const std::any& value) const { info->Set(owner, value); }
    std::string Run() const { return info->Run(owner); }

    const MemberInfo* info = nullptr;
    void* owner = nullptr;
};

/// What a type says about itself in `Describe`. Wherever `self` appears it is the address of a value of this very type.
struct TypeInfo {
    struct Requirement {
        const TypeInfo& (*type)();
        Caster matches;
    };

    /// Without namespaces.
    std::string_view ShortName() const { return std::string_view(name).substr(name.rfind('.') + 1); }
    /// Visits the bases first, and gives each its own address.
    void ForEachLevel(void* self, const std::function<void(const TypeInfo& level, void* self)>& visit) const;
    std::vector<BoundMember> Fields(void* self) const;
    /// The operations that take no argument, the bases' first.
    std::vector<BoundMember> Commands(void* self) const;
    BoundMember FindField(void* self, std::string_view field) const;
    /// An operation, else a field to set.
    BoundMember FindCallable(void* self, std::string_view member) const;

    /// This type, or one derived from it.
    bool Is(const TypeInfo& other) const;
    template <class T>
    bool Is() const;
    /// A field or property of this type or its bases, found by name.
    const MemberInfo* MemberNamed(std::string_view member) const;
    /// Whether it has a bool property "enabled" that can be set, as every component has.
    bool HasEnabledSwitch() const;

    void Read(void* self, const Json& fields, Reader& reader) const;
    Json Write(const void* self) const;
    void Copy(const void* from, void* to, const CloneMap& clones) const;

    std::string name;  ///< With dots between namespaces: "Tavorin.Grabbable". The engine's own types have none.
    const std::type_info* id = nullptr;
    Shared<Object> (*create)() = nullptr;  ///< Null for records and abstract types.
    const TypeInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;
    int order = 0;
    std::vector<std::unique_ptr<MemberInfo>> members;
    std::vector<Requirement> requirements;  ///< Those of the bases included.
    std::vector<std::any> extensions;       ///< What higher floors add to a description, such as replication.
};

namespace detail {
std::string DottedName(std::string_view qualified);
}

}  // namespace engine
