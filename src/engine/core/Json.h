#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Error.h"

namespace engine {

/// `Strict` is RFC 8259, for replies, records and files that programs write. `WithComments` also takes // and /* */
/// comments and a ',' before a closing bracket, as the .jsonc files of content have them.
enum class JsonSyntax { Strict, WithComments };

/// `WithComments` for a name that ends in ".jsonc", else `Strict`.
JsonSyntax JsonSyntaxOf(std::string_view fileName);

/// A JSON value. Members keep their order, and a parsed value knows its file and line, so that every failure
/// (an `Error`) can name the place.
///
///     Json user = Json::Members{{"name", "Ann"}, {"rooms", Json::Array{1, 2}}};
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    Json();
    Json(std::nullptr_t);
    Json(bool value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : Json() {
        SetInteger(static_cast<std::int64_t>(value));
    }
    Json(float value);  ///< Written with the fewest digits that read back as the same float.
    Json(double value);
    Json(const char* value);
    Json(std::string value);
    Json(std::string_view value);
    Json(Array value);
    Json(Members value);
    template <class T>
    Json(const std::optional<T>& value) : Json(value ? Json(*value) : Json()) {}
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json) noexcept;
    ~Json();

    /// `source` names the text in error messages.
    static Json Parse(std::string_view text, std::string source = "JSON", JsonSyntax syntax = JsonSyntax::Strict);

    /// Compact, or indented by two spaces. Numbers that are not finite become null.
    std::string Dump(bool indented = false) const;

    bool IsNull() const { return value.index() == 0; }
    bool IsBool() const { return std::holds_alternative<bool>(value); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value); }
    bool IsString() const { return std::holds_alternative<std::string>(value); }
    bool IsArray() const { return std::holds_alternative<Array>(value); }
    bool IsObject() const { return std::holds_alternative<Members>(value); }

    // These fail on a value of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    float AsFloat() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Members& AsObject() const;
    Members& AsObject();

    /// Null if this is no object or lacks the member.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    /// A null value if this is no object or lacks the member.
    const Json& operator[](std::string_view key) const;
    /// Fails if the member is missing.
    const Json& At(std::string_view key) const;

    /// Replaces or appends a member. A null value becomes an object first.
    Json& Set(std::string_view key, Json member);
    void Erase(std::string_view key);
    /// Appends an element. A null value becomes an array first.
    Json& Push(Json element);

    bool operator==(const Json& other) const;

    /// The name given to `Parse`; "" for a value made in code.
    const std::string& Source() const;
    /// Throws an `Error` that starts with the file and line.
    [[noreturn]] void Fail(std::string_view message) const;

private:
    friend class JsonParser;

    void SetInteger(std::int64_t integer);
    template <class T>
    const T& As(std::string_view kind) const;

    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Members> value;
    std::shared_ptr<const std::string> source;
    int line = 0;
};

}  // namespace engine
