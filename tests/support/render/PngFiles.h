#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A picture as outside programs write it, through libpng's own writer rather than ours.
struct PngFile {
    enum Kind { Grey, GreyAlpha, Rgb, Rgba };

    int width = 1, height = 1;
    Kind kind = Rgba;
    int depth = 8;  ///< Bits a sample: 8 or 16.
    bool interlaced = false;
    std::optional<double> gamma;  ///< Written as a gamma chunk: the file's gamma, 1 / 2.2 for most pictures.
    /// One value a channel, the top row first, each below 2 to the power of `depth`.
    std::vector<int> samples;

    int Channels() const { return kind == Grey ? 1 : kind == GreyAlpha ? 2 : kind == Rgb ? 3 : 4; }
    std::string Write() const;
};

}  // namespace engine
