#pragma once

#include <tuple>

#include "engine/scene/SceneObject.h"

namespace engine::fsm {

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

/// A state machine's variables: one list for each type, in the order written.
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
    std::vector<Variable<Ref<SceneObject>>> objects;

    auto Lists() {
        return std::tie(bools, floats, ints, vector2s, vector3s, colors, rects, rotations, strings, objects);
    }
    template <class T>
    std::vector<Variable<T>>& Of() {
        return std::get<std::vector<Variable<T>>&>(Lists());
    }
    /// Throws if there is none of that name and type.
    template <class T>
    T& Value(std::string_view name) {
        const auto found = std::ranges::find(Of<T>(), name, &Variable<T>::name);
        if (found == Of<T>().end()) throw Error("There is no variable \"{}\" of type {}", name, TypeName<T>());
        return found->value;
    }
    bool Has(std::string_view name);
};

/// An input or output of an action: a constant, `{ "variable": "name" }`, or unset.
template <class T>
struct Parameter {
    bool IsSet() const { return constant || IsVariable(); }
    bool IsVariable() const { return !variable.empty(); }
    explicit operator bool() const { return IsSet(); }

    std::optional<T> constant;
    std::string variable;
};

}  // namespace engine::fsm

template <class T>
struct engine::Codec<engine::fsm::Parameter<T>> {
    static void Read(fsm::Parameter<T>& value, const Json& json, Reader& reader) {
        value = {};
        if (const Json* name = json.Find("variable")) {
            value.variable = name->AsString();
        } else {
            Codec<T>::Read(value.constant.emplace(), json, reader);
        }
    }
    static Json Write(const fsm::Parameter<T>& value) {
        return value.IsVariable() ? Json::Members{{"variable", value.variable}} : ToJson(value.constant);
    }
    static void Remap(fsm::Parameter<T>& value, const CloneMap& clones) { RemapValue(value.constant, clones); }
};
