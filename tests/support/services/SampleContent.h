#pragma once

#include "support/core/TempFolder.h"

namespace engine {

inline constexpr std::string_view pngBytes = "\x89PNG\r\n\x1a\n and some pixels";

/// A small content folder to seed a server from. The organisation "Home" has the room "hall" and the template
/// "stage", a seminar and one sample medium; "Away" has the template only.
class SampleContent : public TempFolder {
public:
    SampleContent();

    /// Adds or replaces a bundle, with its manifest.
    void PutBundle(const std::string& name, std::string_view bytes) const;
};

}  // namespace engine
