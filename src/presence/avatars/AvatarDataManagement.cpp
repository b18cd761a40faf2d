/*
 * Finds avatar ids in free text, builds model and portrait addresses from them, and keeps the list
 * of built-in avatars once it has loaded.
 */
#include "presence/avatars/AvatarDataManagement.h"

#include "backend/CustomizationSetting.h"
#include "engine/http/Url.h"
#include "engine/scene/content/Library.h"
#include "presence/avatars/AvatarList.h"

namespace Orvane {
namespace {

constexpr size_t longLength = 24, shortLength = 6;

bool IsLongCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsShortCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// Where the first run of 24 long-id characters starts, if there is one.
std::optional<size_t> FindLongCode(std::string_view text) {
    // Counts matching characters in a row and starts again at any other. A run completed at i = 30
    // starts at 30 + 1 - 24 = 7. Of a longer run, the first 24 characters are taken.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        run = IsLongCharacter(text[i]) ? run + 1 : 0;
        if (run == longLength) return i + 1 - longLength;
    }
    return std::nullopt;
}

bool IsShortCode(std::string_view text) {
    return text.size() == shortLength && std::ranges::all_of(text, IsShortCharacter);
}

}  // namespace

std::string AvatarDataManagement::defaultServiceDomain() {
    const std::string& api = CustomizationLoader::Setting().ServerBaseURL;
    const auto url = Url::Parse(api);
    // Only the origin of the back end's address is kept, so a path in it is dropped. An address
    // that does not parse is used as it stands.
    return (url ? url->Origin() : api) + "/avatars/";
}

AvatarDataManagement::CODEMATCH AvatarDataManagement::DoesIDMatchAvatarPattern(std::string_view id) {
    if (id.empty()) return CODEMATCH::NO_MATCH;
    // Digits belong to both alphabets, so length decides: 24 digits make a long code, 6 alone a
    // short one.
    if (FindLongCode(id)) return CODEMATCH::LONGCODE;
    if (IsShortCode(id)) return CODEMATCH::SHORTCODE;
    return CODEMATCH::NO_MATCH;
}

std::string AvatarDataManagement::IsolateAvatarID(std::string_view url) {
    if (const auto start = FindLongCode(url)) return std::string(url.substr(*start, longLength));
    if (IsShortCode(url)) return std::string(url);
    return "";
}

std::string AvatarDataManagement::AssembleAvatarURL(std::string_view id) {
    // A text without an id still gives an address, one ending in "/avatars/.glb", so check it with
    // DoesIDMatchAvatarPattern first.
    return defaultServiceDomain() + IsolateAvatarID(id) + std::string(glbFileExtension);
}

std::string AvatarDataManagement::AssemblePortraitURL(std::string_view id) {
    return defaultServiceDomain() + IsolateAvatarID(id) + std::string(pngFileExtension) +
           std::string(halfBodyPortraitTransparentQuery);
}

Shared<BuiltInAvatarList> AvatarDataManagement::BuiltInAvatars() {
    // This refers to the shared slot itself, so the assignment below serves later calls too. A
    // failed load leaves it null, and the next call tries again.
    Shared<BuiltInAvatarList>& cached = builtInAvatars();
    if (!cached) {
        try {
            cached = LoadAsset<BuiltInAvatarList>("avatars/BuiltInAvatarList_FullBody.jsonc");
        } catch (const std::exception& error) {
            Log::Info("AvatarDataManagement: {}", error.what());
        }
    }
    if (!cached) Log::Error("Built in avatar List could not be loaded from resources!");
    return cached;
}

}  // namespace Orvane
