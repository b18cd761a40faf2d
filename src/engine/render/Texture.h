#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/math/Vector.h"
#include "engine/render/image/Image.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// A picture for materials, kept in main memory and uploaded when it is drawn.
/// In content it is the path of a PNG or JPG file, or `{ "from": path, "wrap": "Clamp", "srgb": false }`.
class Texture : public Asset {
public:
    static constexpr int maxSize = 16384;  ///< Pixels.

    enum class Wrap { Repeat, Clamp, Mirror };
    struct Sampling {
        Wrap wrap = Wrap::Repeat;
        bool srgb = true;  ///< False for data: normals, roughness, distance fields.
        bool mipmaps = true;
        bool smooth = true;
    };
    struct Rows {
        int first = 0, count = 0;
    };

    static void Describe(Type<Texture>& type);

    Texture() = default;
    explicit Texture(Image image);
    Texture(Image image, Sampling sampling);

    int Width() const { return image.width; }
    int Height() const { return image.height; }
    /// Has no pixels for a render texture.
    const Image& Pixels() const { return image; }
    /// The size may change. Throws beyond `maxSize`.
    void SetPixels(Image pixels);
    /// Overwrites a rectangle from (`x`, `y`) at the top left; only its rows are uploaded again. Throws if it sticks
    /// out.
    void SetPixels(int x, int y, const Image& patch);

    const Sampling& GetSampling() const { return sampling; }
    void SetSampling(Sampling value);
    void SetWrap(Wrap wrap);

    /// Grows with every change.
    std::uint64_t Revision() const { return revision; }
    Rows RowsChangedSince(std::uint64_t oldRevision) const;

protected:
    void SetSizeOnly(int width, int height);

    Sampling sampling;

private:
    void Changed(Rows rows);

    Image image;
    std::uint64_t revision = 1;
    std::deque<Rows> recentChanges;
};

/// A texture that a camera draws into. Its picture exists only on the graphics device.
class RenderTexture : public Texture {
public:
    static void Describe(Type<RenderTexture>& type);

    RenderTexture() : RenderTexture(256, 256) {}
    RenderTexture(int width, int height, bool mipmaps = false);

    /// Waits for the device. Without one, or before anything was drawn, the image is clear.
    Image Read() const;

private:
    void OnLoaded() override;

    int width, height;
};

}  // namespace engine
