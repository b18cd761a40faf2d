#pragma once

#include <tuple>
#include <typeindex>

#include "engine/scene/SceneObject.h"
#include "engine/scene/content/Asset.h"

namespace engine::fsm {

/// An asset or a component, as an "object" variable holds it: `{ "asset": "speech/welcome" }` or
/// `{ "component": "Plug:Snappable" }`. The asset is kept alive; the component reads as none once destroyed.
struct ObjectValue {
    /// The asset, else the component, else null.
    Object* Get() const { return asset ? static_cast<Object*>(asset.get()) : component.AsObject(); }
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(Get());
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectValue& other) const { return Get() == other.Get(); }

    Shared<Asset> asset;
    Ref<Component> component;
};

template <class T>
struct Variable {
    static void Describe(Type<Variable>& type) {
        type.Field("name", &Variable::name).Required();
        type.Field("value", &Variable::value);
        type.Field("sync", &Variable::sync);
    }

    std::string name;
    T value{};
    bool sync = false;  ///< Asks whoever shares the machine over a network to share this variable too.
};

/// A state machine's variables: one list for each kind, in the order written.
struct Variables {
    static void Describe(Type<Variables>& type);

    std::vector<Variable<bool>> bools;
    std::vector<Variable<float>> floats;
    std::vector<Variable<int>> ints;
    std::vector<Variable<Vec2>> vector2s;
    std::vector<Variable<Vec3>> vector3s;
    std::vector<Variable<Color>> colors;
    std::vector<Variable<Rect>> rects;
    std::vector<Variable<Quat>> rotations;
    std::vector<Variable<std::string>> strings;
    std::vector<Variable<Ref<SceneObject>>> objects;  ///< Scene objects.
    std::vector<Variable<ObjectValue>> references;    ///< Assets and components.

    auto Lists() {
        return std::tie(bools, floats, ints, vector2s, vector3s, colors, rects, rotations, strings, objects,
                        references);
    }
    template <class T>
    std::vector<Variable<T>>& Of() {
        return std::get<std::vector<Variable<T>>&>(Lists());
    }
    /// Throws if there is none of that name and kind.
    template <class T>
    T& Value(std::string_view name) {
        const auto found = std::ranges::find(Of<T>(), name, &Variable<T>::name);
        if (found == Of<T>().end()) throw Error("There is no variable \"{}\" of type {}", name, TypeName<T>());
        return found->value;
    }
    /// Of any kind.
    bool Has(std::string_view name);
    template <class T>
    bool Has(std::string_view name) {
        return std::ranges::find(Of<T>(), name, &Variable<T>::name) != Of<T>().end();
    }
};

/// An input or output of an action: a constant, `{ "variable": "name" }` (bound), `{ "none": true }` (explicitly
/// unset), or not written at all, which keeps the default that the action's `Reset` gave.
template <class T>
struct Parameter {
    Parameter() = default;
    Parameter(T value) : constant(std::move(value)) {}  // NOLINT: a default reads best as `Parameter<int> amount{1}`.

    static Parameter None() {
        Parameter none;
        none.none = true;
        return none;
    }
    static Parameter Bound(std::string name) {
        Parameter bound;
        bound.variable = std::move(name);
        return bound;
    }

    bool IsSet() const { return constant || IsVariable(); }
    bool IsVariable() const { return !variable.empty(); }
    /// Marked as none by the file or the action's reset. A parameter that is not set at all counts as none too.
    bool IsNone() const { return none || !IsSet(); }
    explicit operator bool() const { return IsSet(); }

    std::optional<T> constant;
    std::string variable;
    bool none = false;
};

/// The name of an event that an action sends; empty sends nothing. The content check requires that the state of the
/// action, or the machine's global transitions, lead somewhere on it.
struct EventName {
    bool IsNone() const { return name.empty(); }
    bool operator==(const EventName&) const = default;

    std::string name;
};

/// The object that carries the machine (`{ "owner": true }`, the default) or another one (a path or a variable).
struct OwnerOrObject {
    bool owner = true;
    Parameter<Ref<SceneObject>> object;
};

namespace detail {

/// Whether a field of parameter type `kind` may name the variable; the description of the mismatch if not.
using VariableCheck = std::optional<std::string> (*)(const std::any& parameter, Variables& variables);
void AddVariableCheck(std::type_index kind, VariableCheck check);
const VariableCheck* FindVariableCheck(std::type_index kind);

template <class T>
std::optional<std::string> CheckVariable(const std::any& any, Variables& variables) {
    const auto& parameter = std::any_cast<const Parameter<T>&>(any);
    if (!parameter.IsVariable() || variables.Has<T>(parameter.variable)) return std::nullopt;
    if (variables.Has(parameter.variable))
        return fmt::format("the variable \"{}\" is not of type {}", parameter.variable, TypeName<T>());
    return fmt::format("there is no variable \"{}\"", parameter.variable);
}

}  // namespace detail
}  // namespace engine::fsm

template <class T>
struct engine::Codec<engine::fsm::Parameter<T>> {
    static void Read(fsm::Parameter<T>& value, const Json& json, Reader& reader) {
        [[maybe_unused]] static const bool checked =
            (fsm::detail::AddVariableCheck(typeid(fsm::Parameter<T>), &fsm::detail::CheckVariable<T>), true);
        value = {};
        if (json.IsObject() && json.Find("variable")) {
            value.variable = json["variable"].AsString();
            if (value.variable.empty()) json.Fail("a variable needs a name");
        } else if (json.IsObject() && json.Find("none")) {
            value.none = json["none"].AsBool();
        } else {
            Codec<T>::Read(value.constant.emplace(), json, reader);
        }
    }
    static Json Write(const fsm::Parameter<T>& value) {
        if (value.IsVariable()) return Json::Members{{"variable", value.variable}};
        if (value.none) return Json::Members{{"none", true}};
        return ToJson(value.constant);
    }
    static void Remap(fsm::Parameter<T>& value, const CloneMap& clones) { RemapValue(value.constant, clones); }
};

template <>
struct engine::Codec<engine::fsm::ObjectValue> {
    static void Read(fsm::ObjectValue& value, const Json& json, Reader& reader);
    static Json Write(const fsm::ObjectValue& value);
    static void Remap(fsm::ObjectValue& value, const CloneMap& clones) { RemapValue(value.component, clones); }
};

template <>
struct engine::Codec<engine::fsm::EventName> {
    static void Read(fsm::EventName& value, const Json& json, Reader&) {
        value.name = json.IsObject() && json.Find("none") ? std::string() : json.AsString();
    }
    static Json Write(const fsm::EventName& value) {
        return value.IsNone() ? Json(Json::Members{{"none", true}}) : Json(value.name);
    }
};

template <>
struct engine::Codec<engine::fsm::OwnerOrObject> {
    static void Read(fsm::OwnerOrObject& value, const Json& json, Reader& reader) {
        value = {};
        if (json.IsObject() && json.Find("owner")) {
            value.owner = json["owner"].AsBool();
            if (!value.owner) value.object = fsm::Parameter<Ref<SceneObject>>::None();
        } else {
            value.owner = false;
            Codec<fsm::Parameter<Ref<SceneObject>>>::Read(value.object, json, reader);
        }
    }
    static Json Write(const fsm::OwnerOrObject& value) {
        return value.owner ? Json(Json::Members{{"owner", true}}) : ToJson(value.object);
    }
    static void Remap(fsm::OwnerOrObject& value, const CloneMap& clones) { RemapValue(value.object, clones); }
};
