#include "services/api/Names.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Text.h"

namespace services {
namespace {

std::string Tidied(std::string_view typed) {
    std::string text;
    for (char c : typed) {
        const bool blank = static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
        if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : c;
    }
    if (text.ends_with(' ')) text.pop_back();
    return text;
}

bool IsDotted(std::string_view text, std::string_view punctuation) {
    const auto allowed = [&](unsigned char c) {
        return std::isalnum(c) || c >= 0x80 || punctuation.find(static_cast<char>(c)) != std::string_view::npos;
    };
    return !text.empty() && !text.starts_with('.') && !text.ends_with('.') &&
           text.find("..") == std::string_view::npos && std::ranges::all_of(text, allowed);
}

}  // namespace

std::optional<std::string> NormaliseEmail(std::string_view typed) {
    std::string email = engine::ToLower(Tidied(typed));
    const size_t at = email.find('@');
    if (at == std::string::npos || !IsDotted(email.substr(0, at), ".!#$%&'*+/=?^_`{|}~-") ||
        !IsDotted(email.substr(at + 1), ".-"))
        return std::nullopt;
    return email;
}

std::string NormaliseDisplayName(std::string_view typed) {
    std::string name(typed);
    std::erase_if(name, [](char c) { return c == '<' || c == '>'; });
    return Tidied(engine::Utf8::Truncate(Tidied(name), 32));
}

std::string NormaliseUserId(std::string_view typed) {
    constexpr std::pair<std::string_view, std::string_view> spellings[] = {
        {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}, {" ", "_"}};
    const std::string tidy = engine::ToLower(Tidied(typed));
    std::string id = tidy;
    for (const auto& [letter, spelling] : spellings) id = engine::ReplaceAll(id, letter, spelling);
    std::erase_if(id, [](unsigned char c) { return !std::isalnum(c) && c != '.' && c != '-' && c != '_'; });
    return id.empty() && !tidy.empty() ? "user" : id.substr(0, 24);
}

}  // namespace services
