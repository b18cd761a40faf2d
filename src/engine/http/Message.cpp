#include "engine/http/Message.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    Remove(name);
    fields.emplace_back(name, value);
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields, [&](const auto& field) { return SameName(field.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

}  // namespace engine
