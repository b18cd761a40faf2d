#pragma once

#include <cmath>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Names.h"
#include "engine/core/Text.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quat.h"
#include "engine/core/time/DateTime.h"

namespace engine {

/// Enumerations as bare numbers. Unlike a cast, it never yields a value that the enumeration does not define.
struct EnumAsIntConverter {
    template <class E>
    static engine::Json WriteJson(E value) {
        return static_cast<int>(value);
    }

    template <class E>
    static std::optional<E> ReadJson(const engine::Json& json) {
        if (json.IsNull()) return std::nullopt;
        const auto number = json.IsString() ? engine::ParseDouble(json.AsString()) : json.AsDouble();
        if (!number) json.Fail("expected a number");
        if (!(std::abs(*number) <= engine::enumBound<E>)) return std::nullopt;
        const auto value = static_cast<E>(std::lrint(*number));
        return engine::EnumName(value).empty() ? std::nullopt : std::optional(value);
    }
};

/// Reads and writes the records that are exchanged with servers. A record lists its members once:
///
///     void Members(auto member) { member("name", name), member("size", size); }
///
/// Unknown keys are ignored and absent ones leave the default. Null is accepted for texts, lists and records; for a
/// number, flag or date it is an `Error`, as is any value of the wrong kind.
class JsonRecord {
public:
    /// Marks a member that keeps its value when the JSON has null for it.
    template <class T>
    struct NullTolerant {
        T& value;
    };

    /// Marks a flag that is written as {"_value": 0 or 1}.
    struct Boxed {
        bool& value;
    };

    template <class T>
    static T Read(const engine::Json& json) {
        T record{};
        Get(json, record);
        return record;
    }

    /// An absent text or record is written as an empty one.
    template <class T>
    static engine::Json Write(T record) {
        return Put(record);
    }

private:
    using Json = engine::Json;

    static void Visit(engine::Vec3& v, auto member) { member("x", v.x), member("y", v.y), member("z", v.z); }
    static void Visit(engine::Quat& q, auto member) {
        member("x", q.x), member("y", q.y), member("z", q.z), member("w", q.w);
    }
    static void Visit(engine::Color& c, auto member) {
        member("r", c.r), member("g", c.g), member("b", c.b), member("a", c.a);
    }
    static void Visit(auto& record, auto member) { record.Members(member); }

    static void Get(const Json& json, bool& value) { value = json.AsBool(); }
    static void Get(const Json& json, float& value) { value = json.AsFloat(); }
    static void Get(const Json& json, Boxed& flag) {
        flag.value = Read<std::optional<int>>(json["_value"]).value_or(0);
    }
    static void Get(const Json& json, std::string& text) {
        if (!json.IsNull()) text = json.IsNumber() ? json.Dump() : json.AsString();
    }
    static void Get(const Json& json, engine::WallTime& time) {
        const auto parsed = engine::ParseIsoTime(json.AsString());
        if (!parsed) json.Fail("expected a date");
        time = *parsed;
    }
    template <class T>
    static void Get(const Json& json, NullTolerant<T>& member) {
        if (!json.IsNull()) Get(json, member.value);
    }
    template <class T>
    static void Get(const Json& json, std::optional<T>& value) {
        if (!json.IsNull()) value = Read<T>(json);
    }
    template <class T>
    static void Get(const Json& json, std::vector<T>& list) {
        if (json.IsNull()) return;
        for (const Json& element : json.AsArray()) list.push_back(Read<T>(element));
    }
    template <class T>
    static void Get(const Json& json, T& value) {
        if constexpr (std::is_enum_v<T>) {
            value = EnumAsIntConverter::ReadJson<T>(json).value_or(T{});
        } else if constexpr (std::is_integral_v<T>) {
            if (!std::in_range<T>(json.AsInteger())) json.Fail("the number is out of range");
            value = static_cast<T>(json.AsInteger());
        } else {
            if (!json.IsObject()) json.Fail("expected an object");
            Visit(value, [&](std::string_view key, auto&& member) {
                if (const Json* found = json.Find(key)) Get(*found, member);
            });
        }
    }

    /// JSON has no infinity, and one stray number must not make a whole record unreadable.
    static Json Put(float& value) { return std::isfinite(value) ? value : 0.f; }
    static Json Put(Boxed& flag) { return Json::Members{{"_value", flag.value ? 1 : 0}}; }
    static Json Put(engine::WallTime& time) { return engine::FormatIsoTime(time); }
    static Json Put(std::string& text) { return engine::Utf8::Repair(text); }
    template <class T>
    static Json Put(NullTolerant<T>& member) {
        return Put(member.value);
    }
    template <class T>
    static Json Put(std::optional<T>& value) {
        return Write(value.value_or(T{}));
    }
    template <class T>
    static Json Put(std::vector<T>& list) {
        Json::Array elements;
        for (T& element : list) elements.push_back(Put(element));
        return elements;
    }
    template <class T>
    static Json Put(T& value) {
        if constexpr (std::is_enum_v<T>) {
            return EnumAsIntConverter::WriteJson(value);
        } else if constexpr (std::is_integral_v<T>) {
            return value;
        } else {
            Json::Members members;
            Visit(value, [&](std::string_view key, auto&& member) { members.emplace_back(key, Put(member)); });
            return members;
        }
    }
};

}  // namespace engine
