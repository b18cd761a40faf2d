#include "engine/http/Form.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/http/Message.h"
#include "engine/http/Url.h"

namespace engine {
namespace {

constexpr size_t maxFields = 1000;
constexpr size_t nowhere = std::string_view::npos;
constexpr std::string_view urlEncodedType = "application/x-www-form-urlencoded";
constexpr std::string_view multipartType = "multipart/form-data";

/// Removes and returns the text before the separator; everything when there is none.
std::string_view TakeUntil(std::string_view& text, std::string_view separator) {
    const size_t end = text.find(separator);
    const std::string_view head = text.substr(0, end);
    text.remove_prefix(end == nowhere ? text.size() : end + separator.size());
    return head;
}

std::optional<std::string> UnescapeField(std::string_view text) {
    std::string blanks(text);
    std::ranges::replace(blanks, '+', ' ');
    return UrlUnescape(blanks);
}

/// The value of `name` in a header such as `form-data; name="a"; filename="b"`.
std::optional<std::string> HeaderParameter(std::string_view header, std::string_view name) {
    TakeUntil(header, ";");
    while (!header.empty()) {
        header.remove_prefix(std::min(header.find_first_not_of("; \t"), header.size()));
        const std::string_view key = TakeUntil(header, "=");
        const bool quoted = header.starts_with('"');
        header.remove_prefix(quoted ? 1 : 0);
        const std::string_view value = TakeUntil(header, quoted ? "\"" : ";");
        if (key == name) return std::string(value);
    }
    return std::nullopt;
}

bool AddPart(Form& form, std::string_view part) {
    if (part.find("\r\n\r\n") > 8192) return false;
    std::string_view head = TakeUntil(part, "\r\n\r\n");
    HttpHeaders headers;
    while (!head.empty()) {
        std::string_view line = TakeUntil(head, "\r\n");
        const std::string_view name = TakeUntil(line, ":");
        headers.Set(name, line);
    }
    const std::string disposition = headers.Get("Content-Disposition").value_or("");
    const auto name = HeaderParameter(disposition, "name");
    if (!name) return false;
    if (const auto fileName = HeaderParameter(disposition, "filename"))
        form.AddFile(*name, std::string(part), *fileName);
    else
        form.Add(*name, std::string(part));
    return true;
}

std::optional<Form> ParseMultipart(std::string_view boundary, std::string_view body) {
    const std::string delimiter = fmt::format("\r\n--{}", boundary);
    if (boundary.empty() || boundary.size() > 70 || !body.starts_with(delimiter.substr(2))) return std::nullopt;
    body.remove_prefix(delimiter.size() - 2);

    Form form;
    while (!body.starts_with("--")) {
        if (!body.starts_with("\r\n") || form.Fields().size() == maxFields) return std::nullopt;
        body.remove_prefix(2);
        if (!AddPart(form, TakeUntil(body, delimiter))) return std::nullopt;
    }
    return form;
}

std::string Quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text) result += c == '"' || c == '\r' || c == '\n' ? UrlEscape({&c, 1}) : std::string(1, c);
    return result + '"';
}

Form::Encoded EncodeMultipart(const std::vector<Form::Field>& fields) {
    std::string boundary = "form-boundary-7c1e5b9a";
    const auto holdsBoundary = [&](const Form::Field& field) { return field.value.find(boundary) != nowhere; };
    for (int attempt = 0; std::ranges::any_of(fields, holdsBoundary); ++attempt)
        boundary = fmt::format("form-boundary-{}-7c1e5b9a", attempt);

    std::string body;
    for (const Form::Field& field : fields) {
        body += fmt::format("--{}\r\nContent-Disposition: form-data; name={}", boundary, Quoted(field.name));
        if (field.fileName)
            body += fmt::format("; filename={}\r\nContent-Type: application/octet-stream", Quoted(*field.fileName));
        body.append("\r\n\r\n").append(field.value).append("\r\n");
    }
    body += fmt::format("--{}--\r\n", boundary);
    return {fmt::format("{}; boundary={}", multipartType, boundary), std::move(body)};
}

}  // namespace

std::optional<Form> Form::Parse(std::string_view contentType, std::string_view body) {
    if (body.empty()) return Form();
    if (contentType.starts_with(urlEncodedType)) return ParseQuery(body);
    if (contentType.starts_with(multipartType))
        return ParseMultipart(HeaderParameter(contentType, "boundary").value_or(""), body);
    return std::nullopt;
}

std::optional<Form> Form::ParseQuery(std::string_view query) {
    Form form;
    while (!query.empty()) {
        std::string_view pair = TakeUntil(query, "&");
        if (pair.empty()) continue;
        auto name = UnescapeField(TakeUntil(pair, "="));
        auto value = UnescapeField(pair);
        if (!name || !value || form.fields.size() == maxFields) return std::nullopt;
        form.Add(std::move(*name), std::move(*value));
    }
    return form;
}

Form& Form::Add(std::string name, std::string value) {
    fields.push_back({std::move(name), std::move(value), std::nullopt});
    return *this;
}

Form& Form::AddIfSet(std::string name, const std::optional<std::string>& value) {
    return value ? Add(std::move(name), *value) : *this;
}

Form& Form::AddFile(std::string name, std::string bytes, std::string fileName) {
    fields.push_back({std::move(name), std::move(bytes), std::move(fileName)});
    return *this;
}

const Form::Field* Form::Find(std::string_view name) const {
    const auto found = std::ranges::find(fields, name, &Field::name);
    return found == fields.end() ? nullptr : &*found;
}

std::vector<std::string> Form::Values(std::string_view name) const {
    std::vector<std::string> values;
    for (const Field& field : fields)
        if (field.name == name) values.push_back(field.value);
    return values;
}

Form::Encoded Form::Encode() const {
    if (fields.empty()) return {};
    if (std::ranges::any_of(fields, [](const Field& field) { return field.fileName.has_value(); }))
        return EncodeMultipart(fields);

    std::string body;
    for (const Field& field : fields)
        body.append(body.empty() ? "" : "&").append(UrlEscape(field.name)).append("=").append(UrlEscape(field.value));
    return {std::string(urlEncodedType), std::move(body)};
}

}  // namespace engine
