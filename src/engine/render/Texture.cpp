/*
 * Keeps a picture in main memory together with a numbered history of which rows changed. Each
 * setter ends in Changed, which raises the revision and records the rows, with 0 rows for a change
 * of sampling alone. Whoever holds a copy remembers the revision it was made at and asks
 * RowsChangedSince what to refresh. Render textures use the same mechanism but have a size without
 * pixels, and are read back from the device.
 */
#include "engine/render/Texture.h"

#include "engine/render/Graphics.h"

namespace engine {
namespace {

void CheckSize(int width, int height) {
    if (std::min(width, height) < 1 || std::max(width, height) > Texture::maxSize) {
        throw Error("A texture cannot be {} x {} pixels", width, height);
    }
}

// Writes one member by way of SetSampling, so that a change made through the description raises
// the revision too.
template <class V>
void DescribeSampling(Type<Texture>& type, std::string_view name, V Texture::Sampling::* member) {
    type.Property(
        name, [member](Texture& self) { return self.GetSampling().*member; },
        [member](Texture& self, V value) {
            Texture::Sampling sampling = self.GetSampling();
            sampling.*member = value;
            self.SetSampling(sampling);
        });
}

void Unpremultiply(Image& image) {
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const int alpha = image.pixels[i + 3];
        // Alpha 0 would divide by zero, and 255 leaves the colour as it is. Otherwise 64 at alpha
        // 128 becomes 127, and the cap catches a channel that is larger than its alpha.
        if (alpha == 0 || alpha == 255) continue;
        for (std::size_t channel = i; channel < i + 3; ++channel) {
            image.pixels[channel] = static_cast<std::uint8_t>(std::min(image.pixels[channel] * 255 / alpha, 255));
        }
    }
}

}  // namespace

void Texture::Describe(Type<Texture>& type) {
    // What lets a description start "from" an image file.
    type.Property(
        "image", [](Texture& self) { return std::static_pointer_cast<Texture>(self.weak_from_this().lock()); },
        [](Texture& self, const Shared<Texture>& source) {
            // Copies the pixels, so later changes to the source do not arrive here. The sampling
            // stays this texture's own, and a source without pixels, such as a render texture, is
            // ignored.
            if (source && !source->image.pixels.empty()) self.SetPixels(source->image);
        });
    DescribeSampling(type, "wrap", &Sampling::wrap);
    DescribeSampling(type, "srgb", &Sampling::srgb);
    DescribeSampling(type, "mipmaps", &Sampling::mipmaps);
    DescribeSampling(type, "smooth", &Sampling::smooth);
}

Texture::Texture(Image image) : Texture(std::move(image), Sampling()) {}

Texture::Texture(Image image, Sampling sampling) : sampling(sampling) {
    SetPixels(std::move(image));
}

void Texture::SetPixels(Image pixels) {
    CheckSize(pixels.width, pixels.height);
    if (pixels.pixels.size() != std::size_t(4) * pixels.width * pixels.height) throw Error("An image lacks pixels");
    image = std::move(pixels);
    Changed({0, Height()});
}

void Texture::SetPixels(int x, int y, const Image& patch) {
    // Comparing with Width() - x instead of adding x to the patch width keeps a huge x from
    // overflowing. A texture without pixels has nothing to overwrite and is refused.
    if (image.pixels.empty() || x < 0 || y < 0 || patch.width > Width() - x || patch.height > Height() - y) {
        throw Error("{} x {} pixels at ({}, {}) do not fit into the texture", patch.width, patch.height, x, y);
    }
    const std::size_t rowBytes = std::size_t(4) * patch.width;
    for (int row = 0; row < patch.height; ++row) {
        std::copy_n(patch.pixels.data() + row * rowBytes, rowBytes,
                    image.pixels.data() + (std::size_t(y + row) * Width() + x) * 4);
    }
    Changed({y, patch.height});
}

void Texture::SetSampling(Sampling value) {
    sampling = value;
    Changed({0, 0});
}

void Texture::SetWrap(Wrap wrap) {
    sampling.wrap = wrap;
    Changed({0, 0});
}

// The newest change is at the front, so at revision 10 a caller that has 7 needs entries 0 to 2.
// The result is one range around them all: changes to rows 2 to 4 and 10 to 11 give 2 to 11.
Texture::Rows Texture::RowsChangedSince(std::uint64_t oldRevision) const {
    // The history does not reach back that far, so everything counts as changed.
    if (revision - oldRevision > recentChanges.size()) return {0, Height()};
    int first = Height(), end = 0;
    for (std::size_t i = 0; i < revision - oldRevision; ++i) {
        if (recentChanges[i].count == 0) continue;
        first = std::min(first, recentChanges[i].first);
        // An older entry may stem from a taller picture, hence the limit to the present height.
        end = std::max(end, std::min(recentChanges[i].first + recentChanges[i].count, Height()));
    }
    return first < end ? Rows{first, end - first} : Rows();
}

void Texture::SetSizeOnly(int width, int height) {
    CheckSize(width, height);
    image = {};
    image.width = width;
    image.height = height;
    Changed({0, 0});
}

void Texture::Changed(Rows rows) {
    constexpr std::size_t remembered = 64;
    ++revision;
    recentChanges.push_front(rows);
    if (recentChanges.size() > remembered) recentChanges.pop_back();
}

void RenderTexture::Describe(Type<RenderTexture>& type) {
    type.Base<Texture>();
    type.Field("width", &RenderTexture::width);
    type.Field("height", &RenderTexture::height);
}

RenderTexture::RenderTexture(int width, int height, bool mipmaps) : width(width), height(height) {
    sampling = {.wrap = Wrap::Clamp, .mipmaps = mipmaps};
    SetSizeOnly(width, height);
}

Image RenderTexture::Read() const {
    Graphics& graphics = Service<Graphics>();
    if (!graphics.BeginPicture()) return Image(Width(), Height(), {0, 0, 0, 0});
    Image picture = graphics.device->Read({Width(), Height(), this});
    Unpremultiply(picture);
    return picture;
}

// Describe exposes only the fields width and height, while Width() and Height() read the image,
// which takes the loaded values over here. A size out of range throws.
void RenderTexture::OnLoaded() {
    SetSizeOnly(width, height);
}

}  // namespace engine
