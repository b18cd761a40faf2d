#pragma once

#include "common/Prelude.h"

namespace Orvane {

class BuiltInAvatarList;

/// Avatar ids and the addresses at which the avatar service serves their models and portraits. An id is either a
/// long one, 24 lower-case letters and digits found anywhere in a text (so a pasted model address yields its id), or a
/// short code of exactly 6 upper-case letters and digits.
class AvatarDataManagement {
public:
    enum class CODEMATCH : std::int32_t { NO_MATCH = 0, SHORTCODE = 1, LONGCODE = 2 };

    static constexpr std::string_view LONGCODE_PATTERN = "[a-z0-9]{24}";
    static constexpr std::string_view SHORTCODE_PATTERN = "^[A-Z0-9]{6}$";
    static constexpr std::string_view glbFileExtension = ".glb";
    static constexpr std::string_view pngFileExtension = ".png";
    static constexpr std::string_view halfBodyPortraitTransparentQuery = "?scene=halfbody-portrait-v1-transparent";

    /// The model host, ending in "/": "avatars/" at the origin of the back end that the deployment names.
    static std::string defaultServiceDomain();

    static CODEMATCH DoesIDMatchAvatarPattern(std::string_view id);
    /// The first long id inside the text, else the whole text if it is a short code, else "".
    static std::string IsolateAvatarID(std::string_view url);
    static std::string AssembleAvatarURL(std::string_view id);
    static std::string AssemblePortraitURL(std::string_view id);

    /// Loaded once from the content and shared; null, with an error line, while it cannot be loaded.
    static Shared<BuiltInAvatarList> BuiltInAvatars();

    /// Makes the id the local user's avatar; logs and changes nothing for a text without an id.
    static void SetAvatarID(std::string_view id);
    /// Null while no user record is held.
    static std::optional<std::string> GetAvatarID();

private:
    static inline const Static<Shared<BuiltInAvatarList>> builtInAvatars;
};

}  // namespace Orvane
