/*
 * Builds, reads, edits and prints JSON values held in one variant. The typed accessors share a
 * template that checks the held kind and hands a mismatch to Fail, which puts the file and line in
 * front if the value has a source. Find and Erase treat a value of another kind as having no
 * members, while At, Set and Push fail on it, except that Set and Push first turn null into a
 * container. Dump walks the tree recursively and appends to one string.
 */
#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Text.h"

namespace engine {
namespace {

void WriteString(std::string& out, std::string_view text) {
    constexpr std::string_view special = "\"\\\n\r\t\b\f", escapes = "\"\\nrtbf";
    out += '"';
    for (const char c : Utf8::Repair(text)) {
        if (const auto index = special.find(c); index != special.npos) {
            out += {'\\', escapes[index]};
        } else if (static_cast<unsigned char>(c) < ' ') {
            out += fmt::format("\\u{:04x}", int(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

void WriteNumber(std::string& out, double number) {
    const std::string text = std::isfinite(number) ? fmt::format("{}", number) : "null";
    out += text;
    // Keeps a whole double from looking like an integer: 3.0 formats as 3 and is written as 3.0.
    // The e in 1e+20 and the n in null prevent the suffix.
    if (text.find_first_of(".en") == text.npos) out += ".0";
}

/// `depth` is negative for the compact form.
void Write(std::string& out, const Json& json, int depth) {
    // The compact form stays negative on every level, which makes breakLine do nothing.
    const int inner = depth < 0 ? depth : depth + 1;
    const auto breakLine = [&](int level) {
        if (level >= 0) out.append("\n").append(2 * level, ' ');
    };
    const auto writeList = [&](char open, const auto& items, auto writeItem, char close) {
        out += open;
        for (const auto& item : items) {
            // The first item is known by its address; all others get a comma in front.
            if (&item != items.data()) out += ',';
            breakLine(inner);
            writeItem(item);
        }
        if (!items.empty()) breakLine(depth);
        out += close;
    };
    const auto writeElement = [&](const Json& element) { Write(out, element, inner); };
    const auto writeMember = [&](const std::pair<std::string, Json>& member) {
        WriteString(out, member.first);
        out += depth < 0 ? ":" : ": ";
        writeElement(member.second);
    };

    if (json.IsArray()) return writeList('[', json.AsArray(), writeElement, ']');
    if (json.IsObject()) return writeList('{', json.AsObject(), writeMember, '}');
    if (json.IsString()) return WriteString(out, json.AsString());
    if (json.IsNumber() && !json.IsInteger()) return WriteNumber(out, json.AsDouble());
    out += json.IsNull() ? "null" : json.IsBool() ? fmt::to_string(json.AsBool()) : fmt::to_string(json.AsInteger());
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : value(value) {}
// Goes through the short decimal text, so 0.1f is held as 0.1 and not as the widened
// 0.10000000149011612.
Json::Json(float value) : value(ParseDouble(fmt::format("{}", value)).value_or(value)) {}
Json::Json(double value) : value(value) {}
Json::Json(const char* value) : value(std::string(value)) {}
Json::Json(std::string value) : value(std::move(value)) {}
Json::Json(std::string_view value) : value(std::string(value)) {}
Json::Json(Array value) : value(std::move(value)) {}
Json::Json(Members value) : value(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// Taking the operand by value finishes the copy before the old tree goes, so a value can be
// assigned one of its own members. The file and line come along with the new value.
Json& Json::operator=(Json other) noexcept {
    value = std::move(other.value);
    source = std::move(other.source);
    line = other.line;
    return *this;
}

void Json::SetInteger(std::int64_t integer) {
    value = integer;
}

std::string Json::Dump(bool indented) const {
    std::string out;
    Write(out, *this, indented ? 0 : -1);
    return out;
}

template <class T>
const T& Json::As(std::string_view kind) const {
    // Indexed by the variant's alternatives, so the order must match that of value; integer and
    // double are both called a number.
    constexpr std::string_view kinds[] = {"null", "a flag", "a number", "a number", "a text", "a list", "an object"};
    if (const T* held = std::get_if<T>(&value)) return *held;
    Fail(fmt::format("expected {}, found {}", kind, kinds[value.index()]));
}

bool Json::AsBool() const {
    return As<bool>("true or false");
}

std::int64_t Json::AsInteger() const {
    if (IsInteger()) return std::get<std::int64_t>(value);
    const double number = As<double>("a whole number");
    // 3.0 passes and 3.5 fails. NaN fails the first test because it equals nothing, infinity the
    // second, and the bound keeps the cast within 64 bits.
    if (number != std::trunc(number) || std::abs(number) > 9e18) Fail("expected a whole number");
    return static_cast<std::int64_t>(number);
}

double Json::AsDouble() const {
    return IsInteger() ? static_cast<double>(AsInteger()) : As<double>("a number");
}

float Json::AsFloat() const {
    const auto number = static_cast<float>(AsDouble());
    // A finite double such as 1e39 must not turn into infinity unnoticed; one that was already
    // infinite passes.
    if (!std::isfinite(number) && std::isfinite(AsDouble())) Fail("the number is too large");
    return number;
}

const std::string& Json::AsString() const {
    return As<std::string>("a text");
}

const Json::Array& Json::AsArray() const {
    return As<Array>("a list");
}

Json::Array& Json::AsArray() {
    return const_cast<Array&>(std::as_const(*this).AsArray());
}

const Json::Members& Json::AsObject() const {
    return As<Members>("an object");
}

Json::Members& Json::AsObject() {
    return const_cast<Members&>(std::as_const(*this).AsObject());
}

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    const auto found = std::ranges::find(AsObject(), key, &Members::value_type::first);
    return found == AsObject().end() ? nullptr : &found->second;
}

Json* Json::Find(std::string_view key) {
    return const_cast<Json*>(std::as_const(*this).Find(key));
}

const Json& Json::operator[](std::string_view key) const {
    // One shared null lets lookups be chained through missing members. It has no source, so a
    // failure on it names no place.
    static const Json null;
    const Json* member = Find(key);
    return member ? *member : null;
}

const Json& Json::At(std::string_view key) const {
    // Called for its check alone: a value that is no object fails as the wrong kind, not as a
    // missing member.
    AsObject();
    if (const Json* member = Find(key)) return *member;
    Fail(fmt::format("\"{}\" is missing", key));
}

Json& Json::Set(std::string_view key, Json member) {
    if (IsNull()) value = Members();
    // A replaced member keeps its position, a new one goes last. The returned reference holds
    // until the member list next changes.
    if (Json* existing = Find(key)) return *existing = std::move(member);
    return AsObject().emplace_back(key, std::move(member)).second;
}

void Json::Erase(std::string_view key) {
    if (IsObject()) std::erase_if(AsObject(), [key](const auto& member) { return member.first == key; });
}

Json& Json::Push(Json element) {
    if (IsNull()) value = Array();
    return AsArray().emplace_back(std::move(element));
}

bool Json::operator==(const Json& other) const {
    // An integer and a double compare by number, so 1 equals 1.0. Otherwise the kinds must match,
    // and objects must also list their members in the same order; source and line play no part.
    if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger()) return AsDouble() == other.AsDouble();
    return value == other.value;
}

const std::string& Json::Source() const {
    static const std::string none;
    return source ? *source : none;
}

void Json::Fail(std::string_view message) const {
    if (!source) throw Error("{}", message);
    throw Error("{}:{}: {}", *source, line, message);
}

}  // namespace engine
