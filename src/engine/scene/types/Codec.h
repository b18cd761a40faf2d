#pragma once

#include <array>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/math/Curve.h"
#include "engine/core/math/Geometry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/types/Reader.h"

namespace engine {

template <class T>
const TypeInfo& TypeOf();

/// How a type is read from and written to JSON. Specialise it for a new kind of field, with
///
///     static void Read(T& value, const Json& json, Reader& reader);
///     static Json Write(const T& value);
///     static void Remap(T& value, const CloneMap& clones);  // only if it holds references
///
/// This primary form serves every record that has a `Describe`.
template <class T>
struct Codec {
    static void Read(T& value, const Json& json, Reader& reader) { TypeOf<T>().Read(&value, json, reader); }
    static Json Write(const T& value) { return TypeOf<T>().Write(&value); }
    static void Remap(T& value, const CloneMap& clones) { TypeOf<T>().Copy(&value, &value, clones); }

    static_assert(requires { &T::Describe; }, "A field's type needs a static Describe or a Codec");
};

template <class T>
void RemapValue(T& value, const CloneMap& clones) {
    if constexpr (requires { Codec<T>::Remap(value, clones); }) Codec<T>::Remap(value, clones);
}

#define ENGINE_PLAIN_CODEC(T)                                  \
    template <>                                                \
    struct Codec<T> {                                          \
        static void Read(T& value, const Json& json, Reader&); \
        static Json Write(const T& value);                     \
    }

ENGINE_PLAIN_CODEC(bool);
ENGINE_PLAIN_CODEC(float);  // Also "Infinity" and "-Infinity".
ENGINE_PLAIN_CODEC(double);
ENGINE_PLAIN_CODEC(std::string);
ENGINE_PLAIN_CODEC(Json);
ENGINE_PLAIN_CODEC(Vec2);  // [x, y], or one number for all.
ENGINE_PLAIN_CODEC(Vec3);
ENGINE_PLAIN_CODEC(Vec4);
ENGINE_PLAIN_CODEC(Quat);      // Three Euler angles, or [x, y, z, w].
ENGINE_PLAIN_CODEC(Color);     // An HTML colour, or three or four numbers.
ENGINE_PLAIN_CODEC(Rect);      // [x, y, width, height]
ENGINE_PLAIN_CODEC(Curve);     // A number, or keys [time, value] (joined straight) or [time, value, slopeIn, slopeOut].
ENGINE_PLAIN_CODEC(Gradient);  // A colour, or keys [time, colour].
ENGINE_PLAIN_CODEC(Layer);     // Its name.
ENGINE_PLAIN_CODEC(LayerMask);  // A list of names; "*" is every layer and "-Name" takes one away.

#undef ENGINE_PLAIN_CODEC

template <std::integral T>
struct Codec<T> {
    static void Read(T& value, const Json& json, Reader&) {
        if (!std::in_range<T>(json.AsInteger())) json.Fail("the number is out of range");
        value = static_cast<T>(json.AsInteger());
    }
    static Json Write(T value) { return value; }
};

/// Read by name or number, written as a number.
template <class T>
    requires std::is_enum_v<T>
struct Codec<T> {
    static void Read(T& value, const Json& json, Reader&) {
        const auto parsed = json.IsString() ? ParseEnum<T>(json.AsString()) : static_cast<T>(json.AsInteger());
        if (!parsed) json.Fail(fmt::format("\"{}\" is no {}", json.AsString(), TypeName<T>()));
        value = *parsed;
    }
    static Json Write(T value) { return static_cast<std::int64_t>(value); }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Read(std::optional<T>& value, const Json& json, Reader& reader) {
        Codec<T>::Read(value.emplace(), json, reader);
    }
    static Json Write(const std::optional<T>& value) { return value ? Codec<T>::Write(*value) : Json(); }
    static void Remap(std::optional<T>& value, const CloneMap& clones) {
        if (value) RemapValue(*value, clones);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& values, const Json& json, Reader& reader) {
        values.clear();
        for (const Json& element : json.AsArray()) {
            T value{};
            if (!element.IsNull()) Codec<T>::Read(value, element, reader);
            values.push_back(std::move(value));
        }
    }
    static Json Write(const std::vector<T>& values) {
        Json list = Json::Array();
        for (const T& value : values) list.Push(Codec<T>::Write(value));
        return list;
    }
    static void Remap(std::vector<T>& values, const CloneMap& clones) {
        for (auto&& value : values) RemapValue<T>(value, clones);
    }
};

template <>
inline void Codec<std::vector<bool>>::Remap(std::vector<bool>&, const CloneMap&) {}

template <class T, class Less>
struct Codec<std::map<std::string, T, Less>> {
    using Map = std::map<std::string, T, Less>;

    static void Read(Map& values, const Json& json, Reader& reader) {
        for (const auto& [key, member] : json.AsObject()) Codec<T>::Read(values[key], member, reader);
    }
    static Json Write(const Map& values) {
        Json::Members members;
        for (const auto& [key, value] : values) members.emplace_back(key, Codec<T>::Write(value));
        return members;
    }
    static void Remap(Map& values, const CloneMap& clones) {
        for (auto& [key, value] : values) RemapValue(value, clones);
    }
};

/// A path to an object of the same scene or template; see docs/content.md.
template <class T>
struct Codec<Ref<T>> {
    static void Read(Ref<T>& value, const Json& json, Reader& reader) {
        value = dynamic_cast<T*>(reader.FindReferenced(json, CastTo<T>, TypeName<T>()));
    }
    static Json Write(const Ref<T>& value) { return value ? Json(value.AsObject()->Label()) : Json(); }
    static void Remap(Ref<T>& value, const CloneMap& clones) {
        if (const auto clone = clones.find(value.AsObject()); clone != clones.end())
            value = dynamic_cast<T*>(clone->second);
    }
};

/// The path of an asset, or its fields written in place.
template <class T>
struct Codec<Shared<T>> {
    static void Read(Shared<T>& value, const Json& json, Reader& reader) {
        value = std::dynamic_pointer_cast<T>(reader.ReadAsset(json, CastTo<T>, TypeOf<T>()));
    }
    static Json Write(const Shared<T>& value) { return value ? Json(value->Label()) : Json(); }
};

template <class T>
const ValueKind& KindOf() {
    static const ValueKind kind{
        typeid(T),
        [] { return std::make_any<T>(); },
        [](std::any& value, const Json& json, Reader& reader) {
            Codec<T>::Read(std::any_cast<T&>(value), json, reader);
        },
        [](const std::any& value) { return Codec<T>::Write(std::any_cast<const T&>(value)); },
        [](std::any& value, const CloneMap& clones) { RemapValue(std::any_cast<T&>(value), clones); },
        [](const std::any& any) {
            [[maybe_unused]] const T& value = std::any_cast<const T&>(any);
            if constexpr (requires { value.empty(); })
                return value.empty();
            else if constexpr (std::is_constructible_v<bool, T>)
                return !static_cast<bool>(value);
            else
                return false;
        }};
    return kind;
}

/// For records from outside, such as a server's reply: unknown members are ignored, and null ones keep the default.
template <class T>
T FromJson(const Json& json) {
    Reader reader;
    reader.ignoreUnknownFields = true;
    T value{};
    Codec<T>::Read(value, json, reader);
    return value;
}

template <class T>
Json ToJson(const T& value) {
    return Codec<T>::Write(value);
}

}  // namespace engine
