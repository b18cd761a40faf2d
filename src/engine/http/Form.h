#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fields of an HTML form, in the order added. A name may occur several times.
class Form {
public:
    struct Field {
        bool operator==(const Field&) const = default;

        std::string name;
        std::string value;                    ///< Raw bytes for a file.
        std::optional<std::string> fileName;  ///< Set for a file.
    };

    struct Encoded {
        std::string contentType;
        std::string body;
    };

    /// Both are empty when the text is malformed or has more than 1,000 fields.
    static std::optional<Form> Parse(std::string_view contentType, std::string_view body);
    static std::optional<Form> ParseQuery(std::string_view query);

    Form& Add(std::string name, std::string value);
    Form& AddIfSet(std::string name, const std::optional<std::string>& value);
    Form& AddFile(std::string name, std::string bytes, std::string fileName);

    /// The first field of that name, or null. Valid until the form changes.
    const Field* Find(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
    const std::vector<Field>& Fields() const { return fields; }

    /// URL-encoded, or multipart when there is a file. An empty form has neither type nor body.
    Encoded Encode() const;

private:
    std::vector<Field> fields;
};

}  // namespace engine
